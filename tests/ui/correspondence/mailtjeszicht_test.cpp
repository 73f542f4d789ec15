/*
 * Tests the TForm29 log of sent e-mails over a testbed whose mailtjestabel gets three records in a
 * fixed order: Jansen, de Vries and Bakker. Each test opens the screen itself through
 * openWithThreeMails, so the records exist before the screen reads them, and cleanup drops the
 * testbed. The tests cover the count label, the filter panel, deleting with and without the
 * confirmation box, and reindexing, which packs deleted records out of the file.
 */
#include "core/data/atomicwrite.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/correspondence/mailtjeszicht.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// "Overzicht verzonden mailtjes": the log of sent e-mails, filtered and pruned.
class MailLogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenTestbed<TForm29>> bed_;

    // Writes one log record with a fixed date and time and posts it with postDurably.
    void addMail(const QString& name, const QString& address, const QString& subject,
                 const QString& text) {
        DbfTable& log = bed_->data().mailtjestabel;
        log.append();
        log.setString("Mnaam", name);
        log.setDate("Datum", QDate(2026, 3, 14));
        log.setString("Tijd", "20:15:00");
        log.setString("Madres", address);
        log.setString("Monderwerp", subject);
        log.setString("Mmail", text);
        postDurably(log);
    }

    TForm29& openWithThreeMails() {
        bed_ = std::make_unique<ScreenTestbed<TForm29>>();
        addMail("Jansen", "jan@club.nl", "Ledenvergadering", "Beste Jan,\r\nTot dan.");
        // Non-ASCII text and a CRLF line break, used to check the text shown for the selected
        // mail.
        addMail("de Vries", "zoe@club.nl", "Contributie", QString::fromUtf8("Beste Zoë,\r\n€ 25"));
        addMail("Bakker", "els@club.nl", "Uitnodiging vergadering", "Beste Els");
        TForm29& screen = bed_->open();
        QTest::qWaitForWindowExposed(&screen);
        return screen;
    }

    // Column 2 of the grid holds the names.
    QStringList names() { return columnTexts(*bed_->screen().grid()->model(), 2); }

    void selectRow(int row) {
        TableGrid* grid = bed_->screen().grid();
        user::clickCell(grid, grid->model()->index(row, 0));
    }

private slots:
    void cleanup() { bed_.reset(); }

    void filterCountsAndShowsTheSelectedText() {
        TForm29& screen = openWithThreeMails();
        QCOMPARE(screen.count()->text(), QString("3"));
        QCOMPARE(names(), QStringList({"Jansen", "de Vries", "Bakker"}));
        selectRow(1);
        // The text box shows the CRLF as a single line break.
        QCOMPARE(screen.mailText()->toPlainText(), QString::fromUtf8("Beste Zoë,\n€ 25"));

        QLineEdit* subject = screen.filterPanel()->editFor("Monderwerp");
        subject->setFocus();
        // The subject filter matches regardless of case and anywhere in the subject. VERGADER
        // keeps Ledenvergadering and Uitnodiging vergadering and drops Contributie.
        user::type(subject, "VERGADER");
        QCOMPARE(names(), QStringList({"Jansen", "Bakker"}));
        QCOMPARE(screen.count()->text(), QString("2"));
    }

    void deleteAsksFirstUnlessTheBoxIsCleared() {
        TForm29& screen = openWithThreeMails();
        selectRow(1);

        QString question;
        // Answering No keeps the record and leaves financialDataChanged unset.
        user::whenAsked(question, QMessageBox::No);
        user::click(screen.deleteButton());
        QCOMPARE(question, QString("Record verwijderen??"));
        QCOMPARE(names(), QStringList({"Jansen", "de Vries", "Bakker"}));
        QVERIFY(!bed_->state().financialDataChanged);

        // Reactivates the screen after the message box, so the next click goes to it.
        screen.activateWindow();
        QTest::qWaitForWindowActive(&screen);
        user::whenAsked([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        user::click(screen.deleteButton());
        QCOMPARE(names(), QStringList({"Jansen", "Bakker"}));
        QCOMPARE(screen.count()->text(), QString("2"));
        QVERIFY(bed_->state().financialDataChanged);

        screen.activateWindow();
        QTest::qWaitForWindowActive(&screen);
        // Clearing askFirst makes delete act at once, without a question.
        user::click(screen.askFirst());
        QVERIFY(!screen.askFirst()->isChecked());
        selectRow(0);
        user::click(screen.deleteButton()); // no question: a dialog would hold the test here
        QCOMPARE(names(), QStringList({"Bakker"}));
        QCOMPARE(screen.count()->text(), QString("1"));
        // liveRecordCount counts only the records not deleted. Reindexing, in the next test, is
        // what removes deleted records from the file.
        QCOMPARE(bed_->data().mailtjestabel.liveRecordCount(), 1);
    }

    void reindexPacksTheDeletedMailsAway() {
        TForm29& screen = openWithThreeMails();
        user::click(screen.askFirst());
        selectRow(0);
        user::click(screen.deleteButton());
        // Herindexeren asks first, so the Yes answer is arranged before the click.
        user::whenAsked([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        user::click(screen.findChild<QPushButton*>("Herindexeren"));
        QCOMPARE(names(), QStringList({"de Vries", "Bakker"}));
        // Three records minus the one deleted leaves two in the file.
        QCOMPARE(bed_->data().mailtjestabel.physicalCount(), 2u);
        QVERIFY(bed_->state().financialDataChanged);
    }
};

KIWO_QTEST(MailLogTest)
#include "mailtjeszicht_test.moc"

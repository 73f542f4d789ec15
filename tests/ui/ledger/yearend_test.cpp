/*
 * Drives the year-end screens of the main window through simulated user actions and checks the
 * ledger tables afterwards. Each test gets a fresh testbed in init, which books the same year: a
 * 1200.00 contribution and a 300.00 bill left open as a payable, so every test starts from two
 * journal records. The closing tests compare the screen's label texts, pick a date and press the
 * button, then read balances, the journal, the payables table and the archive folder. The
 * clean-slate tests answer the confirmation box through user::whenAsked, which has to be
 * registered before the click that raises the box.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/ledger/jaarafsluit.h"
#include "ui/ledger/schonelei.h"
#include "ui/widgets/verwerkt.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// A year of the association: contributions in the bank and a bill still to pay.
void bookTheYear(TDataModule1& data) {
    // After this, account 101 holds +1200.00, as the balance checks in the tests show.
    declar::book(data, 701, 101, "Contributies", QDate(2025, 3, 1), 1200.00);
    // This leaves one record in the payables table, which a closing must keep and a clean slate
    // must remove.
    declar::bookWithOpenItem(data, 201, 401, "Zaalhuur", QDate(2025, 11, 1), 300.00,
                             declar::OpenItemAction::AppendPayable);
}

// The texts of the screen's labels, top to bottom.
QStringList labelTexts(QWidget& screen) {
    // findChildren also collects labels in child windows, such as the popup; the window() check
    // below keeps only labels whose top-level window is the screen itself.
    QList<QLabel*> labels = screen.findChildren<QLabel*>();
    // The labels are ordered by vertical position before filtering, so the list reads top to
    // bottom as on screen and the expected strings can be written in that order.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QStringList texts;
    for (QLabel* label : labels) {
        // Hidden and empty labels are skipped, so labels that are only filled after an action,
        // such as the archive text, don't show up in the list.
        if (label->isVisible() && !label->text().isEmpty() && label->window() == &screen) {
            texts << label->text();
        }
    }
    return texts;
}

} // namespace

// "Jaar afsluiten" on the main screen: the closing as the user runs it.
class JaarAfsluitenTest : public QObject {
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so no ledger, window or file state carries over from
    // one test to the next.
    std::unique_ptr<MainScreenTestbed> program_;

    // The cast yields null when no visible window has that caption, which is why each test checks
    // the screen with QVERIFY before using it.
    TForm16* openScreen() {
        user::click(program_->mainScreen().button(TForm1::Function::JaarAfsluiten));
        return qobject_cast<TForm16*>(MainScreenTestbed::visibleWindow("Afsluiten boekjaar"));
    }

private slots:
    void init() {
        program_ = std::make_unique<MainScreenTestbed>();
        bookTheYear(program_->data());
    }
    void cleanup() { program_.reset(); }

    void closesTheYearOnTheChosenDate() {
        TForm16* screen = openScreen();
        QVERIFY(screen);
        QVERIFY(!program_->mainScreen().isVisible());
        QCOMPARE(labelTexts(*screen),
                 QStringList({"De gehele administratie wordt leeggemaakt.",
                              "De financiele rekeningen worden opnieuw geboekt t.o.v. het eigen "
                              "vermogen.",
                              "Openstaande posten blijven bestaan.",
                              "De contributie-overzichten worden één jaar doorgeschoven.",
                              "MAAK VOORDAT JE DEZE ACTIE KIEST, EEN BACKUP !",
                              "Kies de afsluitdatum"}));
        // The date field starts on today, so the test has to set the closing date itself before
        // pressing the button.
        QCOMPARE(screen->closingDate()->date(), QDate::currentDate());
        QVERIFY(user::buttonLabelled(*screen, "Help"));
        QVERIFY(!screen->popup()->isVisible());

        user::pickDate(screen->closingDate(), QDate(2025, 12, 31));
        user::click(screen->closeYearButton());

        // The popup appears only after a successful closing; the error test expects it to stay
        // hidden.
        QVERIFY(screen->popup()->isVisible());
        TDataModule1& data = program_->data();
        // The journal again holds two records, and the first is an opening-balance entry on the
        // chosen closing date.
        QCOMPARE(data.journaaltabel.recordCount(), 2);
        data.journaaltabel.first();
        QCOMPARE(data.journaaltabel.asDate("Datum"), QDate(2025, 12, 31));
        QCOMPARE(data.journaaltabel.asString("Omschrijving"), QString("beginbalans"));
        QCOMPARE(declar::balanceOf(data, 101), 1200.00);
        // The payable of 300.00 on 201 is carried over as it was, and 101 keeps its 1200.00.
        QCOMPARE(declar::balanceOf(data, 201), -300.00);
        QCOMPARE(declar::balanceOf(data, 401), 0.0);
        // The result account 401 returns to 0, and the 1200.00 income less the 300.00 cost appears
        // on 70 as -900.00.
        QCOMPARE(declar::balanceOf(data, 70), -900.00);
        // The open payable survives the closing, as the screen's fourth label promises.
        QCOMPARE(data.betalentabel.recordCount(), 1);
        // The archive folder is named after the closing date and sits in the administration
        // directory.
        const QString archive =
            QDir(program_->administration()).filePath("jaarafsluiting-2025-12-31");
        QVERIFY(QDir(archive).exists());
        // The label shows the path with native separators, so the expected path is converted the
        // same way before the contains check.
        QVERIFY2(screen->archiveLabel()->text().contains(QDir::toNativeSeparators(archive)),
                 qPrintable(screen->archiveLabel()->text()));

        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
        QVERIFY(program_->state().ledgerBalanced);
    }

    // A reader holding the tables stops the closing: the engine's own text is shown and the
    // books are as they were.
    void engineErrorIsShownAndNothingChanges() {
        // A second data module that opens the same directory's tables for reading keeps them in
        // use, so the closing has to fail before it changes anything.
        TDataModule1 reader;
        reader.setDataDirectory(program_->administration());
        reader.openTables(TDataModule1::Access::Read);
        TForm16* screen = openScreen();
        QVERIFY(screen);
        QString shown;
        // This stores the text of the message box that the engine's error raises; it must be
        // registered before the click below.
        user::whenAsked(shown);
        user::click(screen->closeYearButton());
        QVERIFY2(shown.contains("in gebruik"), qPrintable(shown));
        QVERIFY(!screen->popup()->isVisible());
        QVERIFY(screen->archiveLabel()->text().isEmpty());
        TDataModule1& data = program_->data();
        QCOMPARE(data.journaaltabel.recordCount(), 2);
        // 401 still holds 300.00, 70 is untouched and no archive folder exists, so a failed
        // closing leaves no partial result behind.
        QCOMPARE(declar::balanceOf(data, 401), 300.00);
        QCOMPARE(declar::balanceOf(data, 70), 0.0);
        QVERIFY(
            QDir(program_->administration()).entryList({"jaarafsluiting*"}, QDir::Dirs).isEmpty());
    }
};

KIWO_QTEST(JaarAfsluitenTest)

// "Schone lei" on the main screen: emptying the books after a confirmation.
class SchoneLeiTest : public QObject {
    Q_OBJECT

private:
    // Created in init and reset in cleanup, the same as in the closing tests.
    std::unique_ptr<MainScreenTestbed> program_;

    TForm31* openScreen() {
        user::click(program_->mainScreen().button(TForm1::Function::SchoneLei));
        return qobject_cast<TForm31*>(MainScreenTestbed::visibleWindow("Met schone lei beginnen"));
    }

private slots:
    void init() {
        program_ = std::make_unique<MainScreenTestbed>();
        bookTheYear(program_->data());
    }
    void cleanup() { program_.reset(); }

    void showsItsWarningAndAsksFirst() {
        TForm31* screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(labelTexts(*screen),
                 QStringList(
                     {"Deze mogelijkheid zou eigenlijk NIET nodig moeten zijn.",
                      "Om de één of andere reden is de administratie niet meer correct te krijgen.",
                      "U krijgt bijvoorbeeld Nog te betalen of Nog te ontvangen niet leeg, "
                      "terwijl dit wel zo zou moeten zijn.",
                      "Deze speciale rekeningen en alle andere rekeningen inclusief het journaal "
                      "worden hier NUL gemaakt",
                      "De gehele administratie wordt dus leeg gemaakt.",
                      "De ingevoerde gegevens van de leden blijven onaangetast!",
                      "Alle boekingen moeten opnieuw worden gedaan!"}));
        QString title;
        QString question;
        QString defaultButton;
        // The handler records the box before answering it; Return triggers the default button,
        // which the test expects to be "Nee", so the books must stay as they were.
        user::whenAsked([&](QMessageBox* box) {
            title = box->windowTitle();
            question = box->text();
            defaultButton = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return); // the default: No
        });
        user::click(screen->runButton());
        QCOMPARE(title, QString("Bevestiging"));
        QCOMPARE(question, QString("Alle rekeningen leeg maken?? Zeker weten?"));
        QCOMPARE(defaultButton, QString("Nee"));
        // The popup stays hidden because the answer was No.
        QVERIFY(!screen->popup()->isVisible());
        TDataModule1& data = program_->data();
        QCOMPARE(data.journaaltabel.recordCount(), 2);
        QCOMPARE(data.betalentabel.recordCount(), 1);
        QCOMPARE(declar::balanceOf(data, 101), 1200.00);
    }

    void yesEmptiesTheBooks() {
        TForm31* screen = openScreen();
        QVERIFY(screen);
        // The Yes answer is found by its label "Ja" and clicked, as a user would.
        user::whenAsked([](QMessageBox* box) { user::click(user::buttonLabelled(*box, "Ja")); });
        user::click(screen->runButton());
        QVERIFY(screen->popup()->isVisible());
        TDataModule1& data = program_->data();
        // Journal, payables and receivables are all empty, and balance and result accounts alike
        // drop to zero.
        QCOMPARE(data.journaaltabel.recordCount(), 0);
        QCOMPARE(data.betalentabel.recordCount(), 0);
        QCOMPARE(data.ontvangentabel.recordCount(), 0);
        QCOMPARE(declar::balanceOf(data, 101), 0.0);
        QCOMPARE(declar::balanceOf(data, 201), 0.0);
        QCOMPARE(declar::balanceOf(data, 701), 0.0);
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
        // The next booking is number 1 again.
        QCOMPARE(declar::book(data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 10.00), 1);
    }
};

KIWO_QTEST(SchoneLeiTest)
#include "yearend_test.moc"

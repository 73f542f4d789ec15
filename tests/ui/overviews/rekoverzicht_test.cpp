/*
 * Drives the account statement screen (TForm32) through a ScreenTestbed seeded with three
 * bookings, clicking and typing as a user does and reading the results back from the grids, the
 * heading labels and the print preview. Each test starts from a fresh testbed and bookings made by
 * init, and cleanup drops it, so no statement or filter carries over from one test to the next.
 * The helpers find an account's row in the table, build its statement, and then open, read and
 * close the preview. A second class opens the same screen the way the program does, from the main
 * screen's button.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/report/wincolor.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/overviews/rekoverzicht.h"
#include "ui/preview/reportpreview.h"
#include "ui/shell/main.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The account statement screen over a small administration, driven as a user would.
class Form32Test : public QObject {
    Q_OBJECT

private:
    // Recreated by init for every test and released by cleanup; the screen and its data module are
    // reached through it.
    std::unique_ptr<ScreenTestbed<TForm32>> books_;

    TForm32& screen() { return books_->screen(); }
    // Finds a button by its object name, returning null if no child has that name.
    QAbstractButton* button(const char* name) {
        return screen().findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // The account list the user picks from; lines below returns the lines of the last statement
    // built.
    QAbstractItemModel* accounts() { return screen().accountGrid()->model(); }
    QAbstractItemModel* lines() { return screen().grid()->model(); }
    // Texts of one statement column, top to bottom. As the tests read them, column 0 holds the
    // journal number, 1 the date, 2 the description and 3 the signed amount.
    QStringList statementColumn(int column) { return columnTexts(*lines(), column); }
    // The name and balance of the account the statement was built for, in that order. Before any
    // build in this run, they read a placeholder sentence and 0.00.
    QStringList heading() {
        return {screen().accountName()->text(), screen().accountBalance()->text()};
    }

    // Maps an account number to its grid row by scanning rekeningtabel. Records count from 1 and
    // model rows from 0, so record 1 becomes row 0. Returns -1 when no record has that Nummer, and
    // relies on the account grid listing the records in table order.
    int rowOf(int account) {
        DbfTable& table = books_->data().rekeningtabel;
        for (int row = 1; row <= table.recordCount(); ++row) {
            if (table.rowView(row).asInteger("Nummer") == account) {
                return row - 1;
            }
        }
        return -1;
    }
    // Selects the account's first cell, then presses build. A failed QVERIFY here returns only
    // from this helper, so the calling test goes on but is marked failed.
    void buildStatementOf(int account) {
        const int row = rowOf(account);
        QVERIFY(row >= 0);
        user::clickCell(screen().accountGrid(), accounts()->index(row, 0));
        user::click(screen().buildButton());
    }
    // The lines of the print that the preview shows, each as its texts left to right.
    std::vector<report::Page> previewedPages() {
        // The button captioned Overzicht opens the preview of the current statement.
        user::click(button("SRColorButton2"));
        ReportPreview* preview = screen().preview().preview();
        // With no preview window, an empty vector lets the caller's page count fail instead of
        // dereferencing null.
        if (!preview) {
            return {};
        }
        std::vector<report::Page> pages = preview->pages();
        // Closing the preview here keeps it from staying open into later steps.
        preview->close();
        return pages;
    }
    // Keeps only text items, in the page's item order; other kinds of item are skipped.
    static QStringList pageTexts(const report::Page& page) {
        QStringList texts;
        for (const report::Item& item : page.items) {
            if (const auto* text = std::get_if<report::TextItem>(&item)) {
                texts << text->text;
            }
        }
        return texts;
    }

private slots:
    void init() {
        books_ = std::make_unique<ScreenTestbed<TForm32>>();
        TDataModule1& data = books_->data();
        // The expectations rely on this sign rule: the amount shows negative on the first
        // account's statement and positive on the second's. The third booking names 211 on both
        // sides, so it appears twice on 211's statement, once each way.
        declar::book(data, 101, 401, "Huur zaal", QDate(2026, 3, 1), 50.00);
        declar::book(data, 211, 101, "Subsidie gemeente", QDate(2026, 3, 2), 20.00);
        declar::book(data, 211, 211, "Afgeboekt", QDate(2026, 3, 3), 10.00);
        // Opened only after the bookings, and the test waits until the window is exposed so that
        // clicks reach it.
        books_->open();
        QVERIFY(QTest::qWaitForWindowExposed(&screen()));
    }
    void cleanup() { books_.reset(); }

    // In a fresh run, before any build, the heading shows the placeholder and 0.00 and the
    // statement grid is empty. The filter panel already reports itself active.
    void showsWhatWasBuiltInThisRunOnly() {
        QCOMPARE(heading(), QStringList({"In deze sessie is niets opgebouwd", "0.00"}));
        QCOMPARE(screen().buildButton()->text(), QString("Opbouwen vanuit Journaal"));
        QCOMPARE(button("SRColorButton2")->text(), QString("Overzicht"));
        QCOMPARE(button("SRColorButton26")->text(), QString("Help"));
        QVERIFY(button("SRColorButton26")->isEnabled());
        QCOMPARE(button("SRColorButton25")->text(), QString("Sluit venster"));
        QCOMPARE(screen().filterPanel()->heading(), QString("FILTER"));
        QVERIFY(screen().filterPanel()->filterActive());
        QCOMPARE(lines()->rowCount(), 0);
    }

    // Account 101 takes -50.00 from the first booking and 20.00 from the second, so its balance is
    // -50 + 20 = -30.00.
    void buildListsTheAccountsLinesSignedFromItsSide() {
        buildStatementOf(101);
        QCOMPARE(heading(), QStringList({books_->data().rekeningtabel.asString("Naam"), "-30.00"}));
        QCOMPARE(lines()->headerData(0, Qt::Horizontal).toString(), QString("Bkst"));
        QCOMPARE(statementColumn(0), QStringList({"1", "2"}));
        QCOMPARE(statementColumn(1), QStringList({"01-03-2026", "02-03-2026"}));
        QCOMPARE(statementColumn(3), QStringList({"-50.00", "20.00"}));

        // Building again for 211 replaces the statement: -20.00 from the second booking, then
        // -10.00 and 10.00 from the self-booking, which sum to -20.00.
        buildStatementOf(211);
        QCOMPARE(heading().last(), QString("-20.00"));
        QCOMPARE(statementColumn(3), QStringList({"-20.00", "-10.00", "10.00"}));
    }

    // Each row pairs an account number with the background its row in the account grid must have.
    // An invalid QColor means the model sets no background for that row.
    void accountRowsAreColouredByNumber_data() {
        QTest::addColumn<int>("account");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("70 equity") << 70 << QColor(254, 255, 240);
        QTest::newRow("101 bank") << 101 << QColor(254, 255, 240);
        QTest::newRow("201 payables") << 201 << QColor(255, 217, 217);
        QTest::newRow("211 receivables") << 211 << QColor(157, 255, 157);
        QTest::newRow("401 expense") << 401 << QColor(255, 244, 244);
        QTest::newRow("701 income") << 701 << QColor(232, 255, 232);
        QTest::newRow("100 total") << 100 << QColor(Qt::white);
        QTest::newRow("760 total") << 760 << QColor(Qt::white);
        QTest::newRow("901 grid's own") << 901 << QColor();
    }
    void accountRowsAreColouredByNumber() {
        QFETCH(int, account);
        QFETCH(QColor, colour);
        // BackgroundRole gives an empty variant when the model sets no colour, and value<QColor>()
        // of that is an invalid QColor.
        const QVariant background = accounts()->index(rowOf(account), 0).data(Qt::BackgroundRole);
        QCOMPARE(background.value<QColor>(), colour);
    }

    void filterWordNarrowsListAndPrint() {
        buildStatementOf(101);
        // The filter word is typed in capitals yet keeps "Subsidie gemeente", so the match ignores
        // case; "Huur zaal" drops out of both the grid and the print.
        user::type(screen().filterPanel()->editFor("Omschrijving"), "SUBSIDIE");
        QCOMPARE(statementColumn(2), QStringList({"Subsidie gemeente"}));
        const std::vector<report::Page> pages = previewedPages();
        QCOMPARE(pages.size(), size_t(1));
        const QStringList texts = pageTexts(pages.front());
        QVERIFY(texts.contains("Subsidie gemeente"));
        QVERIFY(!texts.contains("Huur zaal"));
        // The print carries the account label and name, and the amount both as plain 20.00 and in
        // the currency form of a default NumberFormat.
        QVERIFY(texts.contains("Rekening naam :"));
        QVERIFY(texts.contains(heading().first()));
        QVERIFY(texts.contains("20.00"));
        QVERIFY(texts.contains(NumberFormat().currency(20.0)));

        // Sluit venster also clears the filter: the panel goes inactive, hulpT loses its filter
        // and the word's field is emptied, so the next opening starts unfiltered.
        user::click(button("SRColorButton25"));
        QVERIFY(!screen().filterPanel()->filterActive());
        QVERIFY(!books_->data().hulpT.filtered());
        QVERIFY(screen().filterPanel()->editFor("Omschrijving")->text().isEmpty());
    }

    // The next run finds the statement in hulp.dbf; it does not know which account it is of.
    void aStatementOfAnEarlierRunIsShownAndPrintedAsSuch() {
        // After the build, the screen is closed and the tables are closed and reopened before the
        // screen opens again, so only what was written to the tables can come back.
        buildStatementOf(101);
        screen().close();
        books_->data().closeTables();
        books_->data().openTables();
        books_->open();
        // The lines come back with their signed amounts, while the heading falls back to the
        // placeholder, which the print also carries.
        QCOMPARE(statementColumn(3), QStringList({"-50.00", "20.00"}));
        QCOMPARE(heading(), QStringList({"In deze sessie is niets opgebouwd", "0.00"}));
        const std::vector<report::Page> pages = previewedPages();
        QCOMPARE(pages.size(), size_t(1));
        QVERIFY(pageTexts(pages.front()).contains("In deze sessie is niets opgebouwd"));
    }

    void aFailedBuildKeepsThePreviousStatementAndItsHeading() {
        buildStatementOf(101);
        const QStringList before = heading();
        // A second handle on hulp.dbf in the same data directory keeps the file open outside the
        // screen, so the next build cannot take it.
        DbfTable otherProgram("hulp.dbf");
        otherProgram.setDirectory(books_->data().dataDirectory());
        otherProgram.open();
        QString message;
        // Registers message to receive the text the failing build shows; QTRY_VERIFY below waits
        // until it arrives.
        user::whenAsked(message);
        buildStatementOf(211);
        QTRY_VERIFY(!message.isEmpty());
        QVERIFY2(message.contains("in gebruik door een ander programma"), qPrintable(message));
        // The failed build for 211 leaves 101's heading and lines exactly as they were.
        QCOMPARE(heading(), before);
        QCOMPARE(statementColumn(3), QStringList({"-50.00", "20.00"}));
    }
};

// The screen as the program opens it: from the main screen's button.
class Form32FromMainScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Goes through the real main screen. Pressing Rek. overzicht hides the main screen and shows
    // the statement screen, found by its window title; Sluit venster brings the main screen back.
    void mainScreenButtonOpensTheScreenAndClosingReturns() {
        MainScreenTestbed program;
        program.mainScreen().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainScreen()));
        QPushButton* opener = program.mainScreen().button(TForm1::Function::RekeningOverzicht);
        QCOMPARE(opener->text(), QString("Rek. overzicht"));
        user::click(opener);
        auto* screen = qobject_cast<TForm32*>(
            MainScreenTestbed::visibleWindow("Overzicht mutaties per rekening"));
        QVERIFY(screen);
        QVERIFY(!program.mainScreen().isVisible());
        // The account list arrives filled from the administration the main screen opened, with
        // more than a hundred accounts.
        QVERIFY(screen->accountGrid()->model()->rowCount() > 100);
        // Building without first clicking an account still replaces the placeholder name, with a
        // balance of 0.00 in this administration.
        user::click(screen->buildButton());
        QCOMPARE(screen->accountBalance()->text(), QString("0.00"));
        QVERIFY(screen->accountName()->text() != "In deze sessie is niets opgebouwd");
        user::click(screen->findChild<QPushButton*>("SRColorButton25"));
        QVERIFY(!screen->isVisible());
        QVERIFY(program.mainScreen().isVisible());
    }
};

KIWO_QTEST(Form32Test)
KIWO_QTEST(Form32FromMainScreenTest)

#include "rekoverzicht_test.moc"

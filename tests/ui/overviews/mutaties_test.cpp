/*
 * Drives the journal overview TForm7 over bookings made through declar::book, and the main-screen
 * buttons that open the three overviews. The tests check headings, cell formatting, the filter
 * boxes, and the enabled state of the four navigation buttons at each position. They also check
 * that an edited description is stored on leaving its row or on closing, and that the filter
 * narrows the grid, the count and the print until the screen closes. Stored values are read after
 * closing and reopening the tables.
 */
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/ledger/declar.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/overviews/mutaties.h"
#include "ui/preview/reportpreview.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Move = RowNavigator::Move;

namespace {

// Books amount from account from to account to, with the same fixed date on every row. The
// arguments are reordered into the order declar::book takes.
void book(TDataModule1& data, int from, int to, double amount, const QString& description) {
    declar::book(data, from, to, description, QDate(2026, 4, 1), amount);
}

// Which of first, previous, next and last are enabled.
QList<bool> enabledButtons(const RowNavigator& navigator) {
    // Four entries in that fixed order, so an expectation compares as one list that reads like the
    // row of buttons.
    QList<bool> enabled;
    for (Move move : {Move::First, Move::Prior, Move::Next, Move::Last}) {
        enabled << navigator.button(move)->isEnabled();
    }
    return enabled;
}

} // namespace

// The journal overview over a fresh administration, driven as a user would.
class Form7Test : public QObject {
    Q_OBJECT

private:
    // Recreated in init for every test.
    std::unique_ptr<ScreenTestbed<TForm7>> books_;

    TForm7& screen() { return books_->screen(); }
    DbfTable& journal() { return books_->data().journaaltabel; }
    // Returns the text the grid shows at a 0-based row and column, formatted as displayed, such as
    // 50.00 for an amount.
    QString cell(int row, int column) {
        return screen().grid()->model()->index(row, column).data().toString();
    }
    void clickRow(int row) {
        user::clickCell(screen().grid(), screen().grid()->model()->index(row, 0));
    }
    void clickMove(Move move) { user::click(screen().navigator()->button(move)); }
    // Three bookings become rows 1 to 3. Account 101 is the from-account of the first and third,
    // 50.00 and -12.50, which the filter test sums to 37.50.
    void bookThree() {
        book(books_->data(), 101, 401, 50.00, "Huur zaal maart");
        book(books_->data(), 111, 402, 7.25, "Koffie");
        book(books_->data(), 101, 701, -12.5, "Terugboeking");
    }
    // The description of every journal row as stored, reopening the tables as a restart does.
    QStringList storedDescriptionsAfterRestart() {
        books_->data().closeTables();
        books_->data().openTables();
        QStringList descriptions;
        DbfTable& table = journal();
        for (table.first(); !table.eof(); table.next()) {
            descriptions << table.asString(field::kOmschrijving);
        }
        return descriptions;
    }

private slots:
    void init() {
        reporttest::ensureGuiApplication();
        books_ = std::make_unique<ScreenTestbed<TForm7>>();
        books_->state().associationName = "Schaakclub De Toren";
        books_->build();
    }

    void cleanup() { books_.reset(); }

    void showsTheJournalWithItsHeadingsAndCount() {
        bookThree();
        screen().show();
        QStringList headings;
        for (int column = 0; column < screen().grid()->model()->columnCount(); ++column) {
            headings << screen().grid()->model()->headerData(column, Qt::Horizontal).toString();
        }
        // Headings are compared literally, exactly as the grid model gives them.
        QCOMPARE(headings, QStringList({"Boekst", "Datum", "Omschrijving", "Rek,", "van", "Rek.",
                                        "naar", "Bedrag"}));
        QCOMPARE(screen().recordCount()->text(), QString("3"));
        QStringList first;
        for (int column = 0; column < 8; ++column) {
            first << cell(0, column);
        }
        // The first row shows each account number with its name beside it, 101 with Bank 1 and 401
        // with Huur zaal, and amounts with two decimals; the third, negative amount reads -12.50.
        QCOMPARE(first, QStringList({"1", "01-04-2026", "Huur zaal maart", "101", "Bank 1", "401",
                                     "Huur zaal", "50.00"}));
        QCOMPARE(cell(2, 7), QString("-12.50"));
        QStringList boxes;
        // Only these five fields get filter boxes.
        for (const QString& field : screen().filterPanel()->fieldNames()) {
            boxes << field;
        }
        QCOMPARE(boxes,
                 QStringList({"JrNr", "Datum", "Omschrijving", "Vanrekening", "Naarrekening"}));
    }

    void navigationButtonsFollowThePosition() {
        bookThree();
        screen().show();
        const RowNavigator& navigator = *screen().navigator();
        // On the first of three rows only next and last are enabled, on the last only first and
        // previous, and in the middle all four.
        QCOMPARE(enabledButtons(navigator), QList<bool>({false, false, true, true}));
        clickMove(Move::Last);
        QCOMPARE(screen().grid()->currentIndex().row(), 2);
        QCOMPARE(enabledButtons(navigator), QList<bool>({true, true, false, false}));
        clickMove(Move::Prior);
        QCOMPARE(screen().grid()->currentIndex().row(), 1);
        QCOMPARE(enabledButtons(navigator), QList<bool>({true, true, true, true}));
        clickMove(Move::Next);
        QCOMPARE(enabledButtons(navigator), QList<bool>({true, true, false, false}));
        clickRow(0);
        // Grid row 0 is journal record number 1, because recNo counts from 1.
        QCOMPARE(journal().recNo(), 1);
        QCOMPARE(enabledButtons(navigator), QList<bool>({false, false, true, true}));
        clickMove(Move::Next);
        // Next from the first row loads the second booking's description into the edit.
        QCOMPARE(screen().descriptionEdit()->text(), QString("Koffie"));
    }

    void aOneRowOrEmptyJournalDisablesEveryButton() {
        screen().show();
        // With no rows, and again with a single row, there is nowhere to move, so all four buttons
        // are disabled; a single row's description can still be edited.
        QCOMPARE(enabledButtons(*screen().navigator()), QList<bool>({false, false, false, false}));
        screen().close();
        book(books_->data(), 101, 401, 50.00, "Huur");
        screen().show();
        QCOMPARE(enabledButtons(*screen().navigator()), QList<bool>({false, false, false, false}));
        QVERIFY(screen().descriptionEdit()->isEnabled());
    }

    void aChangedDescriptionIsStoredOnLeavingTheRowAndSurvivesARestart() {
        bookThree();
        screen().show();
        clickRow(1);
        // Clicking another row stores the retyped description, and the grid shows it at once.
        user::retype(screen().descriptionEdit(), "Koffie en thee");
        clickRow(2);
        QCOMPARE(cell(1, 2), QString("Koffie en thee"));
        user::retype(screen().descriptionEdit(), "Terugboeking huur");
        screen().close(); // closing stores the last change too
        QVERIFY(books_->state().financialDataChanged);
        // After a restart both new descriptions are there. The second row's number, accounts,
        // amount and date are unchanged, so only the description was written.
        QCOMPARE(storedDescriptionsAfterRestart(),
                 QStringList({"Huur zaal maart", "Koffie en thee", "Terugboeking huur"}));
        DbfTable& table = journal();
        // moveTo takes the 1-based record number, so 2 is the Koffie booking.
        table.moveTo(2);
        QCOMPARE(table.asInteger(field::kJrNr), 2);
        QCOMPARE(table.asInteger(field::kVanrekening), 111);
        QCOMPARE(table.asInteger(field::kNaarrekening), 402);
        QCOMPARE(table.asFloat(field::kBedrag), 7.25);
        QCOMPARE(table.asDate(field::kDatum), QDate(2026, 4, 1));
    }

    // Two ways of having no current row: an empty journal, or three rows all hidden by a filter.
    void withoutACurrentRowNothingCanBeTypedOrAppended_data() {
        QTest::addColumn<bool>("withRows");
        QTest::newRow("empty journal") << false;
        QTest::newRow("filter no row passes") << true;
    }

    void withoutACurrentRowNothingCanBeTypedOrAppended() {
        QFETCH(bool, withRows);
        if (withRows) {
            bookThree();
        }
        screen().show();
        if (withRows) {
            QTest::keyClicks(screen().filterPanel()->editFor("Omschrijving"), "zzz");
        }
        QCOMPARE(screen().recordCount()->text(), QString("0"));
        QVERIFY(!screen().descriptionEdit()->isEnabled());
        QCOMPARE(enabledButtons(*screen().navigator()), QList<bool>({false, false, false, false}));
        // Typing into the disabled edit changes nothing, and all three rows, or none, survive a
        // restart.
        QTest::keyClicks(screen().descriptionEdit(), "x");
        screen().close();
        QCOMPARE(storedDescriptionsAfterRestart().size(), withRows ? 3 : 0);
    }

    void theFilterNarrowsListCountAndPrintAndClosingClearsIt() {
        bookThree();
        screen().show();
        // Only the first and third bookings have from-account 101, so the grid and the count show
        // 2. The print total is 50.00 plus -12.50, giving € 37.50.
        QTest::keyClicks(screen().filterPanel()->editFor("Vanrekening"), "101");
        QCOMPARE(screen().recordCount()->text(), QString("2"));
        QCOMPARE(screen().grid()->model()->rowCount(), 2);
        user::click(screen().findChild<QPushButton*>("Afdrukken"));
        ReportPreview* preview = screen().preview().preview();
        QVERIFY(preview);
        const QString text = reporttest::textsOf(preview->pages().front()).join('|');
        QVERIFY2(text.contains("Huur zaal maart") && text.contains("Terugboeking") &&
                     !text.contains("Koffie"),
                 qPrintable(text));
        QVERIFY(text.contains("€ 37.50"));
        preview->close();
        // Closing lifts the filter from the table, so its count is 3 again, and empties the box.
        screen().close();
        QVERIFY(!journal().filtered());
        QCOMPARE(journal().recordCount(), 3);
        QCOMPARE(screen().filterPanel()->editFor("Vanrekening")->text(), QString());
    }

    void aDescriptionThatLeavesTheFilterIsStoredAndTheListFollows() {
        bookThree();
        screen().show();
        // huur matches only Huur zaal maart, despite the capital, so one row shows.
        QTest::keyClicks(screen().filterPanel()->editFor("Omschrijving"), "huur");
        QCOMPARE(screen().recordCount()->text(), QString("1"));
        user::retype(screen().descriptionEdit(), "Zaal maart");
        // Return stores the new description. It no longer contains huur, so the row leaves the
        // filtered list, the count falls to 0 and the edit is disabled.
        QTest::keyClick(screen().descriptionEdit(), Qt::Key_Return);
        QCOMPARE(screen().recordCount()->text(), QString("0"));
        QVERIFY(!screen().descriptionEdit()->isEnabled());
        screen().close();
        QCOMPARE(storedDescriptionsAfterRestart(),
                 QStringList({"Zaal maart", "Koffie", "Terugboeking"}));
    }
};

KIWO_QTEST(Form7Test)

// The overviews reached from the main screen.
class OverviewsFromMainScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

private slots:
    void init() { program_ = std::make_unique<MainScreenTestbed>(); }
    void cleanup() { program_.reset(); }

    // Each row pairs a main-screen function with the caption of its overview window.
    void eachButtonOpensItsOverviewAndClosingReturns_data() {
        QTest::addColumn<TForm1::Function>("function");
        QTest::addColumn<QString>("caption");
        QTest::newRow("journaal") << TForm1::Function::Journaalmutaties
                                  << "Overzicht journaalmutaties";
        QTest::newRow("te betalen") << TForm1::Function::OverzichtTeBetalen
                                    << "Overzicht nog te betalen (openstaande posten)";
        QTest::newRow("te ontvangen") << TForm1::Function::OverzichtTeOntvangen
                                      << "Overzicht nog te ontvangen (openstaande posten)";
    }

    void eachButtonOpensItsOverviewAndClosingReturns() {
        QFETCH(TForm1::Function, function);
        QFETCH(QString, caption);
        QPushButton* button = program_->mainScreen().button(function);
        QVERIFY(button->isEnabled());
        user::click(button);
        // The window must be an OverviewScreen. While it is open the main screen is hidden, and
        // SluitVenster brings the main screen back.
        auto* screen = qobject_cast<OverviewScreen*>(MainScreenTestbed::visibleWindow(caption));
        QVERIFY(screen);
        QVERIFY(!program_->mainScreen().isVisible());
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
    }
};

KIWO_QTEST(OverviewsFromMainScreenTest)
#include "mutaties_test.moc"

/*
 * Drives the investment purchase screen (TForm34) and the depreciation screen (TForm33) through
 * simulated user input. It checks the journal rows, account and group balances, open payables and
 * the state each screen is left in. Each test class builds a fresh ScreenTestbed in init and drops
 * it in cleanup, so no booking carries over from one test function or data row to the next. The
 * purchase tests map radio positions to accounts by arithmetic (131 + index) and through
 * kFinancialAccounts. The depreciation tests first give nine investment accounts 1,000.00 each. A
 * third class opens both screens from the main screen and closes them again.
 */
#include "core/ledger/declar.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/entry/accountchoice.h"
#include "ui/entry/afschrijvingen.h"
#include "ui/entry/inkoopinvest.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/balancelabel.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/verwerkt.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// A fixed date picked in the date field, so the dates of journal rows and open items can be
// compared exactly.
const QDate kBookingDate(2026, 4, 20);

// The accounts of the financial radio items 0 to 10 of the purchase screen.
const int kFinancialAccounts[] = {101, 102, 103, 104, 105, 111, 112, 113, 114, 115, 201};

} // namespace

// The investment purchase screen, driven as a user books a new piece of equipment.
class InkoopInvestTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init before every test function and data row; it owns the books and the screen
    // under test.
    std::unique_ptr<ScreenTestbed<TForm34>> books_;

private slots:
    void init() { books_ = std::make_unique<ScreenTestbed<TForm34>>(); }

    void cleanup() { books_.reset(); }

    // Checks the screen right after opening. The first investment item is preselected but the
    // financial group starts with nothing chosen, so every purchase needs an explicit financial
    // choice.
    void showsTheInvestmentAndFinancialAccounts() {
        TForm34& screen = books_->open();
        QCOMPARE(screen.windowTitle(), QString("Verwerken inkoop investeringen"));
        QCOMPARE(screen.investmentChoice()->title(), QString("Investering rekeningen"));
        QCOMPARE(screen.financialChoice()->title(), QString("Financiele rekeningen"));
        // Radio index 8 carries the caption Inventaris 9 because captions count from 1 while
        // indexes count from 0; the booking test maps the same index to account 131 + 8 = 139.
        QCOMPARE(screen.investmentChoice()->item(8)->text(), QString("Inventaris 9"));
        // Index 10 is the last financial item; kFinancialAccounts maps it to account 201.
        QCOMPARE(screen.financialChoice()->item(10)->text(), QString("Nog te betalen"));
        QCOMPARE(screen.investmentChoice()->selectedIndex(), std::optional<int>(0));
        QCOMPARE(screen.financialChoice()->selectedIndex(), std::nullopt); // cleared on show
        QCOMPARE(screen.descriptionField()->text(), QString());
    }

    // Each row gives the investment index, the financial index, the text typed into the amount
    // field, the value it must parse to, and how many open payables must exist afterwards. Among
    // these rows, only the one booked against financial item 10 expects an open payable. The
    // negative row books value back the other way.
    void purchaseAddsTheValueToTheInvestment_data() {
        QTest::addColumn<int>("investment");
        QTest::addColumn<int>("financial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("payables");
        // The thousands separator is accepted, so "1,200.00" parses to 1200.0.
        QTest::newRow("item 0 from Bank 1") << 0 << 0 << "1,200.00" << 1200.0 << 0;
        QTest::newRow("item 8 on Nog te betalen") << 8 << 10 << "675.40" << 675.4 << 1;
        QTest::newRow("negative: returned to kas 2") << 3 << 6 << "-80" << -80.0 << 0;
    }

    void purchaseAddsTheValueToTheInvestment() {
        QFETCH(int, investment);
        QFETCH(int, financial);
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QFETCH(int, payables);
        TForm34& screen = books_->open();
        user::pickDate(screen.dateField(), kBookingDate);
        user::retype(screen.descriptionField(), "Beamer");
        user::retype(screen.amountField(), typed);
        user::click(screen.investmentChoice()->item(investment));
        user::click(screen.financialChoice()->item(financial));
        user::press(screen.bookButton());

        // Investment item i books to 131 + i, so item 8 gives 139. The financial index goes
        // through kFinancialAccounts, so item 10 gives 201 and item 6 gives 112.
        const int investmentAccount = 131 + investment;
        const int financialAccount = kFinancialAccounts[financial];
        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.date, kBookingDate);
        QCOMPARE(row.description, QString("Beamer"));
        // Money flows from the financial account to the investment account. On an otherwise empty
        // ledger the financial account therefore ends at -amount and the investment account at
        // +amount; with -80 they end at +80 and -80.
        QCOMPARE(row.from, financialAccount);
        QCOMPARE(row.to, investmentAccount);
        QCOMPARE(row.amount, amount);
        QCOMPARE(books_->balance(investmentAccount), amount);
        QCOMPARE(books_->balance(financialAccount), -amount);
        // The group accounts 100, 110 and 130 must equal the sums of their members after the
        // booking. Only one investment account has moved, so 130 equals the amount.
        QCOMPARE(books_->balance(100), books_->sumOfBalances(101, 105));
        QCOMPARE(books_->balance(110), books_->sumOfBalances(111, 115));
        QCOMPARE(books_->balance(130), amount);
        QVERIFY(books_->ledgerBalances());

        // betalentabel holds the open payables. A purchase on credit appends one with the
        // booking's date, description and amount; the other rows expect the table to stay empty.
        DbfTable& open = books_->data().betalentabel;
        QCOMPARE(open.liveRecordCount(), payables);
        if (payables > 0) {
            const BookingTestbed::OpenItem item = BookingTestbed::lastOpenItem(open);
            QCOMPARE(item.date, kBookingDate);
            QCOMPARE(item.description, QString("Beamer"));
            QCOMPARE(item.amount, amount);
        }

        // Ready for the next purchase: a fresh financial account is needed.
        QCOMPARE(screen.investmentChoice()->selectedIndex(), std::optional<int>(investment));
        QCOMPARE(screen.financialChoice()->selectedIndex(), std::nullopt);
        QCOMPARE(screen.amountField()->text(), QString());
        QCOMPARE(screen.descriptionField()->text(), QString());
        // The testbed starts with an empty journal, so this first booking is number 1.
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("1"));
        QCOMPARE(screen.investmentChoice()->balance(investment)->text(),
                 books_->state().numberFormat.amount(amount));
        // The popup is up after a successful booking.
        QVERIFY(screen.popup()->isVisible());
        // The financial choice was cleared by the booking, so typing an amount alone must not
        // enable the button. QTRY waits for the screen's check, and the click that follows books
        // nothing: the journal keeps its single row.
        user::retype(screen.amountField(), "10");
        QTRY_VERIFY(!screen.bookButton()->isEnabled());
        user::click(screen.bookButton());
        QCOMPARE(books_->journalRows(), 1);
    }

    // Closing and showing the screen again keeps the investment choice but resets the financial
    // choice, the same reset that happens on first show.
    void reopeningClearsTheFinancialAccountOnly() {
        TForm34& screen = books_->open();
        user::click(screen.investmentChoice()->item(4));
        user::click(screen.financialChoice()->item(2));
        screen.close();
        screen.show();
        QCOMPARE(screen.investmentChoice()->selectedIndex(), std::optional<int>(4));
        QCOMPARE(screen.financialChoice()->selectedIndex(), std::nullopt);
    }
};

KIWO_QTEST(InkoopInvestTest)

// The depreciation screen, driven as a user writes part of an investment off.
class AfschrijvingenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenTestbed<TForm33>> books_;

private slots:
    // Books 1,000.00 from account 70 to each of 131 to 139 and then recomputes the group totals.
    // Account 130 therefore starts at 9,000.00, and the journal holds nine rows, so the screen's
    // next booking is number 10.
    void init() {
        books_ = std::make_unique<ScreenTestbed<TForm33>>();
        // Equipment worth 1,000.00 at every investment account.
        for (int account = 131; account <= 139; ++account) {
            declar::book(books_->data(), 70, account, "Beginbalans", QDate(2026, 1, 1), 1000);
        }
        // Direct declar::book calls are followed by this recomputation so that group accounts such
        // as 130 include the seeded amounts that the tests compare against.
        declar::computeAllGroupTotals(books_->data());
    }

    void cleanup() { books_.reset(); }

    // Each radio item in the upper group has a partner at the same index in the lower group, and
    // both groups take their captions from the account names.
    void showsThePairedAccountsWithTheirNames() {
        TForm33& screen = books_->open();
        QCOMPARE(screen.windowTitle(), QString("Verwerken afschrijvingen"));
        QCOMPARE(screen.fromChoice()->title(), QString("VAN BALANS REKENING"));
        QCOMPARE(screen.toChoice()->title(), QString("NAAR AFSCHRIJVING REKENING"));
        QCOMPARE(screen.fromChoice()->item(3)->text(), QString("Inventaris 4"));
        QCOMPARE(screen.toChoice()->item(3)->text(), QString("Afschrijving inventaris 4"));
        // The seeded 1,000.00 is shown with a thousands separator and two decimals.
        QCOMPARE(screen.fromChoice()->balance(3)->text(), QString("1,000.00"));
        QCOMPARE(screen.descriptionField()->text(), QString("Afschrijvingen"));
        // The nine seed bookings make 9 the last journal number shown.
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("9"));
    }

    // clickLower set means the NAAR group is the one clicked. Either way, both groups must end on
    // the same index, because each depreciation account is paired with the investment at the same
    // position.
    void clickingOneGroupMovesTheOther_data() {
        QTest::addColumn<bool>("clickLower");
        QTest::addColumn<int>("item");
        QTest::newRow("fourth of NAAR AFSCHRIJVING REKENING") << true << 3;
        QTest::newRow("last of VAN BALANS REKENING") << false << 8;
        QTest::newRow("back to the first") << true << 0;
    }

    void clickingOneGroupMovesTheOther() {
        QFETCH(bool, clickLower);
        QFETCH(int, item);
        TForm33& screen = books_->open();
        user::click(screen.fromChoice()->item(5)); // away from the start
        AccountChoice* clicked = clickLower ? screen.toChoice() : screen.fromChoice();
        user::click(clicked->item(item));
        QCOMPARE(screen.fromChoice()->selectedIndex(), std::optional<int>(item));
        QCOMPARE(screen.toChoice()->selectedIndex(), std::optional<int>(item));
    }

    // Only the lower group is clicked; the pairing must move the upper group to the same position
    // before booking.
    void writesOffToItsOwnDepreciationAccount_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::newRow("300.00 at position 2") << 2 << "300.00" << 300.0;
        QTest::newRow("negative writes value back") << 6 << "-45.5" << -45.5;
    }

    void writesOffToItsOwnDepreciationAccount() {
        QFETCH(int, position);
        QFETCH(QString, typed);
        QFETCH(double, amount);
        TForm33& screen = books_->open();
        user::pickDate(screen.dateField(), kBookingDate);
        user::retype(screen.amountField(), typed);
        user::click(screen.toChoice()->item(position));
        user::press(screen.bookButton());

        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        // Nine seed rows precede it, so this booking is number 10.
        QCOMPARE(row.number, 10);
        QCOMPARE(row.date, kBookingDate);
        QCOMPARE(row.description, QString("Afschrijvingen"));
        // Position p books from investment 131 + p to depreciation 491 + p. For position 2 that is
        // 133 to 493, leaving 133 at 1000 - 300 = 700.00.
        QCOMPARE(row.from, 131 + position);
        QCOMPARE(row.to, 491 + position);
        QCOMPARE(row.amount, amount);
        QCOMPARE(books_->balance(131 + position), 1000 - amount);
        QCOMPARE(books_->balance(491 + position), amount);
        // Group 130 falls from 9,000.00 by the amount and group 490 rises by it. With -45.5, group
        // 130 becomes 9,045.50 and group 490 becomes -45.50.
        QCOMPARE(books_->balance(130), 9000 - amount);
        QCOMPARE(books_->balance(490), amount);
        QVERIFY(books_->ledgerBalances());

        // Description and both choices stay; only the amount is cleared.
        QCOMPARE(screen.descriptionField()->text(), QString("Afschrijvingen"));
        QCOMPARE(screen.fromChoice()->selectedIndex(), std::optional<int>(position));
        QCOMPARE(screen.toChoice()->selectedIndex(), std::optional<int>(position));
        QCOMPARE(screen.amountField()->text(), QString());
        QCOMPARE(screen.toChoice()->balance(position)->text(),
                 books_->state().numberFormat.amount(amount));
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("10"));
        // The popup appearing and financialDataChanged being set together mark a completed
        // booking.
        QVERIFY(screen.popup()->isVisible());
        QVERIFY(books_->state().financialDataChanged);
    }

    // The click comes right after 0.00 is typed, while the button may still be enabled from the
    // earlier 25, so the press itself must refuse. The journal keeps only its nine seed rows.
    void amountZeroIsNotBooked() {
        TForm33& screen = books_->open();
        user::retype(screen.amountField(), "25");
        QTRY_VERIFY(screen.bookButton()->isEnabled());
        user::retype(screen.amountField(), "0.00");
        user::click(screen.bookButton()); // before the timer looks again
        QTRY_VERIFY(!screen.bookButton()->isEnabled());
        QCOMPARE(books_->journalRows(), 9);
    }
};

KIWO_QTEST(AfschrijvingenTest)

// Both screens as the main screen opens them.
class InvestmentsFromMainScreenTest : public QObject {
    Q_OBJECT

private slots:
    // The function is stored as int because the test column type is int; the test converts it back
    // with TForm1::Function(function).
    void mainScreenButtonOpensTheScreenAndClosingReturns_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Inkoop invent.")
            << int(TForm1::Function::InkoopInvesteringen) << "Verwerken inkoop investeringen";
        QTest::newRow("Afschrijvingen")
            << int(TForm1::Function::Afschrijvingen) << "Verwerken afschrijvingen";
    }

    void mainScreenButtonOpensTheScreenAndClosingReturns() {
        QFETCH(int, function);
        QFETCH(QString, caption);
        // Builds the whole program around its main screen; the entry screen is then found by its
        // window title.
        MainScreenTestbed program;
        TForm1& main = program.mainScreen();
        user::click(main.button(TForm1::Function(function)));
        // If no window has that caption, or it is not an EntryScreen, the cast yields null and the
        // next QVERIFY fails.
        auto* screen = qobject_cast<EntryScreen*>(MainScreenTestbed::visibleWindow(caption));
        QVERIFY(screen);
        QVERIFY(!main.isVisible());
        QVERIFY(MainScreenTestbed::shortcutCaptions(*screen).isEmpty()); // no shortcuts
        // Closing through the button named SluitVenster must show the main screen again and hide
        // the entry screen.
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(main.isVisible());
        QVERIFY(!screen->isVisible());
    }
};

KIWO_QTEST(InvestmentsFromMainScreenTest)
#include "investments_test.moc"

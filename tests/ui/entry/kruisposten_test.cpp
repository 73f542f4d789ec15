/*
 * Drives the cross-posting screen (TForm9) as a user moving an amount from one of the
 * association's accounts to another. It checks the journal, the balances and their colours, when
 * the booking button is enabled, and how the screen resets after a booking. Both radio groups list
 * the same eleven accounts, mapped by kItemAccounts, so a booking from item i to item j moves
 * money from kItemAccounts[i] to kItemAccounts[j]. Each test starts from a fresh, empty
 * ScreenTestbed, so the first booking is number 1. A second class opens the screen from the main
 * screen and follows a shortcut to a sibling screen.
 */
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/entry/accountchoice.h"
#include "ui/entry/kruisposten.h"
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

// A fixed date picked in the date field, so journal row dates can be compared exactly.
const QDate kBookingDate(2026, 3, 14);

// The accounts of the radio items 0 to 10 of both groups.
const int kItemAccounts[] = {101, 102, 103, 104, 105, 111, 112, 113, 114, 115, 901};

} // namespace

// The cross-postings screen, driven as a user moves money between the association's own
// accounts.
class KruispostenTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init before every test function and data row, so each starts with an empty
    // journal.
    std::unique_ptr<ScreenTestbed<TForm9>> books_;

    // Amount typed, both accounts clicked, as steps 1 to 5 of the instructions.
    static void fillIn(TForm9& screen, const QString& amount, int from, int to) {
        // The to account is clicked last. After that the posting is complete and the screen's
        // check can enable the booking button.
        user::pickDate(screen.dateField(), kBookingDate);
        user::retype(screen.amountField(), amount);
        user::click(screen.fromChoice()->item(from));
        user::click(screen.toChoice()->item(to));
    }

private slots:
    void init() { books_ = std::make_unique<ScreenTestbed<TForm9>>(); }

    void cleanup() { books_.reset(); }

    // On show, the from group preselects item 0, the to group has nothing selected and the
    // description reads kruispost. There is no amount and no to account yet, so the button starts
    // disabled.
    void startsWithTheFirstFromAccountAndTheDescriptionKruispost() {
        TForm9& screen = books_->open();
        QCOMPARE(screen.windowTitle(), QString("Verwerken kruisposten"));
        QCOMPARE(screen.fromChoice()->selectedIndex(), std::optional<int>(0));
        QCOMPARE(screen.toChoice()->selectedIndex(), std::nullopt);
        QCOMPARE(screen.descriptionField()->text(), QString("kruispost"));
        QCOMPARE(screen.fromChoice()->title(), QString("VAN REKENING"));
        QCOMPARE(screen.toChoice()->title(), QString("NAAR REKENING"));
        QCOMPARE(screen.fromChoice()->item(5)->text(), QString("kas 1"));
        QCOMPARE(screen.toChoice()->item(10)->text(), QString("stortingverschillen"));
        // With an empty journal, the last number shown is 0.
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("0"));
        QVERIFY(!screen.bookButton()->isEnabled());
    }

    // shownTo is the text of the to account's balance after the booking. The number format pads
    // 12.5 to 12.50 and adds a thousands separator to 1040.75.
    void movesTheAmountBetweenTheTwoAccounts_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shownTo");
        QTest::newRow("kas 1 into Bank 1") << 5 << 0 << "250.00" << 250.0 << "250.00";
        QTest::newRow("bank 2 to stortingverschillen") << 1 << 10 << "12.5" << 12.5 << "12.50";
        // A negative amount reverses the flow. Item 8 (account 113) ends at -(-1040.75) = 1,040.75
        // and item 2 (account 103) ends at -1,040.75.
        QTest::newRow("negative: back from bank 3 to kas 4")
            << 8 << 2 << "-1,040.75" << -1040.75 << "-1,040.75";
    }

    void movesTheAmountBetweenTheTwoAccounts() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QFETCH(QString, shownTo);
        TForm9& screen = books_->open();
        fillIn(screen, typed, from, to);
        user::press(screen.bookButton());

        // Radio indexes map to accounts through kItemAccounts; index 10 is 901.
        const int fromAccount = kItemAccounts[from];
        const int toAccount = kItemAccounts[to];
        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.number, 1);
        QCOMPARE(row.date, kBookingDate);
        QCOMPARE(row.description, QString("kruispost"));
        QCOMPARE(row.from, fromAccount);
        QCOMPARE(row.to, toAccount);
        QCOMPARE(row.amount, amount);
        // From an empty ledger, the from account ends at -amount and the to account at +amount;
        // groups 100 and 110 must equal the sums of their members.
        QCOMPARE(books_->balance(fromAccount), -amount);
        QCOMPARE(books_->balance(toAccount), amount);
        QCOMPARE(books_->balance(100), books_->sumOfBalances(101, 105));
        QCOMPARE(books_->balance(110), books_->sumOfBalances(111, 115));
        QVERIFY(books_->ledgerBalances());

        // Both groups show the new balances; the screen is ready for the next posting.
        QCOMPARE(screen.toChoice()->balance(to)->text(), shownTo);
        // The from group lists the same accounts, so its label at index to shows the same new
        // balance.
        QCOMPARE(screen.fromChoice()->balance(to)->text(), shownTo);
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("1"));
        QCOMPARE(screen.amountField()->text(), QString());
        QCOMPARE(screen.descriptionField()->text(), QString("kruispost"));
        QCOMPARE(screen.fromChoice()->selectedIndex(), std::optional<int>(from));
        // Only the to choice is cleared; the from choice and the description carry over to the
        // next posting.
        QCOMPARE(screen.toChoice()->selectedIndex(), std::nullopt);
        QVERIFY(screen.popup()->isVisible());
        QVERIFY(books_->state().financialDataChanged);
    }

    // After 250 is moved out of kas 1 (item 5, account 111), its label reads -250.00 in red. The
    // +250.00 of item 0 is drawn in grey (170, 170, 170).
    void negativeBalanceShowsRed() {
        TForm9& screen = books_->open();
        fillIn(screen, "250", 5, 0);
        user::press(screen.bookButton());
        BalanceLabel* kas = screen.fromChoice()->balance(5);
        QCOMPARE(kas->text(), QString("-250.00"));
        QCOMPARE(user::textColour(kas), QColor(255, 0, 0));
        QCOMPARE(user::textColour(screen.fromChoice()->balance(0)), QColor(170, 170, 170));
    }

    // Each row spoils a complete posting in one way; "Doorboeken" then turns off and a click
    // on it books nothing.
    void incompletePostingIsNotBooked_data() {
        // Spoil 0 clicks the to group onto the from account, 1 types 0 and 2 empties the amount
        // field.
        QTest::addColumn<int>("spoil");
        QTest::newRow("same account in both groups") << 0;
        QTest::newRow("amount 0") << 1;
        QTest::newRow("amount emptied") << 2;
    }

    void incompletePostingIsNotBooked() {
        QFETCH(int, spoil);
        TForm9& screen = books_->open();
        // A complete posting of 80 from item 3 (account 104) to item 6 (account 112); QTRY waits
        // until the screen's check enables the button.
        fillIn(screen, "80", 3, 6);
        QTRY_VERIFY(screen.bookButton()->isEnabled());
        switch (spoil) {
        case 0:
            user::click(screen.toChoice()->item(3));
            break;
        case 1:
            user::retype(screen.amountField(), "0");
            break;
        default:
            user::retype(screen.amountField(), "");
            break;
        }
        // Pressed before the timer has looked again: the press itself checks.
        user::click(screen.bookButton());
        // Neither the early click nor the later click on the disabled button may book, so the
        // journal stays empty and account 104 stays at 0.
        QCOMPARE(books_->journalRows(), 0);
        QTRY_VERIFY(!screen.bookButton()->isEnabled());
        user::click(screen.bookButton());
        QCOMPARE(books_->journalRows(), 0);
        QCOMPARE(books_->balance(104), 0.0);
    }

    // The first booking clears the to group, so typing 40 alone leaves the button off. After item
    // 1 is clicked, 40 is booked from 111 to 102 as number 2, and 111 ends at -100 - 40 = -140. A
    // description typed by the user survives the first booking.
    void nextPostingNeedsAFreshChoiceAndKeepsTheDescription() {
        TForm9& screen = books_->open();
        user::retype(screen.descriptionField(), "Storting kantine");
        fillIn(screen, "100", 5, 0);
        user::press(screen.bookButton());
        user::retype(screen.amountField(), "40");
        QTRY_VERIFY(!screen.bookButton()->isEnabled()); // no "NAAR REKENING" yet
        QCOMPARE(screen.descriptionField()->text(), QString("Storting kantine"));

        user::click(screen.toChoice()->item(1));
        user::press(screen.bookButton());
        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.number, 2);
        QCOMPARE(row.description, QString("Storting kantine"));
        QCOMPARE(row.from, 111);
        QCOMPARE(row.to, 102);
        QCOMPARE(books_->balance(111), -140.0);
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("2"));
        QVERIFY(books_->ledgerBalances());
    }

    // Closing and showing again keeps the from choice but clears the to choice, the same reset as
    // on first show.
    void reopeningClearsOnlyTheToAccount() {
        TForm9& screen = books_->open();
        user::click(screen.fromChoice()->item(7));
        user::click(screen.toChoice()->item(2));
        screen.close();
        screen.show();
        QCOMPARE(screen.fromChoice()->selectedIndex(), std::optional<int>(7));
        QCOMPARE(screen.toChoice()->selectedIndex(), std::nullopt);
    }

    // The name of account 901 is changed in rekeningtabel before the screen opens. Both groups
    // must then show the new name at item 10, so the captions are read from the table when the
    // screen opens.
    void renamedAccountShowsItsName() {
        DbfTable& accounts = books_->data().rekeningtabel;
        QVERIFY(accounts.findKey(901));
        accounts.edit();
        accounts.setString("Naam", "Kasverschillen");
        accounts.post();
        TForm9& screen = books_->open();
        QCOMPARE(screen.fromChoice()->item(10)->text(), QString("Kasverschillen"));
        QCOMPARE(screen.toChoice()->item(10)->text(), QString("Kasverschillen"));
    }
};

KIWO_QTEST(KruispostenTest)

// The screen as the main screen opens it, with its shortcuts to the sibling screens.
class KruispostenFromMainScreenTest : public QObject {
    Q_OBJECT

private:
    // A whole program per test, rebuilt by init and dropped by cleanup.
    std::unique_ptr<MainScreenTestbed> program_;

private slots:
    void init() { program_ = std::make_unique<MainScreenTestbed>(); }
    void cleanup() { program_.reset(); }

    void mainScreenButtonOpensTheScreenAndClosingReturns() {
        TForm1& main = program_->mainScreen();
        user::click(main.button(TForm1::Function::Kruisposten));
        auto* screen =
            qobject_cast<TForm9*>(MainScreenTestbed::visibleWindow("Verwerken kruisposten"));
        QVERIFY(screen);
        QVERIFY(!main.isVisible());
        // The label named Titel carries the main screen's window title.
        QCOMPARE(screen->findChild<QLabel*>("Titel")->text(), main.windowTitle());
        // The shortcut captions are compared in the order the screen lists them.
        QCOMPARE(MainScreenTestbed::shortcutCaptions(*screen),
                 QStringList({"Inkomsten", "Uitgaven", "Te ontvangen", "Te betalen"}));
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(main.isVisible());
        QVERIFY(!screen->isVisible());
    }

    void shortcutShowsTheSiblingScreenInItsPlace() {
        TForm1& main = program_->mainScreen();
        // A FunctionScreen titled Verwerken uitgaven is bound to the main screen's Uitgaven
        // action. Clicking the Uitgaven shortcut on the cross-posting screen must show it in place
        // of the cross-posting screen while the main screen stays hidden.
        FunctionScreen sibling(QStringLiteral("Verwerken uitgaven"));
        main.setAction(TForm1::Function::Uitgaven, [&] { sibling.openInPlaceOf(&main); });
        user::click(main.button(TForm1::Function::Kruisposten));
        auto* screen = MainScreenTestbed::visibleWindow("Verwerken kruisposten");
        QVERIFY(screen);
        QAbstractButton* shortcut = MainScreenTestbed::shortcut(*screen, "Uitgaven");
        QVERIFY(shortcut);
        user::click(shortcut);
        QVERIFY(sibling.isVisible());
        QVERIFY(!screen->isVisible());
        QVERIFY(!main.isVisible());
    }
};

KIWO_QTEST(KruispostenFromMainScreenTest)
#include "kruisposten_test.moc"

/*
 * Drives the income and expense booking screens as a user would, over a fresh administration, and
 * checks the journal, account balances, group totals, open-item tables, colours and focus order
 * that result. Before each test function and each data row, init builds a new testbed, and cleanup
 * destroys it, so no test sees another's bookings or balances. Data rows usually carry an `income`
 * flag that picks which of the two screens openScreen opens. The helpers only click, type and pick
 * through the `user` functions, apart from setBalance, which writes a stored balance directly to
 * set up a case.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/settings/appstate.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/entry/accountchoice.h"
#include "ui/entry/incomeexpenselist.h"
#include "ui/entry/invoeroverin.h"
#include "ui/entry/invoeruitgaven.h"
#include "ui/shell/main.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/balancelabel.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/verwerkt.h"

#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// In the colour test rows, red goes with a shown figure below zero and grey with the rest,
// whatever the sign of the stored saldo.
const QColor kRed(255, 0, 0);
const QColor kGrey(170, 170, 170);
// The keyboard test types "15032026", day then month then year, which gives this same date, so
// every test can compare journal dates against it.
const QDate kBookingDate(2026, 3, 15);

// Financial choice items: banks 0-4, cash boxes 5-9, the open-item account 10.
constexpr int kBank1 = 0;
// Item 6 is the second cash box, which listsTheAccountsInGroupsWithSeparators pins to account 112.
constexpr int kCash2 = 6;
// The last item, whose text depends on the screen; a booking against it also adds a record to the
// receivables or payables table.
constexpr int kOpenItem = 10;

// Which open-item table, if any, bookingMovesTheAmount expects to gain exactly one record.
enum class OpenItems { None, Receivable, Payable };

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the enum values as data-row columns.
Q_DECLARE_METATYPE(OpenItems)
Q_DECLARE_METATYPE(TForm1::Function)

// The income and expense screens over a throw-away administration, used as a user would.
class IncomeExpenseTest : public QObject {
    Q_OBJECT

private:
    // Replaced in init and released in cleanup, so it is only valid inside a test function.
    std::unique_ptr<ScreenTestbed<IncomeExpenseScreen>> books_;

    TDataModule1& data() { return books_->data(); }
    AppState& state() { return books_->state(); }

    // Both screens share the IncomeExpenseScreen interface, so each test runs unchanged against
    // income (TForm8) or expense (TForm15).
    IncomeExpenseScreen& openScreen(bool income) {
        return income ? books_->open<TForm8>() : books_->open<TForm15>();
    }

    // Changes only the stored saldo: no journal row is written and no group total is updated,
    // which is how the tests make a total go stale.
    void setBalance(int account, double balance) {
        QVERIFY(data().rekeningtabel.findKey(account));
        data().rekeningtabel.edit();
        data().rekeningtabel.setFloat("saldo", balance);
        data().rekeningtabel.post();
    }

    // Clicks column 0 of the given row; a row index here is a list entry, not an account number.
    static void clickEntry(IncomeExpenseScreen& screen, int entry) {
        QTableWidget* table = screen.accountList()->entries();
        user::clickCell(table, table->model()->index(entry, 0));
    }

    static void clickFinancial(IncomeExpenseScreen& screen, int item) {
        user::click(screen.financialChoice()->item(item));
    }

    // Date, description, amount, the two accounts: everything up to "Doorboeken".
    static void fillIn(IncomeExpenseScreen& screen, const QString& description,
                       const QString& amount, int entry, int financial) {
        // The same order a user follows; bookingWithoutAFinancialAccountStaysOff repeats these
        // steps by hand and leaves some out.
        user::pickDate(screen.dateField(), kBookingDate);
        user::type(screen.descriptionField(), description);
        user::retype(screen.amountField(), amount);
        clickEntry(screen, entry);
        clickFinancial(screen, financial);
    }

    // Linear search over all entries. Separator entries carry no account, so they never match. The
    // result is -1 for accounts that are not in the list, such as the bank or open-item accounts,
    // which sit in the financial choice instead.
    static int entryOf(IncomeExpenseScreen& screen, int account) {
        for (int entry = 0; entry < screen.accountList()->entryCount(); ++entry) {
            if (screen.accountList()->accountOf(entry) == account) {
                return entry;
            }
        }
        return -1;
    }

private slots:
    void init() { books_ = std::make_unique<ScreenTestbed<IncomeExpenseScreen>>(); }

    void cleanup() { books_.reset(); }

    // The red and grey figures read on the highlight of the chosen entry about as well as on the
    // list's base.
    void figuresReadOnTheHighlight() {
        // In the grouped list, entries 0 and 1 hold accounts 701 and 702 on the income screen.
        setBalance(701, 250.0);  // shown as -250.00, in red
        setBalance(702, -300.0); // shown as 300.00, in grey
        IncomeExpenseScreen& screen = openScreen(true);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTableWidget* table = screen.accountList()->entries();
        for (int entry : {0, 1}) {
            const QRect cell = table->visualRect(table->model()->index(entry, 1));
            // Two pixels inside the left edge of the figure's cell, where only the background
            // shows and not the figure's text.
            const QPoint beside(cell.left() + 2, cell.center().y()); // left of the figure
            // Read before the click, so this is the unhighlighted background.
            const QColor base = table->viewport()->grab().toImage().pixelColor(beside);
            clickEntry(screen, entry);
            QVERIFY(screen.accountList()->isMarked(entry));
            const QColor highlight = table->viewport()->grab().toImage().pixelColor(beside);
            const QColor figure = user::textColour(screen.accountList()->balance(entry));
            // The contrast on the highlight may fall to 80% of the contrast on the base; for
            // example, a base contrast of 5.0 needs at least 4.0 on the highlight.
            QVERIFY2(user::contrast(figure, highlight) >= 0.8 * user::contrast(figure, base),
                     qPrintable(figure.name() + QStringLiteral(" on ") + highlight.name() +
                                QStringLiteral(" and ") + base.name()));
        }
    }

    // The list reaches down to the foot of the window, so the user scrolls as little as the
    // screen allows.
    void listUsesTheWindowsHeight_data() {
        QTest::addColumn<bool>("income");
        QTest::newRow("income") << true;
        QTest::newRow("expense") << false;
    }

    void listUsesTheWindowsHeight() {
        QFETCH(bool, income);
        IncomeExpenseScreen& screen = openScreen(income);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QTableWidget* table = screen.accountList()->entries();
        // Maps the table's lower edge into window coordinates. In a 600-pixel window it must reach
        // at least 560.
        const int bottom = table->mapTo(&screen, QPoint(0, table->height())).y();
        QVERIFY2(bottom >= screen.height() - 40,
                 qPrintable(QStringLiteral("%1 of %2").arg(bottom).arg(screen.height())));
    }

    void listsTheAccountsInGroupsWithSeparators_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("firstAccount");
        QTest::addColumn<QString>("openItemName");
        QTest::newRow("income") << true << 701 << "Nog te ontvangen";
        QTest::newRow("expense") << false << 401 << "Nog te betalen";
    }

    void listsTheAccountsInGroupsWithSeparators() {
        QFETCH(bool, income);
        QFETCH(int, firstAccount);
        QFETCH(QString, openItemName);
        IncomeExpenseScreen& screen = openScreen(income);
        GroupedAccountList* list = screen.accountList();
        // Groups of six: five accounts and then a separator, plus a final separator. Entries 0 to
        // 35 are six full groups, entries 36 to 38 are three more accounts, and entry 39 closes
        // that group, for 40 in all.
        QCOMPARE(list->entryCount(), 40);
        int accounts = 0;
        for (int entry = 0; entry < 40; ++entry) {
            // Example: entry 13 is group 2, place 1, so on the income screen it holds 701 + 20 + 1
            // = 722. Entry 36 is group 6, place 0, so it holds 761 on the income screen and 461 on
            // the expense screen.
            const int group = entry / 6;
            const int place = entry % 6;
            const bool separator = place == 5 || entry == 39;
            QCOMPARE(list->accountOf(entry).has_value(), !separator);
            if (!separator) {
                QCOMPARE(*list->accountOf(entry), firstAccount + 10 * group + place);
                ++accounts;
            }
        }
        // Six full groups of five plus the three accounts of the last group: 30 + 3 = 33.
        QCOMPARE(accounts, 33);
        QVERIFY(!list->selectedAccount()); // nothing is chosen until the user picks an account
        for (int entry = 0; entry < 40; ++entry) {
            QVERIFY(!list->isMarked(entry)); // and no entry carries the mark
        }
        const std::vector<int>& financial = screen.financialChoice()->accounts();
        // Eleven items: banks 0 to 4, cash boxes 5 to 9 and the open-item account 10.
        QCOMPARE(financial.size(), size_t(11));
        QCOMPARE(financial[kCash2], 112);
        QCOMPARE(screen.financialChoice()->item(kOpenItem)->text(), openItemName);
    }

    void bookingStaysOffWithoutAWholeChoice_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("amount"); // typed over the amount afterwards
        // Zero and "12,50" both make the amount unbookable; the comma form is not read as twelve
        // and a half.
        QTest::newRow("income amount 0") << true << "0";
        QTest::newRow("income not an amount") << true << "12,50";
        QTest::newRow("expense amount 0") << false << "0.00";
    }

    void bookingStaysOffWithoutAWholeChoice() {
        QFETCH(bool, income);
        QFETCH(QString, amount);
        IncomeExpenseScreen& screen = openScreen(income);
        QVERIFY(!screen.bookButton()->isEnabled());
        // A valid booking first turns the button on, which proves that the retyped amount alone
        // turns it off again.
        fillIn(screen, "Gift", "10", 1, kBank1);
        // The button follows the fields only after a delay, so its state is polled rather than
        // read at once.
        QTRY_VERIFY(screen.bookButton()->isEnabled());
        user::retype(screen.amountField(), amount);
        QTRY_VERIFY(!screen.bookButton()->isEnabled());
        // A click on the disabled button must book nothing; bank 1 (account 101) would have
        // received the amount.
        user::click(screen.bookButton());
        QCOMPARE(data().journaaltabel.recordCount(), 0);
        QCOMPARE(declar::balanceOf(data(), 101), 0.0);
    }

    void separatorsCannotBeHighlighted_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("picked"); // the entry clicked first
        QTest::addColumn<int>("column"); // then a click on entry `target` in this column,
        QTest::addColumn<int>("key");    // or, when `column` is -1, this key
        QTest::addColumn<int>("highlighted");
        // Columns: income flag, entry picked, clicked column, key, and the entry expected to stay
        // highlighted. Entry 5 is the separator after entry 4, and entry 39 with column 1 is the
        // last group's total. Down from 4 skips separator 5 and lands on 6; Up from 12 skips
        // separator 11 and lands on 10.
        QTest::newRow("click on a separator") << true << 4 << 0 << 0 << 4;
        QTest::newRow("click on a group total") << true << 38 << 1 << 0 << 38;
        QTest::newRow("down over a separator") << false << 4 << -1 << int(Qt::Key_Down) << 6;
        QTest::newRow("up over a separator") << false << 12 << -1 << int(Qt::Key_Up) << 10;
    }

    void separatorsCannotBeHighlighted() {
        QFETCH(bool, income);
        QFETCH(int, picked);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(int, highlighted);
        IncomeExpenseScreen& screen = openScreen(income);
        QTableWidget* table = screen.accountList()->entries();
        clickEntry(screen, picked);
        if (column >= 0) {
            // The separator closing the picked entry's group, with the group total beside it.
            user::clickCell(table, table->model()->index(picked + 1, column));
        } else {
            QTest::keyClick(table, Qt::Key(key));
        }
        const GroupedAccountList* list = screen.accountList();
        // The chosen account must match the highlighted entry and must not be empty, so a
        // separator never becomes the selection.
        QCOMPARE(list->selectedAccount(), list->accountOf(highlighted));
        QVERIFY(list->selectedAccount());
        for (int entry = 0; entry < list->entryCount(); ++entry) {
            // Exactly one entry carries the mark.
            QCOMPARE(list->isMarked(entry), entry == highlighted);
        }
    }

    void aWholeBookingWithTheKeyboardAlone_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("listDowns"); // Down keys in the list, which starts at its top
        QTest::addColumn<int>("financialDowns");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Income: one Down from entry 0 reaches entry 1, account 702, and no Down leaves bank 1,
        // account 101. Income books from the income account to the financial account.
        QTest::newRow("income to bank 1") << true << 1 << 0 << 702 << 101;
        // Down passes over the separator after the first group.
        QTest::newRow("expense from kas 2") << false << 6 << kCash2 << 112 << 412;
    }

    void aWholeBookingWithTheKeyboardAlone() {
        QFETCH(bool, income);
        QFETCH(int, listDowns);
        QFETCH(int, financialDowns);
        QFETCH(int, from);
        QFETCH(int, to);
        IncomeExpenseScreen& screen = openScreen(income);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(user::focused(), screen.dateField());
        // Typed into the date field without moving between its parts, giving kBookingDate.
        user::typeHere("15032026"); // each part of the date moves on when it is full
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.descriptionField());
        user::typeHere("Zaalhuur");
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.amountField());
        user::typeHere("42.50");
        user::key(Qt::Key_Return); // moves on as Tab does
        QCOMPARE(user::focused(), screen.accountList()->entries());
        for (int i = 0; i < listDowns; ++i) {
            user::key(Qt::Key_Down);
        }
        user::key(Qt::Key_Tab); // leaves the list, whatever entry is highlighted
        QCOMPARE(user::focused(), screen.financialChoice()->item(0));
        for (int i = 0; i < financialDowns; ++i) {
            user::key(Qt::Key_Down);
        }
        // Space selects the focused financial item; without it, Tab would leave no financial
        // account chosen.
        user::key(Qt::Key_Space);
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.bookButton());

        // Shift+Tab goes back through the controls and Tab forward again, changing no choice.
        user::key(Qt::Key_Backtab);
        // Two steps back from the book button pass the financial item and reach the list.
        user::key(Qt::Key_Backtab);
        QCOMPARE(user::focused(), screen.accountList()->entries());
        user::key(Qt::Key_Tab);
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.bookButton());

        user::key(Qt::Key_Return);
        // The book button has focus, so Return books exactly once.
        QCOMPARE(books_->journalRows(), 1);
        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.date, kBookingDate);
        QCOMPARE(row.description, QString("Zaalhuur"));
        QCOMPARE(row.from, from);
        QCOMPARE(row.to, to);
        QCOMPARE(row.amount, 42.5);
        // After booking, focus returns to the start of the form for the next entry.
        QCOMPARE(user::focused(), screen.dateField()); // ready for the next booking
    }

    void bookingWithoutAFinancialAccountStaysOff() {
        IncomeExpenseScreen& screen = openScreen(true);
        user::pickDate(screen.dateField(), kBookingDate);
        user::retype(screen.amountField(), "10");
        clickEntry(screen, 0);
        // Waits three enable intervals, so a delayed enabling would have happened by now if it
        // were going to.
        QTest::qWait(3 * EntryScreen::kEnableIntervalMs);
        QVERIFY(!screen.bookButton()->isEnabled());
    }

    void bookingMovesTheAmount_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("financial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("fromTotal"); // 0: the account is in no group
        QTest::addColumn<int>("toTotal");
        QTest::addColumn<OpenItems>("openItem");
        // Entry 36 on income is 761, in group 760; cash 2 is 112, in group 110. Income moves the
        // amount from the income account to the financial one.
        QTest::newRow("income 36 to kas 2") << true << 36 << kCash2 << "125.50" << 125.5 << 761
                                            << 112 << 760 << 110 << OpenItems::None;
        // Entry 0 is 701 and the open item is 211. A total of 0 marks 211 as in no group.
        QTest::newRow("income to Nog te ontvangen") << true << 0 << kOpenItem << "40" << 40.0 << 701
                                                    << 211 << 700 << 0 << OpenItems::Receivable;
        // A negative amount reverses the effect: 712 ends at +30 and bank 101 at -30.
        QTest::newRow("income negative")
            << true << 7 << kBank1 << "-30" << -30.0 << 712 << 101 << 710 << 100 << OpenItems::None;
        // On the expense screen, the amount goes from the financial side (201, payables) to the
        // expense account 401.
        QTest::newRow("expense from Nog te betalen")
            << false << 0 << kOpenItem << "50.00" << 50.0 << 201 << 401 << 0 << 400
            << OpenItems::Payable;
        // Thousands separators are accepted: "1,234.56" reads as 1234.56. Entry 36 on expense is
        // 461, in group 460.
        QTest::newRow("expense bank 1 to 36") << false << 36 << kBank1 << "1,234.56" << 1234.56
                                              << 101 << 461 << 100 << 460 << OpenItems::None;
        QTest::newRow("expense negative") << false << 13 << kCash2 << "-7.25" << -7.25 << 112 << 422
                                          << 110 << 420 << OpenItems::None;
    }

    void bookingMovesTheAmount() {
        QFETCH(bool, income);
        QFETCH(int, entry);
        QFETCH(int, financial);
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, fromTotal);
        QFETCH(int, toTotal);
        QFETCH(OpenItems, openItem);
        IncomeExpenseScreen& screen = openScreen(income);
        fillIn(screen, "Verjaardag penningmeester", typed, entry, financial);
        user::press(screen.bookButton());

        // A fresh journal, so this booking is number 1.
        QCOMPARE(books_->journalRows(), 1);
        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.number, 1);
        QCOMPARE(row.date, kBookingDate);
        QCOMPARE(row.description, QString("Verjaardag penningmeester"));
        QCOMPARE(row.from, from);
        QCOMPARE(row.to, to);
        QCOMPARE(row.amount, amount);
        // The from account always takes minus the amount and the to account plus the amount,
        // whatever the sign of the amount.
        QCOMPARE(books_->balance(from), -amount);
        QCOMPARE(books_->balance(to), amount);
        if (fromTotal != 0) {
            QCOMPARE(declar::balanceOf(data(), fromTotal), -amount);
        }
        if (toTotal != 0) {
            QCOMPARE(declar::balanceOf(data(), toTotal), amount);
        }
        // A successful booking raises the application's changed-data flag; the failing-booking
        // test checks that it stays down.
        QVERIFY(state().financialDataChanged);

        DbfTable& receivables = data().ontvangentabel;
        DbfTable& payables = data().betalentabel;
        // Only a booking to the open-item account adds a record, and only to the table that
        // matches the screen.
        QCOMPARE(receivables.recordCount(), openItem == OpenItems::Receivable ? 1 : 0);
        QCOMPARE(payables.recordCount(), openItem == OpenItems::Payable ? 1 : 0);
        if (openItem != OpenItems::None) {
            DbfTable& items = openItem == OpenItems::Receivable ? receivables : payables;
            items.first();
            QCOMPARE(items.asDate("Datum"), kBookingDate);
            QCOMPARE(items.asString("Omschrijving"), QString("Verjaardag penningmeester"));
            QCOMPARE(items.asFloat("Bedrag"), amount);
        }
    }

    void bookingRecomputesEveryGroupTotalItLists_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("staleMember");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("shownGroup"); // -1: the group is not in the list
        QTest::addColumn<QString>("shown");
        // 742 lies in group 740, which is group 4 of the income list; there the total shows
        // negated as "12.00".
        QTest::newRow("income group 740") << true << 742 << 740 << 4 << "12.00";
        // Group total 100 covers the banks, which the grouped list does not show, so only the
        // stored total is checked.
        QTest::newRow("income bank group") << true << 103 << 100 << -1 << "";
        // The expense list shows groups 400 to 460, so 490 (depreciation) is absent, and 450 is
        // group 5, shown with its sign as "-12.00".
        QTest::newRow("expense group 450") << false << 455 << 450 << 5 << "-12.00";
        QTest::newRow("expense depreciation") << false << 493 << 490 << -1 << "";
    }

    void bookingRecomputesEveryGroupTotalItLists() {
        QFETCH(bool, income);
        QFETCH(int, staleMember);
        QFETCH(int, total);
        QFETCH(int, shownGroup);
        QFETCH(QString, shown);
        // The booking below touches neither this account nor its group (it uses entry 0 and cash
        // 2), so a correct total here shows that booking recomputes every group total, not just
        // the ones it touched.
        setBalance(staleMember, -12); // its group total is now out of date
        IncomeExpenseScreen& screen = openScreen(income);
        fillIn(screen, "Zaalhuur", "5", 0, kCash2);
        user::press(screen.bookButton());
        QCOMPARE(declar::balanceOf(data(), total), -12.0);
        if (shownGroup >= 0) {
            QCOMPARE(screen.accountList()->groupTotal(shownGroup)->text(), shown);
        }
    }

    void aBookingThatCannotCompleteChangesNothing_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("missingTotal");
        QTest::addColumn<int>("entry");
        // Income entry 36 is 761, whose own total 760 is deleted. On the expense row, entry 0 is
        // 401, while the missing 490 is unrelated, so any missing total stops the booking.
        QTest::newRow("income total 760") << true << 760 << 36;
        QTest::newRow("expense total 490") << false << 490 << 0;
    }

    void aBookingThatCannotCompleteChangesNothing() {
        QFETCH(bool, income);
        QFETCH(int, missingTotal);
        QFETCH(int, entry);
        QVERIFY(data().rekeningtabel.findKey(missingTotal));
        data().rekeningtabel.deleteRecord();
        IncomeExpenseScreen& screen = openScreen(income);
        fillIn(screen, "Kerstpakket", "75", entry, kOpenItem);
        QTRY_VERIFY(screen.bookButton()->isEnabled());
        QString message;
        // Arranged before the click because the message appears during it; afterwards `message` is
        // checked for the missing total's number.
        user::whenAsked(message);
        user::click(screen.bookButton());
        QVERIFY(message.contains(QString::number(missingTotal)));
        QCOMPARE(data().journaaltabel.recordCount(), 0);
        // The chosen account's balance is unchanged, so nothing was half-booked.
        QCOMPARE(declar::balanceOf(data(), *screen.accountList()->accountOf(entry)), 0.0);
        QCOMPARE(data().ontvangentabel.recordCount() + data().betalentabel.recordCount(), 0);
        QVERIFY(!state().financialDataChanged);
        // The typed amount and description survive, so the user can try again once the total
        // exists.
        QCOMPARE(screen.amountField()->value(), std::optional<double>(75)); // kept to try again
        QCOMPARE(screen.descriptionField()->text(), QString("Kerstpakket"));
    }

    void afterBookingTheScreenIsReadyForTheNext_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("shownBalance"); // of the account after both bookings
        // Income entry 8 is 713, which gets -25 and then -10, shown negated as "35.00". Expense
        // entry 20 is group 3, place 2, so 401 + 30 + 2 = 433, which gets +25 and +10.
        QTest::newRow("income") << true << 8 << 713 << "35.00";
        QTest::newRow("expense") << false << 20 << 433 << "35.00";
    }

    void afterBookingTheScreenIsReadyForTheNext() {
        QFETCH(bool, income);
        QFETCH(int, entry);
        QFETCH(int, account);
        QFETCH(QString, shownBalance);
        IncomeExpenseScreen& screen = openScreen(income);
        fillIn(screen, "Loterij", "25", entry, kCash2);
        user::press(screen.bookButton());
        // With description and amount cleared, a second press must add no journal row.
        user::click(screen.bookButton()); // a second press books nothing
        QCOMPARE(data().journaaltabel.recordCount(), 1);

        QVERIFY(screen.descriptionField()->text().isEmpty());
        QVERIFY(screen.amountField()->text().isEmpty());
        // The account choice is kept for the next booking, while the financial choice, description
        // and amount are cleared.
        QCOMPARE(screen.accountList()->selectedAccount(), std::optional<int>(account));
        QVERIFY(screen.accountList()->isMarked(entry));
        QVERIFY(!screen.financialChoice()->selectedIndex());
        QVERIFY(screen.popup()->isVisible());
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("1"));
        QCOMPARE(screen.dateField()->date(), kBookingDate);
        QCOMPARE(screen.focusWidget(), screen.dateField());
        // Off because the amount and the financial account are now empty.
        QTRY_VERIFY(!screen.bookButton()->isEnabled());

        // The next booking needs only an amount and a financial account.
        user::retype(screen.amountField(), "10");
        clickFinancial(screen, kBank1);
        user::press(screen.bookButton());
        QCOMPARE(data().journaaltabel.recordCount(), 2);
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("2"));
        QCOMPARE(books_->lastJournalRow().date, kBookingDate);
        QCOMPARE(screen.accountList()->balance(entry)->text(), shownBalance);
        // Only the first booking used cash 2, so it still shows 25, with the sign depending on the
        // screen.
        QCOMPARE(screen.financialChoice()->balance(kCash2)->text(),
                 QString(income ? "25.00" : "-25.00"));
    }

    void openingShowsTheLastJournalNumber_data() {
        QTest::addColumn<int>("bookings");
        QTest::newRow("empty journal") << 0;
        QTest::newRow("three bookings") << 3;
    }

    void openingShowsTheLastJournalNumber() {
        QFETCH(int, bookings);
        for (int i = 0; i < bookings; ++i) {
            // Books directly through declar, without the screen, so the label is read fresh when
            // the screen opens; with 0 bookings it shows "0".
            declar::book(data(), 701, 101, "Contributie", kBookingDate, 10);
        }
        IncomeExpenseScreen& screen = openScreen(true);
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString::number(bookings));
    }

    void balancesShowInTheirColours_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("account");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("income with a positive saldo") << true << 702 << 25.0 << "-25.00" << kRed;
        QTest::newRow("ordinary income") << true << 751 << -1234.5 << "1,234.50" << kGrey;
        QTest::newRow("income: bank overdrawn") << true << 101 << -10.0 << "-10.00" << kRed;
        QTest::newRow("income: open receivables") << true << 211 << 60.0 << "60.00" << kGrey;
        QTest::newRow("ordinary expense") << false << 402 << 80.0 << "80.00" << kGrey;
        QTest::newRow("expense credited") << false << 462 << -5.0 << "-5.00" << kRed;
        QTest::newRow("expense: open payables") << false << 201 << -50.0 << "-50.00" << kRed;
    }

    void balancesShowInTheirColours() {
        QFETCH(bool, income);
        QFETCH(int, account);
        QFETCH(double, balance);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        setBalance(account, balance);
        // setBalance leaves the totals stale, so they are recomputed here; the changed account is
        // then the only member with a balance, and its group total equals its own figure.
        declar::computeAllGroupTotals(data());
        IncomeExpenseScreen& screen = openScreen(income);
        // The banks and the open-item accounts (101, 211, 201) are not list entries, so entryOf
        // returns -1 and the figure is looked up in the financial choice instead.
        const int entry = entryOf(screen, account);
        if (entry >= 0) {
            const BalanceLabel* figure = screen.accountList()->balance(entry);
            QCOMPARE(figure->text(), shown);
            QCOMPARE(user::textColour(figure), colour);
            // Six entries per group, so the group index is entry / 6.
            const BalanceLabel* total = screen.accountList()->groupTotal(entry / 6);
            QCOMPARE(total->text(), shown); // the only member with a balance
            QCOMPARE(user::textColour(total), colour);
            return;
        }
        const std::vector<int>& accounts = screen.financialChoice()->accounts();
        // The position of the account in the financial choice, used as the item index.
        const auto item = std::find(accounts.begin(), accounts.end(), account) - accounts.begin();
        const BalanceLabel* figure = screen.financialChoice()->balance(int(item));
        QCOMPARE(figure->text(), shown);
        QCOMPARE(user::textColour(figure), colour);
    }

    void entriesCarryTheAccountNames() {
        QVERIFY(data().rekeningtabel.findKey(722));
        data().rekeningtabel.edit();
        data().rekeningtabel.setString("Naam", "Verhuur kantine");
        data().rekeningtabel.post();
        IncomeExpenseScreen& screen = openScreen(true);
        // Entry 13 on the income screen holds account 722, as the group layout above gives.
        QCOMPARE(screen.accountList()->entryText(13), QString("Verhuur kantine"));
        QCOMPARE(screen.financialChoice()->item(kBank1)->text(), QString("Bank 1"));
    }

    void mainScreenOpensTheScreenAndCloseReturns_data() {
        QTest::addColumn<TForm1::Function>("function");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sibling"); // caption of the shortcut to the other screen
        QTest::addColumn<QString>("siblingCaption");
        QTest::newRow("income") << TForm1::Function::Inkomsten << "Verwerken inkomsten"
                                << "Uitgaven"
                                << "Verwerken uitgaven";
        QTest::newRow("expense") << TForm1::Function::Uitgaven << "Verwerken uitgaven"
                                 << "Inkomsten"
                                 << "Verwerken inkomsten";
    }

    void mainScreenOpensTheScreenAndCloseReturns() {
        QFETCH(TForm1::Function, function);
        QFETCH(QString, caption);
        QFETCH(QString, sibling);
        QFETCH(QString, siblingCaption);
        // A whole program with its main screen. Opening a function hides the main screen, a
        // shortcut swaps one booking screen for the other, and the close button brings the main
        // screen back.
        MainScreenTestbed program;
        TForm1& mainScreen = program.mainScreen();
        user::click(mainScreen.button(function));
        QWidget* screen = MainScreenTestbed::visibleWindow(caption);
        QVERIFY(screen);
        QVERIFY(!mainScreen.isVisible());

        QAbstractButton* shortcut = MainScreenTestbed::shortcut(*screen, sibling);
        QVERIFY(shortcut);
        user::click(shortcut);
        QWidget* other = MainScreenTestbed::visibleWindow(siblingCaption);
        QVERIFY(other);
        QVERIFY(!screen->isVisible());
        QVERIFY(!mainScreen.isVisible());

        // The close button is found by its object name, since both screens carry one.
        user::click(other->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(!other->isVisible());
        QVERIFY(mainScreen.isVisible());
    }
};

KIWO_QTEST(IncomeExpenseTest)
#include "incomeexpense_test.moc"

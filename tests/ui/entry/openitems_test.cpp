/*
 * Drives the receivables screen (TForm11) and the payables screen (TForm10), both OpenItemScreen,
 * as a user settles open items. It checks journal rows, balances, the remaining open amounts, the
 * grid, the filter panel, keyboard navigation, and the confirmation asked before the open-item
 * account is booked against itself. The helpers map a Side to its open-item account (211 or 201)
 * and table, record open items through declar::bookWithOpenItem, and read the remaining amounts
 * back as two-decimal strings. openScreen records two items, 100.00 and 250.00, before showing the
 * screen, so every test starts with two journal rows and the next booking is number 3. A second
 * class opens both screens from the main screen and switches between them by shortcut.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/settings/appstate.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/entry/Tebetalen.h"
#include "ui/entry/Teontvangen.h"
#include "ui/entry/accountchoice.h"
#include "ui/shell/main.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/balancelabel.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"
#include "ui/widgets/verwerkt.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Chooses the screen, open-item table and open-item account that a test works on.
enum class Side { Receivables, Payables };

// Items are recorded on kItemDate and settled on kBookingDate, so a journal row's date shows which
// step made it; the grid shows kItemDate as 01-02-2026.
const QDate kItemDate(2026, 2, 1);
const QDate kBookingDate(2026, 3, 15);

// The open-item account and the table of a side.
int openItemAccount(Side side) {
    return side == Side::Receivables ? 211 : 201;
}

// Receivables live in ontvangentabel and payables in betalentabel.
DbfTable& openItems(TDataModule1& data, Side side) {
    return side == Side::Receivables ? data.ontvangentabel : data.betalentabel;
}

// An open item as the income or expense screen records it, with its booking.
void recordOpenItem(TDataModule1& data, Side side, const QString& description, double amount) {
    // A receivable books from 701 to 211 and a payable from 201 to 401. Each call adds one journal
    // row and appends the item to the side's table, so the open-item account moves in opposite
    // directions for the two sides.
    if (side == Side::Receivables) {
        declar::bookWithOpenItem(data, 701, 211, description, kItemDate, amount,
                                 declar::OpenItemAction::AppendReceivable);
    } else {
        declar::bookWithOpenItem(data, 201, 401, description, kItemDate, amount,
                                 declar::OpenItemAction::AppendPayable);
    }
}

// The bank and cash accounts of the radio items 0 to 10.
int accountOfItem(int item, Side side) {
    // Items 0 to 10 are fixed bank and cash accounts. Item 11 is the side's own open-item account,
    // so choosing it books that account against itself.
    const int accounts[] = {101, 102, 103, 104, 105, 111, 112, 113, 114, 115, 901};
    return item < 11 ? accounts[item] : openItemAccount(side);
}

// Walks the whole table from first to eof, so the amounts come in table order, for example
// {"60.00", "250.00"} after 40 of the 100.00 item is paid. This moves the table's current record,
// so checks that depend on the current record must run before it.
QStringList openAmounts(DbfTable& table) {
    QStringList amounts;
    for (table.first(); !table.eof(); table.next()) {
        amounts << QString::number(table.asFloat("Bedrag"), 'f', 2);
    }
    return amounts;
}

// Answers the next "Bevestiging" box once it is up, noting what it asked.
struct QuestionAnswer {
    QString title;
    QString text;
    QString defaultButton;
    // Stays false when no box appears, which the tests check before reading the other fields.
    bool asked = false;
};

// Must be called before the press that raises the box. The handler records the title, the text and
// the default button's caption (empty if there is none), then clicks Yes or No. seen is captured
// by reference, so it must outlive the box; a local of the calling test does.
void answerNextQuestion(bool yes, QuestionAnswer& seen) {
    user::whenAsked([yes, &seen](QMessageBox* box) {
        seen.asked = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
}

} // namespace

// The receivables and payables screens, driven as a user settles open items.
class OpenItemsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenTestbed<OpenItemScreen>> books_;

    TDataModule1& data() { return books_->data(); }
    AppState& state() { return books_->state(); }

    // A shown screen over two open items: 100.00 and 250.00.
    OpenItemScreen& openScreen(Side side) {
        recordOpenItem(data(), side, "Zaalhuur maart", 100);
        recordOpenItem(data(), side, "Drukwerk gemeente", 250);
        return side == Side::Receivables ? books_->open<TForm11>() : books_->open<TForm10>();
    }

    // Clicks the description column of the given row, which takes the item over into the
    // description and amount fields.
    static void clickRow(OpenItemScreen& screen, int row) {
        user::clickCell(screen.grid(), screen.model()->index(row, 1));
    }

    static void clickRadio(OpenItemScreen& screen, int item) {
        user::click(screen.accountChoice()->item(item));
    }

    // Reads the ledger through declar rather than the testbed, the same source the checkLedger
    // call uses.
    double balance(int account) { return declar::balanceOf(data(), account); }

private slots:
    void init() { books_ = std::make_unique<ScreenTestbed<OpenItemScreen>>(); }

    void cleanup() { books_.reset(); }

    // step5 is the instruction line that differs between the two sides; the other instruction
    // lines are the same on both.
    void showsTheOpenItemsAndTheAccounts_data() {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("step5");
        QTest::newRow("receivables") << Side::Receivables << "Verwerken van nog te ontvangen"
                                     << "5. Klik op de rekening waar het op is binnengekomen";
        QTest::newRow("payables") << Side::Payables << "Verwerken van nog te betalen rekeningen"
                                  << "5. Klik op de rekening waar het vanaf is gegaan";
    }

    void showsTheOpenItemsAndTheAccounts() {
        QFETCH(Side, side);
        QFETCH(QString, caption);
        QFETCH(QString, step5);
        OpenItemScreen& screen = openScreen(side);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.windowTitle(), caption);
        QCOMPARE(screen.findChild<QLabel*>("Titel")->text(), state().mainTitle);
        QStringList labels;
        for (QLabel* label : screen.findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY(labels.contains(step5));
        QVERIFY(labels.contains("1. Selecteer de juiste openstaande post"));
        QVERIFY(labels.contains("FILTER OPENSTAANDE POSTEN"));

        QCOMPARE(screen.model()->rowCount(), 2);
        // Column 0 shows kItemDate as day-month-year, column 1 the description and column 2 the
        // amount with two decimals; row 1 is the second item recorded.
        QCOMPARE(screen.model()->text(0, 0), QString("01-02-2026"));
        QCOMPARE(screen.model()->text(1, 1), QString("Drukwerk gemeente"));
        QCOMPARE(screen.model()->text(1, 2), QString("250.00"));
        QVERIFY(screen.filterPanel()->filterActive());
        QCOMPARE(screen.filterPanel()->compareType("Omschrijving"), TDBFilterPanel::ctInternal);

        AccountChoice* choice = screen.accountChoice();
        // Item 0 is preselected. Items 10 and 11 take their captions from rekeningtabel, for
        // account 901 and the side's open-item account; the latter name also appears in its own
        // label.
        QCOMPARE(choice->selectedIndex(), std::optional<int>(0));
        QVERIFY(data().rekeningtabel.findKey(901));
        QCOMPARE(choice->item(10)->text(), data().rekeningtabel.asString("Naam"));
        QVERIFY(data().rekeningtabel.findKey(openItemAccount(side)));
        const QString openItemName = data().rekeningtabel.asString("Naam");
        QCOMPARE(choice->item(11)->text(), openItemName);
        QCOMPARE(screen.openItemAccountName()->text(), openItemName);
        const double open = balance(openItemAccount(side));
        // The two items put 100 + 250 = 350 on the open-item account with a sign that depends on
        // the side. Only the absolute value is fixed, and the label text must follow the sign.
        QCOMPARE(qAbs(open), 350.0);
        QCOMPARE(screen.openItemAccountBalance()->text(), open < 0 ? "-350.00" : "350.00");
        QCOMPARE(choice->balance(11)->text(), screen.openItemAccountBalance()->text());
        // The two bookings made by recordOpenItem make 2 the last journal number.
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("2"));
    }

    // An empty typedAmount or typedDescription keeps what clicking the row filled in. stillOpen
    // lists the table's remaining amounts: part payment leaves 100 - 40 = 60.00 on the same item,
    // overpayment leaves 100 - 120 = -20.00, and a fully paid item disappears.
    void bookingSettlesTheSelectedItem_data() {
        QTest::addColumn<Side>("side");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("typedAmount"); // empty: the item's own amount stays
        QTest::addColumn<QString>("typedDescription");
        QTest::addColumn<double>("booked");
        QTest::addColumn<QStringList>("stillOpen");
        const QString keep;
        QTest::newRow("receivable in full")
            << Side::Receivables << 0 << keep << keep << 100.0 << QStringList{"250.00"};
        QTest::newRow("receivable partly")
            << Side::Receivables << 0 << "40"
            << "Eerste termijn" << 40.0 << QStringList{"60.00", "250.00"};
        QTest::newRow("receivable over")
            << Side::Receivables << 0 << "120" << keep << 120.0 << QStringList{"-20.00", "250.00"};
        // 100.004 leaves 0.004 open, which is under a cent, so the item is removed, while the
        // journal row keeps 100.004.
        QTest::newRow("receivable within a cent")
            << Side::Receivables << 0 << "100.004" << keep << 100.004 << QStringList{"250.00"};
        QTest::newRow("receivable in cash")
            << Side::Receivables << 6 << keep << keep << 100.0 << QStringList{"250.00"};
        QTest::newRow("payable from bank 3")
            << Side::Payables << 2 << keep << keep << 100.0 << QStringList{"250.00"};
        QTest::newRow("payable partly")
            << Side::Payables << 0 << "30" << keep << 30.0 << QStringList{"70.00", "250.00"};
        QTest::newRow("payable stortingverschillen")
            << Side::Payables << 10 << keep << keep << 100.0 << QStringList{"250.00"};
    }

    void bookingSettlesTheSelectedItem() {
        QFETCH(Side, side);
        QFETCH(int, item);
        QFETCH(QString, typedAmount);
        QFETCH(QString, typedDescription);
        QFETCH(double, booked);
        QFETCH(QStringList, stillOpen);
        OpenItemScreen& screen = openScreen(side);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Item numbers above 10 resolve to the side's open-item account.
        const int account = accountOfItem(item, side);
        const double accountBefore = balance(account);
        const double openBefore = balance(openItemAccount(side));

        clickRow(screen, 0);
        QCOMPARE(screen.descriptionField()->text(), QString("Zaalhuur maart"));
        QCOMPARE(*screen.amountField()->value(), 100.0);
        if (!typedAmount.isEmpty()) {
            user::retype(screen.amountField(), typedAmount);
        }
        if (!typedDescription.isEmpty()) {
            user::retype(screen.descriptionField(), typedDescription);
        }
        const QString description =
            typedDescription.isEmpty() ? QString("Zaalhuur maart") : typedDescription;
        // Set directly rather than typed, so the booking date is fixed however the date edit
        // parses keys.
        screen.dateField()->setDate(kBookingDate);
        clickRadio(screen, item);
        user::press(screen.bookButton());

        // The grid shows the table as it is now, with the selection on its current row.
        QCOMPARE(screen.model()->rowCount(), stillOpen.size());
        // The grid's current row follows the table's current record; recNo counts from 1, the grid
        // from 0.
        QCOMPARE(screen.grid()->currentIndex().row(), openItems(data(), side).recNo() - 1);

        const bool receivable = side == Side::Receivables;
        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.number, 3);
        QCOMPARE(row.date, kBookingDate);
        QCOMPARE(row.description, description);
        // Receivables flow from the open-item account to the chosen account and payables the other
        // way. For example, a receivable paid into item 6 books 211 to 112, raising 112 by 100 and
        // lowering 211 by 100.
        QCOMPARE(row.from, receivable ? openItemAccount(side) : account);
        QCOMPARE(row.to, receivable ? account : openItemAccount(side));
        QCOMPARE(row.amount, booked);
        QCOMPARE(balance(account), accountBefore + (receivable ? booked : -booked));
        QCOMPARE(balance(openItemAccount(side)), openBefore + (receivable ? -booked : booked));
        QCOMPARE(openAmounts(openItems(data(), side)), stillOpen);
        // Group accounts 100 and 110 must equal the sums of their members after every booking.
        QCOMPARE(balance(100),
                 balance(101) + balance(102) + balance(103) + balance(104) + balance(105));
        QCOMPARE(balance(110),
                 balance(111) + balance(112) + balance(113) + balance(114) + balance(115));
        QVERIFY(declar::checkLedger(data()).balanced);
        QVERIFY(state().financialDataChanged);

        // What the screen shows afterwards.
        QCOMPARE(screen.descriptionField()->text(), QString());
        QCOMPARE(screen.amountField()->text(), QString());
        // The date stays for the next booking, while the description and amount are cleared.
        QCOMPARE(screen.dateField()->date(), kBookingDate);
        QCOMPARE(screen.accountChoice()->selectedIndex(), std::optional<int>(item));
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("3"));
        QCOMPARE(screen.accountChoice()->balance(item)->text(),
                 state().numberFormat.amount(balance(account)));
        QCOMPARE(screen.openItemAccountBalance()->text(),
                 state().numberFormat.amount(balance(openItemAccount(side))));
        QVERIFY(screen.popup()->isVisible());
        QTRY_VERIFY(!screen.bookButton()->isEnabled()); // no amount any more
    }

    // Clicking row 1 settles 50 of the 250.00 item, leaving 200.00 in place while the 100.00 item
    // is untouched, and the grid stays on row 1.
    void clickedRowIsTheOneSettled() {
        OpenItemScreen& screen = openScreen(Side::Receivables);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        clickRow(screen, 1);
        QCOMPARE(screen.descriptionField()->text(), QString("Drukwerk gemeente"));
        QCOMPARE(*screen.amountField()->value(), 250.0);
        user::retype(screen.amountField(), "50");
        user::press(screen.bookButton());

        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.description, QString("Drukwerk gemeente"));
        QCOMPARE(row.amount, 50.0);
        QCOMPARE(openAmounts(data().ontvangentabel), (QStringList{"100.00", "200.00"}));
        QCOMPARE(screen.model()->text(1, 2), QString("200.00"));
        QCOMPARE(screen.grid()->currentIndex().row(), 1);
    }

    void aWholeBookingWithTheKeyboardAlone_data() {
        QTest::addColumn<Side>("side");
        QTest::addColumn<int>("row");         // Down keys from the grid's first row
        QTest::addColumn<int>("radioDowns");  // from Bank 1, chosen when the screen opens
        QTest::addColumn<QString>("settled"); // the item's description
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("stillOpen");
        QTest::newRow("receivable into bank 1")
            << Side::Receivables << 0 << 0 << "Zaalhuur maart" << 100.0 << "250.00";
        QTest::newRow("payable from kas 2")
            << Side::Payables << 1 << 6 << "Drukwerk gemeente" << 250.0 << "100.00";
    }

    // Focus starts on the date field. Ctrl+Home puts the grid on its first row, Down keys choose
    // the item and Return takes it over. Tab then lands on the preselected radio item 0, each Down
    // key moves the choice one item on, and a second Tab reaches the booking button, where Return
    // books.
    void aWholeBookingWithTheKeyboardAlone() {
        QFETCH(Side, side);
        QFETCH(int, row);
        QFETCH(int, radioDowns);
        QFETCH(QString, settled);
        QFETCH(double, amount);
        QFETCH(QString, stillOpen);
        OpenItemScreen& screen = openScreen(side);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(user::focused(), screen.dateField());
        // Typed digits fill the date edit's sections in order, giving kBookingDate.
        user::typeHere("15032026");
        QVERIFY(user::tabTo(screen.grid()));
        user::key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i) {
            user::key(Qt::Key_Down);
        }
        user::key(Qt::Key_Return); // takes the item over, as a click does
        QCOMPARE(screen.descriptionField()->text(), settled);
        QCOMPARE(screen.amountField()->value(), std::optional<double>(amount));
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.accountChoice()->item(0));
        for (int i = 0; i < radioDowns; ++i) {
            user::key(Qt::Key_Down);
        }
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.bookButton());
        user::key(Qt::Key_Return);

        // After radioDowns Down keys from item 0, the chosen item has index radioDowns, so row 1
        // with 6 downs pays the 250.00 item from account 112.
        const int account = accountOfItem(radioDowns, side);
        const bool receivable = side == Side::Receivables;
        const BookingTestbed::JournalRow booked = books_->lastJournalRow();
        QCOMPARE(booked.date, kBookingDate);
        QCOMPARE(booked.description, settled);
        QCOMPARE(booked.from, receivable ? openItemAccount(side) : account);
        QCOMPARE(booked.to, receivable ? account : openItemAccount(side));
        QCOMPARE(booked.amount, amount);
        QCOMPARE(openAmounts(openItems(data(), side)), QStringList{stillOpen});
    }

    // Backtab goes round the screen the other way; both directions must pass the grid.
    void tabbingRoundTheScreenChangesNothing_data() {
        QTest::addColumn<Side>("side");
        QTest::addColumn<int>("tab");
        QTest::newRow("receivables, Tab") << Side::Receivables << int(Qt::Key_Tab);
        QTest::newRow("payables, Tab") << Side::Payables << int(Qt::Key_Tab);
        QTest::newRow("payables, Shift+Tab") << Side::Payables << int(Qt::Key_Backtab);
    }

    // After row 1 is clicked, the amount and description are changed by hand, then focus goes once
    // round the whole screen. Passing through the grid must not take the item over again, so the
    // typed 99, the typed description and row 1 all stay.
    void tabbingRoundTheScreenChangesNothing() {
        QFETCH(Side, side);
        QFETCH(int, tab);
        OpenItemScreen& screen = openScreen(side);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        clickRow(screen, 1);
        QTest::mouseClick(screen.amountField(), Qt::LeftButton);
        user::retype(screen.amountField(), "99");
        QTest::mouseClick(screen.descriptionField(), Qt::LeftButton);
        user::retype(screen.descriptionField(), "Eerste termijn");
        QCOMPARE(user::focused(), screen.descriptionField());

        // Round the whole screen, through the grid, back to the description.
        user::key(Qt::Key(tab));
        QVERIFY(user::tabTo(screen.grid(), Qt::Key(tab)));
        QVERIFY(user::tabTo(screen.descriptionField(), Qt::Key(tab)));
        QCOMPARE(screen.descriptionField()->text(), QString("Eerste termijn"));
        QCOMPARE(screen.amountField()->value(), std::optional<double>(99));
        QCOMPARE(screen.grid()->currentIndex().row(), 1);
    }

    // Each side asks its own question text; every row expects the default button to be Nee.
    void bookingTheOpenItemAccountAgainstItselfAsksFirst_data() {
        QTest::addColumn<Side>("side");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        const QString receivables = "U boekt te ontvangen t.o.v. te ontvangen, is dit correct?";
        const QString payables = "U boekt te betalen t.o.v. te betalen, is dit correct?";
        QTest::newRow("receivables, no") << Side::Receivables << false << receivables;
        QTest::newRow("receivables, yes") << Side::Receivables << true << receivables;
        QTest::newRow("payables, no") << Side::Payables << false << payables;
        QTest::newRow("payables, yes") << Side::Payables << true << payables;
    }

    // Radio 11 is the open-item account itself, so the screen asks before booking. Yes books 100
    // from and to that account and settles the item; No books nothing, keeps the filled-in fields
    // and leaves financialDataChanged unset.
    void bookingTheOpenItemAccountAgainstItselfAsksFirst() {
        QFETCH(Side, side);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        OpenItemScreen& screen = openScreen(side);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const int account = openItemAccount(side);
        const double before = balance(account);
        clickRow(screen, 0);
        clickRadio(screen, 11);
        QuestionAnswer seen;
        // Registered before the press, because the box is raised during it.
        answerNextQuestion(yes, seen);
        user::press(screen.bookButton());

        QVERIFY(seen.asked);
        QCOMPARE(seen.title, QString("Bevestiging"));
        QCOMPARE(seen.text, question);
        QCOMPARE(seen.defaultButton, QString("Nee"));
        // Holds in both cases: booking an account against itself moves its balance by +100 and
        // -100.
        QCOMPARE(balance(account), before);
        QVERIFY(declar::checkLedger(data()).balanced);
        if (yes) {
            const BookingTestbed::JournalRow row = books_->lastJournalRow();
            QCOMPARE(row.number, 3);
            QCOMPARE(row.from, account);
            QCOMPARE(row.to, account);
            QCOMPARE(row.amount, 100.0);
            QCOMPARE(openAmounts(openItems(data(), side)), QStringList{"250.00"});
            QCOMPARE(screen.amountField()->text(), QString());
        } else {
            // Only the two rows written by recordOpenItem.
            QCOMPARE(data().journaaltabel.recordCount(), 2);
            QCOMPARE(openAmounts(openItems(data(), side)), (QStringList{"100.00", "250.00"}));
            QCOMPARE(screen.descriptionField()->text(), QString("Zaalhuur maart"));
            QCOMPARE(*screen.amountField()->value(), 100.0);
            QVERIFY(!state().financialDataChanged);
        }
    }

    // The button needs a non-zero amount that the field accepts and at least one visible row.
    // Negative amounts are accepted but "12,5" is not. GEMEENTE matches Drukwerk gemeente whatever
    // the letter case; zzz matches nothing.
    void bookingNeedsAnAmountAndAVisibleItem_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("amount and item") << "75"
                                         << "" << true;
        QTest::newRow("negative amount") << "-10"
                                         << "" << true;
        QTest::newRow("zero") << "0"
                              << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("not an amount") << "12,5"
                                       << "" << false;
        QTest::newRow("filter hides every item") << "75"
                                                 << "zzz" << false;
        QTest::newRow("filter finds part of a description") << "75"
                                                            << "GEMEENTE" << true;
    }

    void bookingNeedsAnAmountAndAVisibleItem() {
        QFETCH(QString, amount);
        QFETCH(QString, filter);
        QFETCH(bool, enabled);
        OpenItemScreen& screen = openScreen(Side::Receivables);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        clickRow(screen, 0);
        // Clicking row 0 fills in 100, which enables the button before the row's own input is
        // applied.
        QTRY_VERIFY(screen.bookButton()->isEnabled());

        user::retype(screen.amountField(), amount);
        QTest::keyClicks(screen.filterPanel()->editFor("Omschrijving"), filter);
        QTRY_COMPARE(screen.bookButton()->isEnabled(), enabled);
        // The click happens whether or not the button is enabled; only an enabled one may book.
        user::click(screen.bookButton());

        QCOMPARE(data().journaaltabel.recordCount(), enabled ? 3 : 2);
        if (!filter.isEmpty()) {
            // Without a click the item the table stands on, the first one shown, is settled.
            QCOMPARE(screen.model()->rowCount(), enabled ? 1 : 0);
            // GEMEENTE leaves only the 250.00 item shown, and 75 of it is settled: 250 - 75 =
            // 175.00. The table is still filtered, so openAmounts sees that item alone.
            QVERIFY(!enabled || openAmounts(data().ontvangentabel) == QStringList{"175.00"});
        }
    }

    // While the filter is set it acts on the table itself, as recordCount drops to 1. Closing must
    // clear the panel and the table filter, so both items are counted again.
    void closingClearsTheFilterAndLeavesTheTableWhole() {
        OpenItemScreen& screen = openScreen(Side::Payables);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClicks(screen.filterPanel()->editFor("Omschrijving"), "zaal");
        QCOMPARE(data().betalentabel.recordCount(), 1);
        screen.close();
        QVERIFY(!screen.filterPanel()->filterActive());
        QVERIFY(!data().betalentabel.filtered());
        QCOMPARE(screen.filterPanel()->editFor("Omschrijving")->text(), QString());
        QCOMPARE(data().betalentabel.recordCount(), 2);
    }

    // Hiding lifts the table filter but keeps the panel text; showing again reapplies it, so both
    // the table and the grid are back to one row.
    void hiddenByAShortcutTheFilterWaitsForTheReturn() {
        OpenItemScreen& screen = openScreen(Side::Receivables);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClicks(screen.filterPanel()->editFor("Omschrijving"), "zaal");
        screen.hide(); // what a shortcut button does after showing the sibling
        QVERIFY(!data().ontvangentabel.filtered());
        QCOMPARE(data().ontvangentabel.recordCount(), 2);
        screen.show();
        QCOMPARE(screen.filterPanel()->editFor("Omschrijving")->text(), QString("zaal"));
        QCOMPARE(data().ontvangentabel.recordCount(), 1);
        QCOMPARE(screen.model()->rowCount(), 1);
    }
};

KIWO_QTEST(OpenItemsTest)

// The two screens as the main screen opens them.
class OpenItemsFromMainScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

private slots:
    void init() { program_ = std::make_unique<MainScreenTestbed>(); }

    void cleanup() { program_.reset(); }

    // shortcuts lists the shortcut captions in screen order; each list names the other open-item
    // screen but never the screen it is on.
    void mainScreenButtonOpensTheScreenAndClosingReturns_data() {
        QTest::addColumn<TForm1::Function>("function");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Side>("side");
        QTest::addColumn<QStringList>("shortcuts");
        QTest::newRow("te ontvangen")
            << TForm1::Function::VerwerkenTeOntvangen << "Verwerken van nog te ontvangen"
            << Side::Receivables
            << QStringList{"Inkomsten", "Uitgaven", "Te betalen", "Kruisposten"};
        QTest::newRow("te betalen")
            << TForm1::Function::VerwerkenTeBetalen << "Verwerken van nog te betalen rekeningen"
            << Side::Payables
            << QStringList{"Uitgaven", "Inkomsten", "Te ontvangen", "Kruisposten"};
    }

    // One item is recorded first so the grid shows one row. Typing in the filter panel filters the
    // side's table, and closing through SluitVenster must clear both the table filter and the
    // panel text.
    void mainScreenButtonOpensTheScreenAndClosingReturns() {
        QFETCH(TForm1::Function, function);
        QFETCH(QString, caption);
        QFETCH(Side, side);
        QFETCH(QStringList, shortcuts);
        recordOpenItem(program_->data(), side, "Contributie Jansen", 30);
        user::click(program_->mainScreen().button(function));
        auto* screen = qobject_cast<OpenItemScreen*>(MainScreenTestbed::visibleWindow(caption));
        QVERIFY(screen);
        QVERIFY(!program_->mainScreen().isVisible());
        QCOMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(MainScreenTestbed::shortcutCaptions(*screen), shortcuts);
        QTest::keyClicks(screen->filterPanel()->editFor("Omschrijving"), "jan");
        QVERIFY(openItems(program_->data(), side).filtered());

        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
        QVERIFY(!screen->isVisible());
        QVERIFY(!openItems(program_->data(), side).filtered());
        QCOMPARE(screen->filterPanel()->editFor("Omschrijving")->text(), QString());
    }

    void shortcutOpensTheTwinScreen_data() {
        QTest::addColumn<TForm1::Function>("function");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("twin");
        QTest::newRow("to payables")
            << TForm1::Function::VerwerkenTeOntvangen << "Verwerken van nog te ontvangen"
            << "Te betalen"
            << "Verwerken van nog te betalen rekeningen";
        QTest::newRow("to receivables")
            << TForm1::Function::VerwerkenTeBetalen << "Verwerken van nog te betalen rekeningen"
            << "Te ontvangen"
            << "Verwerken van nog te ontvangen";
    }

    // Clicking the shortcut shows the other open-item screen and hides the current one, while the
    // main screen stays hidden.
    void shortcutOpensTheTwinScreen() {
        QFETCH(TForm1::Function, function);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, twin);
        user::click(program_->mainScreen().button(function));
        QWidget* screen = MainScreenTestbed::visibleWindow(caption);
        QVERIFY(screen);
        QAbstractButton* button = MainScreenTestbed::shortcut(*screen, shortcut);
        QVERIFY(button);
        user::click(button);
        QVERIFY(MainScreenTestbed::visibleWindow(twin));
        QVERIFY(!screen->isVisible());
        QVERIFY(!program_->mainScreen().isVisible());
    }
};

KIWO_QTEST(OpenItemsFromMainScreenTest)
#include "openitems_test.moc"

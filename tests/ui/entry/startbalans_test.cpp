/*
 * Drives the opening balance screen as a user would, then checks the journal rows, ledger
 * balances, open-item tables and on-screen figures that each booking leaves. Each test function,
 * and each data row, gets a fresh ScreenTestbed from init that cleanup drops again, so bookings
 * never carry over from one test to the next. The enter helper performs the five user steps on one
 * panel in a fixed order: date, description, amount, account, then book. The tests read the
 * results back through the test bed's journal and balance queries. A second class starts from the
 * main screen and checks that its button opens this screen and that closing the screen brings the
 * main screen back.
 */
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/entry/accountchoice.h"
#include "ui/entry/invoerstartbalans.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/balancelabel.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/verwerkt.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Every entry in these tests is dated on this day, and journal rows and open items are compared
// against it.
const QDate kOpeningDate(2026, 1, 1);

// These are the expected text colours of the balance labels. In the rows tested, a figure shown
// below zero is red and any other is grey; equity shows minus the amount, so a positive entry
// turns equity red.
const QColor kRed(255, 0, 0);
const QColor kGrey(170, 170, 170);

// Steps 1 to 5 of the instructions on one panel.
void enter(OpeningBalancePanel& panel, const QString& description, const QString& amount,
           int item) {
    // The description and amount are retyped rather than appended to, so the financial panel's
    // default "Beginbalans" is replaced. The book button is pressed last, after an account is
    // chosen.
    user::pickDate(panel.fields().date, kOpeningDate);
    user::retype(panel.fields().description, description);
    user::retype(panel.fields().amount, amount);
    user::click(panel.accountChoice()->item(item));
    user::press(panel.bookButton());
}

} // namespace

// The opening balance screen, driven as a user enters what the association already has.
class StartBalansTest : public QObject {
    Q_OBJECT

private:
    // This test bed is rebuilt by init and destroyed by cleanup for every test function and data
    // row.
    std::unique_ptr<ScreenTestbed<TForm5>> books_;

private slots:
    void init() { books_ = std::make_unique<ScreenTestbed<TForm5>>(); }

    void cleanup() { books_.reset(); }

    // The screen is built before it is shown, so the label's value can be compared on both sides
    // of show: "000000" before and "0" after.
    void showsBothPanelsFilledFromTheAccounts() {
        TForm5& screen = books_->build();
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("000000"));
        screen.show();
        QCOMPARE(screen.windowTitle(), QString("Invoer start balans"));
        OpeningBalancePanel* left = screen.financialPanel();
        OpeningBalancePanel* right = screen.openItemPanel();
        // The financial panel lists 19 accounts. Items 0, 5 and 10 are checked by name as the
        // first bank, cash and inventory accounts.
        QCOMPARE(left->accountChoice()->accounts().size(), size_t(19));
        QCOMPARE(left->accountChoice()->item(0)->text(), QString("Bank 1"));
        QCOMPARE(left->accountChoice()->item(5)->text(), QString("kas 1"));
        QCOMPARE(left->accountChoice()->item(10)->text(), QString("Inventaris 1"));
        QCOMPARE(right->accountChoice()->item(0)->text(), QString("Nog te betalen"));
        QCOMPARE(right->accountChoice()->item(1)->text(), QString("Nog te ontvangen"));
        QCOMPARE(left->equityName()->text(), QString("Eigen vermogen"));
        QVERIFY(right->equityName()->isReadOnly());
        // Only the financial panel starts with a description; the open-item panel's field starts
        // empty.
        QCOMPARE(left->fields().description->text(), QString("Beginbalans"));
        QCOMPARE(right->fields().description->text(), QString());
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("0"));
        // Neither book button is enabled before an amount and an account are given.
        QVERIFY(!left->bookButton()->isEnabled());
        QVERIFY(!right->bookButton()->isEnabled());
    }

    // A 1366 x 768 display leaves about 700 pixels under the title bar and the task bar: the
    // screen fits at the size every function screen opens at, with every control whole.
    void fitsALowDisplayWithEveryControlWhole() {
        TForm5& screen = books_->open();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The minimum size hint, not the actual size, is held to 700, so the layout itself must
        // fit. The failure message prints the height found.
        QVERIFY2(screen.minimumSizeHint().height() <= 700,
                 qPrintable(QString::number(screen.minimumSizeHint().height())));
        QCOMPARE(screen.size(), QSize(900, 683));
        // findChildren searches at every depth, so each visible control must lie wholly inside its
        // own parent's rectangle. The message names the class and object name of the control that
        // does not.
        for (const QWidget* control : screen.findChildren<QWidget*>()) {
            if (control->isVisible()) {
                QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                         qPrintable(control->metaObject()->className() + QStringLiteral(" ") +
                                    control->objectName()));
            }
        }
    }

    // Each row gives an item in the financial panel's list, the account it books to, a second
    // account whose balance must rise by the same amount, the text typed and the amount that text
    // must give. For example, "2,500.00" with a thousands comma must give 2500.0, and "-150.00"
    // books a negative amount to account 101.
    void moneyAndAssetsAreBookedAgainstEquity_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::newRow("third bank account") << 2 << 103 << 100 << "2,500.00" << 2500.0;
        QTest::newRow("cash box") << 6 << 112 << 110 << "85.25" << 85.25;
        QTest::newRow("last investment") << 18 << 139 << 130 << "4000" << 4000.0;
        QTest::newRow("overdrawn first bank") << 0 << 101 << 100 << "-150.00" << -150.0;
    }

    void moneyAndAssetsAreBookedAgainstEquity() {
        QFETCH(int, item);
        QFETCH(int, account);
        QFETCH(int, total);
        QFETCH(QString, typed);
        QFETCH(double, amount);
        TForm5& screen = books_->open();
        OpeningBalancePanel& left = *screen.financialPanel();
        enter(left, "Beginbalans", typed, item);

        // Every row books from account 70 to the chosen account. Account 70 therefore ends at
        // minus the amount, while the chosen account and the total account end at plus the amount.
        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        // The first booking in a fresh test bed gets journal number 1.
        QCOMPARE(row.number, 1);
        QCOMPARE(row.date, kOpeningDate);
        QCOMPARE(row.description, QString("Beginbalans"));
        QCOMPARE(row.from, 70);
        QCOMPARE(row.to, account);
        QCOMPARE(row.amount, amount);
        QCOMPARE(books_->balance(account), amount);
        QCOMPARE(books_->balance(70), -amount);
        QCOMPARE(books_->balance(total), amount);
        QVERIFY(books_->ledgerBalances());

        // Figures on screen are compared with the test bed's own number format rather than fixed
        // strings, so the separators it uses do not matter here.
        const NumberFormat& format = books_->state().numberFormat;
        BalanceLabel* figure = left.accountChoice()->balance(item);
        QCOMPARE(figure->text(), format.amount(amount));
        // For 85.25, the cash item shows a grey 85.25 and equity shows a red -85.25. For -150.00
        // the colours swap.
        QCOMPARE(user::textColour(figure), amount < 0 ? kRed : kGrey);
        // Both panels show the equity balance, and both must show the new value even though only
        // the left panel booked.
        for (OpeningBalancePanel* panel : {&left, screen.openItemPanel()}) {
            QCOMPARE(panel->equityBalance()->text(), format.amount(-amount));
            QCOMPARE(user::textColour(panel->equityBalance()), amount < 0 ? kGrey : kRed);
        }
        // After booking, only the amount is cleared; the description and date stay for the next
        // line.
        QCOMPARE(left.fields().amount->text(), QString());
        QCOMPARE(left.fields().description->text(), QString("Beginbalans"));
        QCOMPARE(left.fields().date->date(), kOpeningDate);
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("1"));
        QVERIFY(screen.popup()->isVisible());
        QVERIFY(books_->state().financialDataChanged);
    }

    // A payable books from 201 to 70 and a receivable from 70 to 211. The flag chooses which table
    // must keep the item.
    void openItemsAreBookedAgainstEquityAndKept_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("payable");
        QTest::newRow("payable") << 0 << "Drukker" << 201 << 70 << true;
        QTest::newRow("receivable") << 1 << "Subsidie gemeente" << 70 << 211 << false;
    }

    void openItemsAreBookedAgainstEquityAndKept() {
        QFETCH(int, item);
        QFETCH(QString, description);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, payable);
        TForm5& screen = books_->open();
        enter(*screen.openItemPanel(), description, "300.00", item);

        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(row.description, description);
        QCOMPARE(row.from, from);
        QCOMPARE(row.to, to);
        QCOMPARE(row.amount, 300.0);
        // With 300 booked, the from account ends at -300 and the to account at +300.
        QCOMPARE(books_->balance(from), -300.0);
        QCOMPARE(books_->balance(to), 300.0);
        QVERIFY(books_->ledgerBalances());

        // A payable must land only in betalentabel and a receivable only in ontvangentabel; the
        // other table must stay empty.
        DbfTable& kept = payable ? books_->data().betalentabel : books_->data().ontvangentabel;
        DbfTable& other = payable ? books_->data().ontvangentabel : books_->data().betalentabel;
        QCOMPARE(kept.liveRecordCount(), 1);
        QCOMPARE(other.liveRecordCount(), 0);
        const BookingTestbed::OpenItem open = BookingTestbed::lastOpenItem(kept);
        QCOMPARE(open.date, kOpeningDate);
        QCOMPARE(open.description, description);
        QCOMPARE(open.amount, 300.0);

        // The payable item shows -300 and the receivable item shows 300, the same as the balances
        // of accounts 201 and 211 asserted above.
        const QString shown = books_->state().numberFormat.amount(payable ? -300.0 : 300.0);
        QCOMPARE(screen.openItemPanel()->accountChoice()->balance(item)->text(), shown);
        QCOMPARE(screen.openItemPanel()->fields().amount->text(), QString());
        QCOMPARE(screen.openItemPanel()->fields().description->text(), description);
        QVERIFY(screen.popup()->isVisible());
    }

    void amountZeroBooksNothing_data() {
        QTest::addColumn<bool>("openItemPanel");
        QTest::newRow("left") << false;
        QTest::newRow("right") << true;
    }

    void amountZeroBooksNothing() {
        QFETCH(bool, openItemPanel);
        TForm5& screen = books_->open();
        OpeningBalancePanel& panel =
            openItemPanel ? *screen.openItemPanel() : *screen.financialPanel();
        // An amount of 20 with item 1 makes the panel bookable. QTRY_VERIFY polls because the
        // button state only changes when a timer runs.
        user::retype(panel.fields().amount, "20");
        user::click(panel.accountChoice()->item(1));
        QTRY_VERIFY(panel.bookButton()->isEnabled());
        // "0" is typed and the button is clicked at once, while it is still enabled. The zero
        // amount must therefore be refused by the booking itself, not only by a disabled button.
        user::retype(panel.fields().amount, "0");
        user::click(panel.bookButton()); // pressed before the timer looks again
        QTRY_VERIFY(!panel.bookButton()->isEnabled());
        // No journal row and no receivable may be written, and account 70 must stay at zero.
        QCOMPARE(books_->journalRows(), 0);
        QCOMPARE(books_->data().ontvangentabel.liveRecordCount(), 0);
        QCOMPARE(books_->balance(70), 0.0);
    }

    void aWholeEntryWithTheKeyboardAlone_data() {
        QTest::addColumn<bool>("openItemPanel");
        QTest::addColumn<int>("downs"); // Down keys in the panel's accounts
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Five Down presses from the first item reach "kas 1", account 111, in the financial
        // panel. No presses leave "Nog te betalen" chosen in the open-item panel.
        QTest::newRow("kas 1") << false << 5 << 70 << 111;
        QTest::newRow("Nog te betalen") << true << 0 << 201 << 70;
    }

    void aWholeEntryWithTheKeyboardAlone() {
        QFETCH(bool, openItemPanel);
        QFETCH(int, downs);
        QFETCH(int, from);
        QFETCH(int, to);
        TForm5& screen = books_->open();
        // Key events only reach the screen once its window is active, hence the wait before
        // tabbing.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        OpeningBalancePanel& panel =
            openItemPanel ? *screen.openItemPanel() : *screen.financialPanel();
        QVERIFY(user::tabTo(panel.fields().date));
        // The date is typed as digits only, day then month then year, and must give kOpeningDate.
        user::typeHere("01012026");
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), panel.fields().description);
        user::typeHere("Saldo 31 december"); // over what the field held
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), panel.fields().amount);
        user::typeHere("300");
        user::key(Qt::Key_Tab); // passes "Eigen vermogen" by: it is only shown
        QCOMPARE(user::focused(), panel.accountChoice()->item(0));
        for (int i = 0; i < downs; ++i) {
            user::key(Qt::Key_Down);
        }
        // Space selects the item reached with the arrow keys, Tab moves on to the book button, and
        // Return presses it.
        user::key(Qt::Key_Space);
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), panel.bookButton());
        user::key(Qt::Key_Return);

        const BookingTestbed::JournalRow row = books_->lastJournalRow();
        QCOMPARE(books_->journalRows(), 1);
        QCOMPARE(row.date, kOpeningDate);
        QCOMPARE(row.description, QString("Saldo 31 december"));
        QCOMPARE(row.from, from);
        QCOMPARE(row.to, to);
        QCOMPARE(row.amount, 300.0);
        QCOMPARE(user::focused(), panel.fields().date); // ready for the panel's next entry
    }

    // Three bookings go in: 1000 to item 0 and 250 to item 5 on the left, then 300 as the payable
    // "Drukker". Account 70 ends at -1000 - 250 + 300 = -950, and the label shows the last journal
    // number, 3.
    void everyEntryIsItsOwnJournalRow() {
        TForm5& screen = books_->open();
        enter(*screen.financialPanel(), "Beginbalans", "1000", 0);
        enter(*screen.financialPanel(), "Beginbalans", "250", 5);
        enter(*screen.openItemPanel(), "Drukker", "300", 0);
        QCOMPARE(books_->journalRows(), 3);
        QCOMPARE(books_->lastJournalRow().number, 3);
        QCOMPARE(books_->balance(70), -950.0);
        QCOMPARE(screen.lastJournalNumberLabel()->text(), QString("3"));
        QVERIFY(books_->ledgerBalances());

        // The choices stay for the next visit.
        screen.close();
        screen.show();
        // After the screen is hidden and shown again, each panel must still have its last clicked
        // item: 5 on the left and 0 on the right.
        QCOMPARE(screen.financialPanel()->accountChoice()->selectedIndex(), std::optional<int>(5));
        QCOMPARE(screen.openItemPanel()->accountChoice()->selectedIndex(), std::optional<int>(0));
    }
};

KIWO_QTEST(StartBalansTest)

// The screen as the main screen opens it.
class StartBalansFromMainScreenTest : public QObject {
    Q_OBJECT

private slots:
    // The screen is found by its window title. The main screen must hide while the screen is open
    // and show again once "SluitVenster" is clicked.
    void mainScreenButtonOpensTheScreenAndClosingReturns() {
        MainScreenTestbed program;
        TForm1& main = program.mainScreen();
        user::click(main.button(TForm1::Function::StartBalans));
        auto* screen =
            qobject_cast<TForm5*>(MainScreenTestbed::visibleWindow("Invoer start balans"));
        QVERIFY(screen);
        QVERIFY(!main.isVisible());
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(main.isVisible());
        QVERIFY(!screen->isVisible());
    }
};

KIWO_QTEST(StartBalansFromMainScreenTest)
#include "startbalans_test.moc"

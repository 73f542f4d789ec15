#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/entry/accountchoice.h"
#include "ui/entry/afschrijvingen.h"
#include "ui/entry/inkoopinvest.h"
#include "ui/entry/kruisposten.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/codepagelineedit.h"

#include <QDateEdit>
#include <QPushButton>
#include <QtTest>

namespace {

enum class PairScreen { CrossPosting, Purchase, WriteOff };

} // namespace

Q_DECLARE_METATYPE(PairScreen)

// The screens that book between two groups of accounts, used with the keyboard only.
class AccountPairKeyboardTest : public QObject {
    Q_OBJECT

private:
    static AccountPairScreen& open(ScreenTestbed<AccountPairScreen>& books, PairScreen kind) {
        if (kind == PairScreen::CrossPosting) {
            return books.open<TForm9>();
        }
        if (kind == PairScreen::Purchase) {
            return books.open<TForm34>();
        }
        return books.open<TForm33>();
    }

    // The group the focused radio button belongs to.
    static AccountChoice* focusedGroup() {
        QWidget* focused = user::focused();
        return focused ? qobject_cast<AccountChoice*>(focused->parentWidget()) : nullptr;
    }

    // Down keys from where Tab landed in the group (the chosen account, else the first), then
    // Space on the account reached.
    static void pickWithKeys(int downs) {
        for (int i = 0; i < downs; ++i) {
            user::key(Qt::Key_Down);
        }
        user::key(Qt::Key_Space);
    }

private slots:
    void aWholeBookingWithTheKeyboardAlone_data() {
        QTest::addColumn<PairScreen>("kind");
        QTest::addColumn<int>("firstDowns"); // in the group Tab reaches first
        QTest::addColumn<int>("secondDowns");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Bank 1 starts chosen in VAN REKENING, NAAR REKENING starts empty.
        QTest::newRow("cross posting bank 2 to kas 1")
            << PairScreen::CrossPosting << 1 << 5 << 102 << 111;
        // The investment group comes first, its first account chosen; the financial group
        // starts empty.
        QTest::newRow("purchase of Inventaris 3 from bank 1")
            << PairScreen::Purchase << 2 << 0 << 101 << 133;
        // The depreciation account follows the investment account, and Tab lands on it.
        QTest::newRow("write-off of Inventaris 4") << PairScreen::WriteOff << 3 << 0 << 134 << 494;
    }

    void aWholeBookingWithTheKeyboardAlone() {
        QFETCH(PairScreen, kind);
        QFETCH(int, firstDowns);
        QFETCH(int, secondDowns);
        QFETCH(int, from);
        QFETCH(int, to);
        ScreenTestbed<AccountPairScreen> books;
        AccountPairScreen& screen = open(books, kind);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(user::focused(), screen.dateField());
        user::typeHere("20042026");
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.descriptionField());
        user::typeHere("Met het toetsenbord");
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.amountField());
        user::typeHere("75.25");
        user::key(Qt::Key_Return); // moves on as Tab does

        AccountChoice* first = focusedGroup();
        QVERIFY(first);
        pickWithKeys(firstDowns);
        user::key(Qt::Key_Tab);
        AccountChoice* second = focusedGroup();
        QVERIFY(second);
        QVERIFY(second != first);
        pickWithKeys(secondDowns);
        user::key(Qt::Key_Tab);
        QCOMPARE(user::focused(), screen.bookButton());
        user::key(Qt::Key_Return);

        QCOMPARE(books.journalRows(), 1);
        const BookingTestbed::JournalRow row = books.lastJournalRow();
        QCOMPARE(row.date, QDate(2026, 4, 20));
        QCOMPARE(row.description, QString("Met het toetsenbord"));
        QCOMPARE(row.from, from);
        QCOMPARE(row.to, to);
        QCOMPARE(row.amount, 75.25);
    }
};

KIWO_QTEST(AccountPairKeyboardTest)
#include "accountpair_test.moc"

/*
 * Drives the contributions screen TForm6, and the main-screen buttons that open the member
 * screens, through simulated clicks and keys against a fresh testbed for each test. Each test
 * appends members straight into the shared member table before showing the screen. It then checks
 * the widgets and, after closing and reopening the tables, what reached the file. Month ticks sit
 * in one list widget per year and are written by the store button, so the tests move between
 * members to show that a tick never stored is gone afterwards.
 */
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/members/invoercontri.h"
#include "ui/preview/reportpreview.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Appends and posts one member row. When flag is not empty, it names a logical field that is set
// to true, so a test can start from a stored tick.
void addMember(DbfTable& members, const QString& surname, const QString& kind,
               const QString& flag = QString()) {
    members.append();
    members.setString(field::kNaam, surname);
    members.setString(field::kSoortLid, kind);
    if (!flag.isEmpty()) {
        members.setBoolean(flag, true);
    }
    members.post();
}

} // namespace

// The contributions screen over a fresh administration, driven as a user would.
class Form6Test : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and dropped in cleanup, so no member or tick carries over between tests.
    std::unique_ptr<ScreenTestbed<TForm6>> books_;

    TForm6& screen() { return books_->screen(); }
    DbfTable& members() { return books_->data().ledentabel; }
    // month is a 0-based item index, 0 to 11, within the list that monthList(year) returns.
    QListWidgetItem* month(int year, int month) { return screen().monthList(year)->item(month); }
    void tick(int year, int monthIndex) {
        QListWidget* list = screen().monthList(year);
        // Clicks at the centre of a square as tall as the item, sitting at its left edge. For an
        // item at left 0 with height 20, the click lands at x 10 and the item's vertical centre.
        const QRect box = list->visualItemRect(list->item(monthIndex));
        // The check box sits at the left of the item.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(box.left() + box.height() / 2, box.center().y()));
    }
    // Every flag of the member at the 1-based row that is set, as stored after a restart.
    QStringList storedFlags(const QString& surname) {
        // The flags are read back from the reopened tables, not from the screen.
        books_->data().closeTables();
        books_->data().openTables();
        QStringList set;
        // Every row with that surname is scanned, so two members of one name would have their set
        // flags joined in one list.
        for (members().first(); !members().eof(); members().next()) {
            if (members().asString(field::kNaam) != surname) {
                continue;
            }
            // Only logical fields count, and each one that is true on the current row adds its
            // field name.
            for (const auto& field : members().fields()) {
                if (field.def.type == dbf::FieldType::Logical &&
                    members().asBoolean(field.def.name)) {
                    set << field.def.name;
                }
            }
        }
        return set;
    }
    QList<bool> ticks(int year) {
        QList<bool> ticked;
        // Twelve items per year list; an entry is true where that box is checked.
        for (int i = 0; i < 12; ++i) {
            ticked << (month(year, i)->checkState() == Qt::Checked);
        }
        return ticked;
    }

private slots:
    void init() {
        reporttest::ensureGuiApplication();
        // A fresh testbed for each test; the association name is set before build() is called.
        books_ = std::make_unique<ScreenTestbed<TForm6>>();
        books_->state().associationName = "Schaakclub De Toren";
        books_->build();
    }

    void cleanup() { books_.reset(); }

    void storingSetsOnlyTheTickedMonthAndUnstoredTicksAreDropped() {
        // Both members exist before show(), so the screen opens on Bakker with a count of 2.
        addMember(members(), "Bakker", "Senior");
        addMember(members(), "Visser", "Junior");
        screen().show();
        QCOMPARE(screen().memberName()->text(), QString("Bakker"));
        QCOMPARE(screen().recordCount()->text(), QString("2"));
        tick(1, 2); // "maart", "Huidig jaar"
        QCOMPARE(month(1, 2)->checkState(), Qt::Checked);
        // Storing sets the shared state flag financialDataChanged.
        user::click(screen().storeButton());
        QVERIFY(books_->state().financialDataChanged);

        // Grid row 1 is the second member, so clicking it makes Visser current.
        user::clickCell(screen().grid(), screen().grid()->model()->index(1, 0));
        QCOMPARE(screen().memberName()->text(), QString("Visser"));
        tick(2, 0); // ticked, never stored
        // Back on Bakker, only the stored tick at index 2 of list 1 shows, and nothing of the tick
        // made on Visser.
        user::clickCell(screen().grid(), screen().grid()->model()->index(0, 0));
        QCOMPARE(ticks(1), QList<bool>({false, false, true, false, false, false, false, false,
                                        false, false, false, false}));
        screen().close();
        // After a restart Bakker has only the MRT flag and Visser has none, because Visser's tick
        // was never stored.
        QCOMPARE(storedFlags("Bakker"), QStringList({"MRT"}));
        QCOMPARE(storedFlags("Visser"), QStringList());
    }

    void membersOfTheSameNameEachShowTheirOwnTicks() {
        // Two members share a surname but have different stored flags, so the ticks must follow
        // the current record; the surname cannot tell them apart.
        addMember(members(), "Jansen", "Senior", "Ajan");
        addMember(members(), "Jansen", "Senior", "Vdec");
        screen().show();
        // The first has the first box of list 0 ticked. The second has the last box of list 2
        // instead, and moving back brings the first's ticks back.
        QCOMPARE(ticks(0).first(), true);
        user::click(screen().navigator()->button(RowNavigator::Move::Next));
        QCOMPARE(ticks(0).first(), false);
        QCOMPARE(ticks(2).last(), true);
        user::click(screen().navigator()->button(RowNavigator::Move::Prior));
        QCOMPARE(ticks(0).first(), true);
    }

    // Two ways of having no current member: an empty register, or one member hidden by a filter.
    void withoutACurrentMemberNothingCanBeStored_data() {
        QTest::addColumn<bool>("withMembers");
        QTest::newRow("empty register") << false;
        QTest::newRow("filter no member passes") << true;
    }

    void withoutACurrentMemberNothingCanBeStored() {
        QFETCH(bool, withMembers);
        if (withMembers) {
            addMember(members(), "Bakker", "Senior");
        }
        screen().show();
        if (withMembers) {
            // zzz matches no surname, so the filter leaves zero rows.
            QTest::keyClicks(screen().filterPanel()->editFor(field::kNaam), "zzz");
        }
        QCOMPARE(screen().recordCount()->text(), QString("0"));
        // QTRY_VERIFY retries while processing events, so an enabled state updated later by an
        // event still passes.
        QTRY_VERIFY(!screen().storeButton()->isEnabled());
        screen().storeButton()->click(); // a disabled button does nothing
        screen().close();
        // The click on the disabled button appended no row: the live count is still one member, or
        // zero.
        QCOMPARE(members().liveRecordCount(), withMembers ? 1 : 0);
    }

    void thePrintFollowsTheFilterAndClosingKeepsTheBoxes() {
        addMember(members(), "Bakker", "Senior");
        addMember(members(), "Visser", "Junior");
        screen().show();
        // Although it is typed in capitals, JUN still lets the Junior member through, so the count
        // drops to 1.
        QTest::keyClicks(screen().filterPanel()->editFor(field::kSoortLid), "JUN");
        QCOMPARE(screen().recordCount()->text(), QString("1"));
        // The printed report follows the filter: Visser appears and Bakker does not.
        user::click(screen().findChild<QPushButton*>("Afdrukken"));
        ReportPreview* preview = screen().preview().preview();
        QVERIFY(preview);
        const QString text = reporttest::textsOf(preview->pages().front()).join('|');
        QVERIFY2(text.contains("Visser") && !text.contains("Bakker"), qPrintable(text));
        preview->close();
        screen().close();
        // Closing lifts the filter from the table but keeps the typed text in the box. The member
        // register and the journal overview instead empty the box when they close.
        QVERIFY(!members().filtered());
        QCOMPARE(screen().filterPanel()->editFor(field::kSoortLid)->text(), QString("JUN"));
    }
};

KIWO_QTEST(Form6Test)

// The member screens reached from the main screen.
class MemberScreensFromMainScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

private slots:
    void init() { program_ = std::make_unique<MainScreenTestbed>(); }
    void cleanup() { program_.reset(); }

    // Each row pairs a main-screen function with the caption of the window it should open.
    void eachButtonOpensItsScreen_data() {
        QTest::addColumn<TForm1::Function>("function");
        QTest::addColumn<QString>("caption");
        QTest::newRow("leden") << TForm1::Function::InvoerLeden << "Invoer leden";
        QTest::newRow("contributies") << TForm1::Function::Contributies << "Invoer contributies";
    }

    void eachButtonOpensItsScreen() {
        QFETCH(TForm1::Function, function);
        QFETCH(QString, caption);
        QPushButton* button = program_->mainScreen().button(function);
        QVERIFY(button->isEnabled());
        user::click(button);
        // The opened screen is found among the visible windows by its caption. SluitVenster closes
        // it, and the main screen must then be visible.
        QWidget* screen = MainScreenTestbed::visibleWindow(caption);
        QVERIFY(screen);
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
    }
};

KIWO_QTEST(MemberScreensFromMainScreenTest)
#include "invoercontri_test.moc"

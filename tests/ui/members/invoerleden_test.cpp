/*
 * Drives the member register TForm3 with real clicks, keys and answers to its confirmation boxes,
 * against a testbed that starts with the members Bakker and Visser. Each question box is answered
 * by a handler registered before the click that raises it. Results are read back after closing and
 * reopening the tables, so only stored rows count. The tests cover adding, cancelling, deleting
 * and reindexing, the focus order between fields, the filter, and the printed lists with their
 * page orientation.
 */
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/members/invoerleden.h"
#include "ui/members/memberfields.h"
#include "ui/preview/reportpreview.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Appends and posts one member with a surname and an optional first name.
void addMember(DbfTable& members, const QString& surname, const QString& firstName = QString()) {
    members.append();
    members.setString(field::kNaam, surname);
    members.setString(field::kVoornaam, firstName);
    members.post();
}

} // namespace

// The member register over a fresh administration, driven as a user would.
class Form3Test : public QObject {
    Q_OBJECT

private:
    // Recreated in init, so every test starts from the same two members.
    std::unique_ptr<ScreenTestbed<TForm3>> books_;

    TForm3& screen() { return books_->screen(); }
    DbfTable& members() { return books_->data().ledentabel; }
    // Returns the typing field on the screen for the named table field.
    CodePageLineEdit* field(const QString& name) { return screen().fields()->edit(name); }
    QAbstractButton* button(const char* name) {
        // Buttons are found by object name, such as RecordToevoegen or Lijst 1.
        return screen().findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    QString count() { return screen().recordCount()->text(); }
    void answer(const QString& choice) {
        // The handler must be in place before the click that opens the box. It presses the button
        // labelled choice, such as Ja or Nee.
        user::whenAsked(
            [choice](QMessageBox* box) { user::click(user::buttonLabelled(*box, choice)); });
    }
    // Clicks a button that asks first and answers; the window is active again afterwards, as
    // the window manager makes it once the question has gone.
    void clickAnswering(const char* name, const QString& choice) {
        answer(choice);
        user::click(button(name));
        screen().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen()));
    }
    // The surnames in the register as stored, reopening the tables as a restart does.
    QStringList surnamesAfterRestart() {
        // Closing and reopening reads the register back from the file rather than from the screen.
        books_->data().closeTables();
        books_->data().openTables();
        QStringList names;
        for (members().first(); !members().eof(); members().next()) {
            // Rows come back in surname order, so Jansen, though added last, is listed between
            // Bakker and Visser.
            names << members().asString(field::kNaam);
        }
        return names;
    }
    void showScreen() {
        screen().show();
        // Waits until the window is active, because the focus checks that follow need key events
        // to reach it.
        QVERIFY(QTest::qWaitForWindowActive(&screen()));
    }
    void typeInto(const QString& name, const QString& text) {
        // Focus is set first, so the field is the one being edited while its text is retyped.
        field(name)->setFocus();
        user::retype(field(name), text);
    }

private slots:
    void init() {
        reporttest::ensureGuiApplication();
        books_ = std::make_unique<ScreenTestbed<TForm3>>();
        books_->state().associationName = "Schaakclub De Toren";
        // Added before build(), so the screen opens on a register of two.
        addMember(members(), "Bakker", "Anna");
        addMember(members(), "Visser", "Piet");
        books_->build();
    }

    void cleanup() { books_.reset(); }

    void addingAMemberStoresItDurablyAndMarksTheDataChanged() {
        showScreen();
        QCOMPARE(count(), QString("2"));
        // After Ja the new row is not yet posted, so the count stays 2 and the cursor waits in the
        // surname field.
        clickAnswering("RecordToevoegen", "Ja");
        QCOMPARE(count(), QString("2"));
        QCOMPARE(user::focused(), field(field::kNaam));
        user::typeHere("Jansen");
        user::key(Qt::Key_Return); // to Straat
        QCOMPARE(user::focused(), field(field::kStraat));
        user::typeHere("Dorpsstraat 1");
        typeInto(field::km(3), "bestuur");
        // Return in a characteristic field posts the row at once and leaves the focus there; only
        // then does the count become 3.
        user::key(Qt::Key_Return); // stores; the focus stays
        QCOMPARE(user::focused(), field(field::km(3)));
        QCOMPARE(count(), QString("3"));
        QVERIFY(books_->state().financialDataChanged);
        // Jansen comes back between the other two after a restart, which shows the row was written
        // to the file.
        QCOMPARE(surnamesAfterRestart(), QStringList({"Bakker", "Jansen", "Visser"}));
    }

    // Each row is a button that asks first. Answering Nee must leave the table, the change flag,
    // the waiting panel and the file untouched.
    void noToAQuestionChangesNothing_data() {
        QTest::addColumn<QString>("buttonName");
        QTest::newRow("toevoegen") << "RecordToevoegen";
        QTest::newRow("verwijderen") << "RecordVerwijderen";
        QTest::newRow("herindexeren") << "Herindexeren";
    }

    void noToAQuestionChangesNothing() {
        QFETCH(QString, buttonName);
        screen().show();
        answer("Nee");
        user::click(button(buttonName.toLatin1().constData()));
        // Browse means no append or edit is pending on the table.
        QCOMPARE(members().state(), DbfTable::State::Browse);
        QVERIFY(!books_->state().financialDataChanged);
        QVERIFY(!screen().waitingPanel()->isVisible());
        QCOMPARE(surnamesAfterRestart(), QStringList({"Bakker", "Visser"}));
    }

    void afbrekenDiscardsTheNewMember() {
        showScreen();
        // Ja starts a new row. Afbreken drops it before it is posted, and the screen shows the
        // first member again.
        clickAnswering("RecordToevoegen", "Ja");
        user::typeHere("Jansen");
        user::click(button("Afbreken"));
        QCOMPARE(field(field::kNaam)->text(), QString("Bakker"));
        QCOMPARE(count(), QString("2"));
        screen().close();
        QCOMPARE(surnamesAfterRestart(), QStringList({"Bakker", "Visser"}));
    }

    // The button asks with Ja and Nee, while Ctrl+Delete in the grid asks Delete record? with an
    // Ok button.
    void deletingRemovesTheMember_data() {
        QTest::addColumn<bool>("fromGrid");
        QTest::newRow("button") << false;
        QTest::newRow("ctrl+delete in the grid") << true;
    }

    void deletingRemovesTheMember() {
        QFETCH(bool, fromGrid);
        screen().show();
        // Grid row 1 is Visser, so Visser is the member removed.
        user::clickCell(screen().grid(), screen().grid()->model()->index(1, 0));
        if (fromGrid) {
            user::whenAsked([](QMessageBox* box) {
                QCOMPARE(box->text(), QString("Delete record?"));
                box->button(QMessageBox::Ok)->click();
            });
            QTest::keyClick(screen().grid(), Qt::Key_Delete, Qt::ControlModifier);
        } else {
            answer("Ja");
            user::click(button("RecordVerwijderen"));
        }
        QCOMPARE(count(), QString("1"));
        QVERIFY(books_->state().financialDataChanged);
        QCOMPARE(surnamesAfterRestart(), QStringList({"Bakker"}));
    }

    void withoutAMemberTheFieldsCannotBeTyped() {
        showScreen();
        // zzz leaves no member, so every field is disabled, the typed x goes nowhere, and the file
        // keeps both members.
        QTest::keyClicks(screen().filterPanel()->editFor(field::kNaam), "zzz");
        QCOMPARE(count(), QString("0"));
        QVERIFY(!field(field::kNaam)->isEnabled());
        QVERIFY(!field(field::km(1))->isEnabled());
        QTest::keyClicks(field(field::km(1)), "x");
        screen().close();
        QCOMPARE(surnamesAfterRestart(), QStringList({"Bakker", "Visser"}));
    }

    void theKeyboardChainSkipsTheFirstName() {
        showScreen();
        // Each step puts the focus on from, presses key, and expects the focus to land on to,
        // compared by object name.
        struct Step {
            QString from;
            Qt::Key key;
            QString to;
        };
        const std::vector<Step> steps = {
            {field::kVoornaam, Qt::Key_Return, field::kStraat},
            {field::kStraat, Qt::Key_Up, field::kNaam},
            {field::kNaam, Qt::Key_Down, field::kStraat},
            {field::kGebDatum, Qt::Key_Return, field::kEmail},
            {field::kTelefoon2, Qt::Key_Down, field::kEmail},
            {field::kEmail, Qt::Key_Up, field::kGebDatum},
            {field::kSoortLid, Qt::Key_Enter, field::km(1)},
            {field::km(1), Qt::Key_Up, field::kSoortLid},
            {field::km(7), Qt::Key_Up, field::km(2)},
            {field::kNaam, Qt::Key_Up, field::kNaam},
        };
        for (const Step& step : steps) {
            field(step.from)->setFocus();
            user::key(step.key);
            QCOMPARE(user::focused()->objectName(), step.to);
        }
    }

    void anEditIsStoredOnMovingAndEnterInACharacteristicStoresInPlace() {
        showScreen();
        typeInto(field::kPlaats, "Utrecht");
        // Moving to the next member stores the Plaats typed on Bakker.
        user::click(screen().navigator()->button(RowNavigator::Move::Next));
        QCOMPARE(field(field::kNaam)->text(), QString("Visser"));
        typeInto(field::km(8), "jeugd");
        // Enter in a characteristic field stores in place: the table is back in Browse and the
        // focus stays in that field.
        user::key(Qt::Key_Enter);
        QCOMPARE(members().state(), DbfTable::State::Browse);
        QCOMPARE(user::focused(), field(field::km(8)));
        // After reopening, the first row holds the Plaats edit and the second row holds the
        // characteristic.
        books_->data().closeTables();
        books_->data().openTables();
        members().first();
        QCOMPARE(members().asString(field::kPlaats), QString("Utrecht"));
        members().next();
        QCOMPARE(members().asString(field::km(8)), QString("jeugd"));
    }

    void theFilterNarrowsGridCountAndListsUntilTheScreenCloses() {
        // Bakkum is added after build() but before show(), and the screen counts it, making three
        // members.
        addMember(members(), "Bakkum", "Kees");
        screen().show();
        // BAK matches both Bakker and Bakkum despite the case, so the grid and the count show 2,
        // and Lijst 1 prints Bakkum without Visser.
        QTest::keyClicks(screen().filterPanel()->editFor(field::kNaam), "BAK");
        QCOMPARE(count(), QString("2"));
        QCOMPARE(screen().grid()->model()->rowCount(), 2);
        user::click(button("Lijst 1"));
        ReportPreview* preview = screen().listPreview("Lijst 1")->preview();
        QVERIFY(preview);
        const QString text = reporttest::textsOf(preview->pages().front()).join('|');
        QVERIFY2(text.contains("Bakkum") && !text.contains("Visser"), qPrintable(text));
        preview->close();
        // Closing and showing again brings back all three members with an empty filter box.
        screen().close();
        screen().show();
        QCOMPARE(count(), QString("3"));
        QCOMPARE(screen().filterPanel()->editFor(field::kNaam)->text(), QString());
    }

    // Alles and Lijst 1 print portrait; Lijst 2 and Lijst 3 print landscape.
    void listsPrintInTheirOrientation_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("Alles") << "Alles" << false;
        QTest::newRow("Lijst 1") << "Lijst 1" << false;
        QTest::newRow("Lijst 2") << "Lijst 2" << true;
        QTest::newRow("Lijst 3") << "Lijst 3" << true;
    }

    void listsPrintInTheirOrientation() {
        QFETCH(QString, list);
        QFETCH(bool, landscape);
        screen().show();
        user::click(button(list.toLatin1().constData()));
        ReportPreview* preview = screen().listPreview(list)->preview();
        QVERIFY(preview);
        const QSizeF size = preview->pages().front().size;
        // The first page is landscape when it is wider than it is tall.
        QCOMPARE(size.width() > size.height(), landscape);
        preview->close();
    }

    void reindexingStoresTheMemberBeingTypedAndPacks() {
        showScreen();
        // Ja removes Bakker, the current member, but the row stays in the file until the table is
        // packed.
        clickAnswering("RecordVerwijderen", "Ja"); // leaves a deleted row in the file
        clickAnswering("RecordToevoegen", "Ja");
        user::typeHere("Jansen");
        // The member still being typed is stored before reindexing. The waiting panel shows while
        // the reindex runs and must be hidden again within 5000 ms.
        clickAnswering("Herindexeren", "Ja");
        QVERIFY(screen().waitingPanel()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!screen().waitingPanel()->isVisible(), 5000);
        // Two physical rows remain, Jansen and Visser, because the deleted Bakker row was packed
        // out.
        QCOMPARE(members().physicalCount(), 2u);
        QCOMPARE(surnamesAfterRestart(), QStringList({"Jansen", "Visser"}));
    }
};

KIWO_QTEST(Form3Test)
#include "invoerleden_test.moc"

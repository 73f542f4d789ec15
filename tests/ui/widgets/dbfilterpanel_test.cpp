/*
 * Tests TDBFilterPanel, a panel of entry boxes that filters a DbfTable as the user types into
 * them. OpenItemsScreen puts five payables under a three-box panel above a grid. The panel's
 * OnEditChange signal reloads the model, and a TableCursorLink ties the grid to the table's
 * cursor. MembersScreen holds five names, and each test adds its own Naam box to that panel. Tests
 * type one character at a time and then check the rows that the table, the model and the grid
 * show. Data-driven slots pair each typed text with the descriptions expected, in table order.
 */
#include "support/administration.h"
#include "support/qtestmain.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Kind = DbfTableModel::Kind;

// Types into a box as a user would; characters beyond Latin-1 arrive as key events with text.
void typeInto(QLineEdit* box, const QString& text) {
    for (QChar character : text) {
        // Each character is sent as its own event, so the panel sees one change per character;
        // boxesFilterNothingWhileSwitchedOff counts four signals for the four letters of zaal.
        if (character.unicode() < 0x100) {
            QTest::keyClicks(box, QString(character));
        } else {
            // Key_unknown with the character as the event text lets a letter such as Ł or Ë reach
            // the box without a matching key code.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }
}

// The open items of the settle screens: the panel over the payables, the grid below it.
struct OpenItemsScreen {
    // Records 1 to 5 in this order: a lower-case and an upper-case huur test case folding, two
    // items share 20-04-2026, two share the amount 125, 1234.56 needs thousands grouping and -20
    // is negative.
    explicit OpenItemsScreen(bool activate = true) {
        addOpenItem(items, QDate(2026, 3, 1), "Huur zaal maart", 125);
        addOpenItem(items, QDate(2026, 3, 15), "Drukwerk nieuwsbrief", 12.5);
        addOpenItem(items, QDate(2026, 4, 1), "huur zaal april", 125);
        addOpenItem(items, QDate(2026, 4, 20), "Bloemen jubileum", 1234.56);
        addOpenItem(items, QDate(2026, 4, 20), "Afrekening HUUR", -20);
        panel.setHeading("FILTER OPENSTAANDE POSTEN");
        panel.addField("Datum");
        // Only the description gets a width and a compare type; Datum and Bedrag keep the panel's
        // defaults, which defaultComparisonsFollowTheFieldType expects to be ctExact.
        panel.addField("Omschrijving", 30, TDBFilterPanel::ctInternal);
        panel.addField("Bedrag");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&panel);
        layout->addWidget(&grid);
        new TableCursorLink(&grid, &model);
        // Each filter change refills the model, so the grid shows exactly the rows that pass.
        QObject::connect(&panel, &TDBFilterPanel::OnEditChange, &model, &DbfTableModel::reload);
        window.resize(700, 400);
        window.show();
        // The table is put on its first record before the first reload, so the grid starts with a
        // current row.
        items.first();
        model.reload();
        // Passing false leaves the panel off, so a test can check that typing filters nothing or
        // can build a second panel over the same rows.
        if (activate) {
            panel.setFilterActive(true);
        }
    }

    void type(const QString& field, const QString& text) { typeInto(panel.editFor(field), text); }

    // Neither the table nor the grid shows other rows than these, in this order.
    void expectRows(const QStringList& descriptions) {
        // The record count is checked first, so a table that hides nothing fails here even when
        // the listed texts happen to match.
        QCOMPARE(items.recordCount(), descriptions.size());
        QCOMPARE(columnTexts(model, 1), descriptions);
        QCOMPARE(visibleValues(items, "Omschrijving"), descriptions);
    }

    OpenAdministration admin;
    // This reference points into admin, which is declared first, so the table exists before model
    // and panel are built and outlives both.
    DbfTable& items = admin.data.betalentabel;
    QWidget window;
    // Column 1 is Omschrijving, the column that expectRows compares.
    DbfTableModel model{
        items,
        {{"Datum", "Datum", Kind::Date}, {"Omschrijving"}, {"Bedrag", "Bedrag", Kind::Amount}}};
    // The panel and the grid are declared after window, so they are destroyed before it; as
    // children of window through the layout they would otherwise be deleted twice.
    TDBFilterPanel panel{items};
    TableGrid grid;
};

// Insertion order, which is also the table order when no filter applies.
const QStringList kAllItems{"Huur zaal maart", "Drukwerk nieuwsbrief", "huur zaal april",
                            "Bloemen jubileum", "Afrekening HUUR"};

// The member table in name order, with a panel on `Naam`.
struct MembersScreen {
    // The names are appended out of order, and the tests expect visible rows back in name order,
    // ignoring case: Bakker, de Vries, Dekker, van Dijk, Zoë. No box is added here, so each test
    // chooses its own compare type for Naam.
    MembersScreen() {
        for (const char* name : {"de Vries", "Bakker", "Zoë", "Dekker", "van Dijk"}) {
            members.append();
            // fromUtf8 keeps the ë in Zoë intact for the accented-match rows.
            members.setString("Naam", QString::fromUtf8(name));
            members.post();
        }
    }

    OpenAdministration admin;
    DbfTable& members = admin.data.ledentabel;
    TDBFilterPanel panel{members};
};

} // namespace

class DbfFilterPanelTest : public QObject {
    Q_OBJECT
private slots:
    void openItemsAsTyped_data();
    void openItemsAsTyped();
    void namesAsTyped_data();
    void namesAsTyped();
    void textComparisonsOnDatesAndNumbers_data();
    void textComparisonsOnDatesAndNumbers();
    void yesNoFields_data();
    void yesNoFields();
    void memoTextIgnoresCase();
    void defaultComparisonsFollowTheFieldType();
    void headingAndBoxesStandInTheirOrder_data();
    void headingAndBoxesStandInTheirOrder();
    void switchingOffShowsEveryRowAndOnFiltersAgain();
    void boxesFilterNothingWhileSwitchedOff();
    void everyChangeMovesToFirstPassingRowThenSignals();
    void clearEntriesEmptiesEveryBox();
    void rowsPostedWhileFilteredAreFilteredToo();
    void anEditInProgressIsPostedFirst();
    void aFieldTheTableLacksMatchesNothing();
};

void DbfFilterPanelTest::openItemsAsTyped_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("expected");

    // An empty string means that box is never typed into.
    const QString none;
    const QStringList huur{"Huur zaal maart", "huur zaal april", "Afrekening HUUR"};
    QTest::newRow("empty boxes") << none << none << none << kAllItems;
    // A box holding only blanks filters nothing, just like an empty one.
    QTest::newRow("blanks only") << none << "   " << none << kAllItems;
    QTest::newRow("contains, any case") << none << "hUUr" << none << huur;
    QTest::newRow("contains, inside a word")
        << none << "nieuws" << none << QStringList{"Drukwerk nieuwsbrief"};
    QTest::newRow("contains nothing") << none << "xyz" << none << QStringList{};
    // Dates are typed as day-month-year and must name one whole valid day; leading zeros are
    // optional, so 1-4-2026 finds the item of 01-04-2026.
    QTest::newRow("date") << "01-03-2026" << none << none << QStringList{"Huur zaal maart"};
    QTest::newRow("date without zeros")
        << "1-4-2026" << none << none << QStringList{"huur zaal april"};
    QTest::newRow("date of two items")
        << "20-04-2026" << none << none << QStringList{"Bloemen jubileum", "Afrekening HUUR"};
    // An incomplete or impossible date matches nothing instead of matching everything.
    QTest::newRow("half a date") << "01-03" << none << none << QStringList{};
    QTest::newRow("no such day") << "31-02-2026" << none << none << QStringList{};
    // An amount matches to the cent whether it is written with a point or a comma; for example
    // 12,50 and 12.5 both find 12.5, and 1,234.56 and 1.234,56 both find 1234.56.
    QTest::newRow("amount, decimal point")
        << none << none << "12.5" << QStringList{"Drukwerk nieuwsbrief"};
    QTest::newRow("amount, decimal comma")
        << none << none << "12,50" << QStringList{"Drukwerk nieuwsbrief"};
    QTest::newRow("amount, whole")
        << none << none << "125" << QStringList{"Huur zaal maart", "huur zaal april"};
    QTest::newRow("amount, thousands")
        << none << none << "1,234.56" << QStringList{"Bloemen jubileum"};
    QTest::newRow("amount, Dutch thousands")
        << none << none << "1.234,56" << QStringList{"Bloemen jubileum"};
    QTest::newRow("amount, negative") << none << none << "-20" << QStringList{"Afrekening HUUR"};
    // 12.51 finds nothing, so amounts are compared exactly and not rounded to the nearest match.
    QTest::newRow("amount, one cent off") << none << none << "12.51" << QStringList{};
    QTest::newRow("amount, no number") << none << none << "12a" << QStringList{};
    QTest::newRow("amount, bad grouping") << none << none << "12.3.4" << QStringList{};
    // Filled boxes combine with AND: huur alone keeps three items, and 125 narrows them to the two
    // hall rents.
    QTest::newRow("two boxes") << none << "huur"
                               << "125" << QStringList{"Huur zaal maart", "huur zaal april"};
    QTest::newRow("three boxes") << "01-04-2026"
                                 << "huur"
                                 << "125" << QStringList{"huur zaal april"};
    QTest::newRow("boxes that exclude each other") << none << "bloemen"
                                                   << "125" << QStringList{};
}

void DbfFilterPanelTest::openItemsAsTyped() {
    QFETCH(QString, date);
    QFETCH(QString, description);
    QFETCH(QString, amount);
    QFETCH(QStringList, expected);
    OpenItemsScreen screen;
    // The table starts on the last record, so landing on record 1 shows that the panel moved it.
    screen.items.moveTo(5);
    screen.type("Datum", date);
    screen.type("Omschrijving", description);
    screen.type("Bedrag", amount);

    // When every box stays empty nothing is typed and no change fires, so the cursor is not
    // checked.
    if (!(date + description + amount).isEmpty()) {
        // The table moved to the first passing row, and the grid selects it.
        QCOMPARE(screen.items.recNo(), expected.isEmpty() ? 0 : 1);
        QCOMPARE(screen.grid.currentIndex().row(), expected.isEmpty() ? -1 : 0);
    }
    screen.expectRows(expected);
}

void DbfFilterPanelTest::namesAsTyped_data() {
    QTest::addColumn<int>("compare"); // -1: the panel's default
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    // A text field's default is begins-with, so b finds Bakker and not the other names containing
    // b.
    QTest::newRow("default begins with") << -1 << "b" << QStringList{"Bakker"};
    QTest::newRow("begins with, case ignored")
        << int(TDBFilterPanel::ctInitial) << "DE" << QStringList{"de Vries", "Dekker"};
    // Case folding also applies to accented letters: zoË finds Zoë.
    QTest::newRow("begins with, accented")
        << int(TDBFilterPanel::ctInitial) << QString::fromUtf8("zoË")
        << QStringList{QString::fromUtf8("Zoë")};
    QTest::newRow("begins with, blank inside")
        << int(TDBFilterPanel::ctInitial) << "van " << QStringList{"van Dijk"};
    QTest::newRow("begins with, not inside")
        << int(TDBFilterPanel::ctInitial) << "vries" << QStringList{};
    QTest::newRow("contains") << int(TDBFilterPanel::ctInternal) << "VRIES"
                              << QStringList{"de Vries"};
    QTest::newRow("contains, several")
        << int(TDBFilterPanel::ctInternal) << "k" << QStringList{"Bakker", "Dekker", "van Dijk"};
    QTest::newRow("exact") << int(TDBFilterPanel::ctExact) << "bakker" << QStringList{"Bakker"};
    // Exact matching ignores case and the trailing blank, but bakk in the next row shows that a
    // prefix is not enough.
    QTest::newRow("exact, trailing blank")
        << int(TDBFilterPanel::ctExact) << "de vries " << QStringList{"de Vries"};
    QTest::newRow("exact, part only") << int(TDBFilterPanel::ctExact) << "bakk" << QStringList{};
    // Ł goes through the key-event path in typeInto; no name contains it, so every row is hidden.
    QTest::newRow("a letter no table holds")
        << int(TDBFilterPanel::ctInternal) << QString::fromUtf8("Ł") << QStringList{};
}

void DbfFilterPanelTest::namesAsTyped() {
    QFETCH(int, compare);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    MembersScreen screen;
    // A negative compare value calls the two-argument addField, so the panel's own default is the
    // one under test.
    if (compare < 0) {
        screen.panel.addField("Naam", 20);
    } else {
        screen.panel.addField("Naam", 20, TDBFilterPanel::CompareType(compare));
    }
    screen.panel.setFilterActive(true);
    typeInto(screen.panel.editFor("Naam"), typed);
    // The box text is checked first, to prove the typed characters, including those sent as key
    // events, arrived unchanged.
    QCOMPARE(screen.panel.editFor("Naam")->text(), typed);
    QCOMPARE(visibleValues(screen.members, "Naam"), expected);
    QCOMPARE(screen.members.recordCount(), expected.size());
}

void DbfFilterPanelTest::textComparisonsOnDatesAndNumbers_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("compare");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    // Text comparisons on a date use its day-month-year text, so 20-04 begins both items of
    // 20-04-2026 and -03- falls inside both March dates.
    QTest::newRow("date begins with") << "Datum" << int(TDBFilterPanel::ctInitial) << "20-04"
                                      << QStringList{"Bloemen jubileum", "Afrekening HUUR"};
    QTest::newRow("date contains month") << "Datum" << int(TDBFilterPanel::ctInternal) << "-03-"
                                         << QStringList{"Huur zaal maart", "Drukwerk nieuwsbrief"};
    // The amount text compared has a decimal comma and no thousands grouping: 1234.56 begins with
    // 12 and contains ,56, while -20 begins with a minus sign and is left out.
    QTest::newRow("amount begins with") << "Bedrag" << int(TDBFilterPanel::ctInitial) << "12"
                                        << QStringList{"Huur zaal maart", "Drukwerk nieuwsbrief",
                                                       "huur zaal april", "Bloemen jubileum"};
    QTest::newRow("amount contains, decimal comma")
        << "Bedrag" << int(TDBFilterPanel::ctInternal) << ",56" << QStringList{"Bloemen jubileum"};
    QTest::newRow("description exact") << "Omschrijving" << int(TDBFilterPanel::ctExact)
                                       << "HUUR ZAAL APRIL" << QStringList{"huur zaal april"};
}

void DbfFilterPanelTest::textComparisonsOnDatesAndNumbers() {
    QFETCH(QString, field);
    QFETCH(int, compare);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    OpenItemsScreen screen(false); // the rows; its own panel stays off
    // A second panel over the same table; the explicit compare type overrides the ctExact default
    // that dates and amounts would otherwise get.
    TDBFilterPanel panel(screen.items);
    panel.addField(field, 10, TDBFilterPanel::CompareType(compare));
    panel.setFilterActive(true);
    typeInto(panel.editFor(field), typed);
    QCOMPARE(visibleValues(screen.items, "Omschrijving"), expected);
}

void DbfFilterPanelTest::yesNoFields_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // A yes/no field accepts j or T for true and Nee for false; any other text matches nothing.
    QTest::newRow("ja") << "j" << QStringList{"Bakker", "Dekker"};
    QTest::newRow("true") << "T" << QStringList{"Bakker", "Dekker"};
    QTest::newRow("nee") << "Nee" << QStringList{"de Vries", "van Dijk", QString::fromUtf8("Zoë")};
    QTest::newRow("neither") << "x" << QStringList{};
}

void DbfFilterPanelTest::yesNoFields() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    MembersScreen screen;
    for (const char* name : {"Bakker", "Dekker"}) {
        // findKey puts the table on the named member; QVERIFY stops the test before edit could
        // change another record.
        QVERIFY(screen.members.findKey(QString(name)));
        screen.members.edit();
        // Only Bakker and Dekker are set; the other three, never set, count as false and appear
        // under Nee.
        screen.members.setBoolean("Jan", true);
        screen.members.post();
    }
    screen.panel.addField("Jan", 3);
    screen.panel.setFilterActive(true);
    typeInto(screen.panel.editFor("Jan"), typed);
    QCOMPARE(visibleValues(screen.members, "Naam"), expected);
}

void DbfFilterPanelTest::memoTextIgnoresCase() {
    OpenAdministration admin;
    DbfTable& log = admin.data.mailtjestabel;
    // Mmail holds two lines, with the subject only on the second, so a match must search past the
    // newline.
    for (const char* text : {"Uitnodiging ALV", "Herinnering contributie", "Verslag alv"}) {
        log.append();
        log.setString("Mnaam", QString::fromLatin1(text));
        log.setString("Mmail", QStringLiteral("Beste lid,\n%1").arg(QString::fromLatin1(text)));
        log.post();
    }
    TDBFilterPanel panel(log);
    panel.addField("Mmail", 30, TDBFilterPanel::ctInternal);
    panel.setFilterActive(true);
    // alv finds ALV and alv alike, and leaves out the memo that lacks it.
    typeInto(panel.editFor("Mmail"), "alv");
    QCOMPARE(visibleValues(log, "Mnaam"), (QStringList{"Uitnodiging ALV", "Verslag alv"}));
}

void DbfFilterPanelTest::defaultComparisonsFollowTheFieldType() {
    OpenItemsScreen screen;
    // The fixture gave Datum and Bedrag no compare type, so these show the defaults for date and
    // amount fields, while the description keeps the ctInternal it was given explicitly.
    QCOMPARE(screen.panel.compareType("Datum"), TDBFilterPanel::ctExact);
    QCOMPARE(screen.panel.compareType("Bedrag"), TDBFilterPanel::ctExact);
    QCOMPARE(screen.panel.compareType("Omschrijving"), TDBFilterPanel::ctInternal);
    MembersScreen members;
    members.panel.addField("Naam");
    QCOMPARE(members.panel.compareType("Naam"), TDBFilterPanel::ctInitial);
}

void DbfFilterPanelTest::headingAndBoxesStandInTheirOrder_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("side by side") << Qt::Horizontal;
    QTest::newRow("one a line") << Qt::Vertical;
}

void DbfFilterPanelTest::headingAndBoxesStandInTheirOrder() {
    QFETCH(Qt::Orientation, orientation);
    OpenItemsScreen screen;
    screen.panel.setOrientation(orientation);
    screen.panel.setLabel("Bedrag", "Openstaand");
    // Positions are only meaningful once the window is exposed and both layouts have been
    // activated.
    QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
    screen.window.layout()->activate();
    screen.panel.layout()->activate();

    auto* heading = screen.panel.findChild<QLabel*>("heading");
    QVERIFY(heading && heading->isVisible());
    QCOMPARE(heading->text(), QString("FILTER OPENSTAANDE POSTEN"));
    QCOMPARE(screen.panel.fieldNames(), (QStringList{"Datum", "Omschrijving", "Bedrag"}));

    const QStringList labels{"Datum", "Omschrijving", "Openstaand"};
    int previous = -1;
    for (int i = 0; i < labels.size(); ++i) {
        QLineEdit* box = screen.panel.editFor(screen.panel.fieldNames()[i]);
        QLabel* label = nullptr;
        // The buddy link ties a label to its box; if several labels point to the same box, the
        // last one found wins.
        for (QLabel* candidate : screen.panel.findChildren<QLabel*>()) {
            label = candidate->buddy() == box ? candidate : label;
        }
        QVERIFY(label);
        QCOMPARE(label->text(), labels[i]);
        // Every box stands below the heading in both orientations.
        QVERIFY(heading->y() < box->y());
        // Horizontal: boxes run left to right with each label above its box. Vertical: boxes run
        // top to bottom with each label to the left. previous starts at -1, so the first box
        // always passes.
        if (orientation == Qt::Horizontal) {
            QVERIFY(box->x() > previous);
            QVERIFY(label->y() + label->height() <= box->y());
            previous = box->x();
        } else {
            QVERIFY(box->y() > previous);
            QVERIFY(label->x() + label->width() <= box->x());
            previous = box->y();
        }
    }
    // Thirty characters against the default fifteen.
    const double ratio = double(screen.panel.editFor("Omschrijving")->width()) /
                         screen.panel.editFor("Datum")->width();
    // Frames and margins do not scale with the character count, so the ratio is allowed a range
    // around 2 instead of exactly 2.
    QVERIFY2(ratio > 1.6 && ratio < 2.2, qPrintable(QString::number(ratio)));
}

void DbfFilterPanelTest::switchingOffShowsEveryRowAndOnFiltersAgain() {
    OpenItemsScreen screen;
    screen.type("Omschrijving", "zaal");
    screen.expectRows({"Huur zaal maart", "huur zaal april"});

    screen.panel.setFilterActive(false);
    // Switching off keeps the typed text in the box, which is why switching on again restores the
    // same two rows.
    QVERIFY(!screen.panel.filterActive());
    QCOMPARE(screen.panel.editFor("Omschrijving")->text(), QString("zaal"));
    screen.expectRows(kAllItems);

    screen.panel.setFilterActive(true);
    screen.expectRows({"Huur zaal maart", "huur zaal april"});
}

void DbfFilterPanelTest::boxesFilterNothingWhileSwitchedOff() {
    OpenItemsScreen screen(false);
    screen.items.moveTo(4);
    QSignalSpy changed(&screen.panel, &TDBFilterPanel::OnEditChange);
    screen.type("Omschrijving", "zaal");
    // All four letters of zaal still signal while the filter is off, but every row keeps passing.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(screen.items.recNo(), 1); // every row passes, so the first row is the first passing
    screen.expectRows(kAllItems);

    screen.panel.setFilterActive(true);
    screen.expectRows({"Huur zaal maart", "huur zaal april"});
}

void DbfFilterPanelTest::everyChangeMovesToFirstPassingRowThenSignals() {
    OpenItemsScreen screen;
    struct Seen {
        int recNo;
        int count;
        QString description;
    };
    QList<Seen> seen;
    // The handler runs inside each signal, so it records where the table already stands when
    // OnEditChange fires.
    QObject::connect(&screen.panel, &TDBFilterPanel::OnEditChange, [&] {
        seen.append({screen.items.recNo(), screen.items.recordCount(),
                     screen.items.asString("Omschrijving")});
    });

    screen.items.moveTo(5);
    screen.type("Omschrijving", "april");
    // Five letters in april give five signals, and each finds the table already on the first
    // passing row.
    QCOMPARE(seen.size(), 5);
    for (const Seen& at : seen) {
        QCOMPARE(at.recNo, 1);
    }
    QCOMPARE(seen.last().description, QString("huur zaal april"));
    QCOMPARE(seen.last().count, 1);

    // Switching off emits one signal, with all five rows back and the table on the first.
    screen.panel.setFilterActive(false);
    QCOMPARE(seen.size(), 6);
    QCOMPARE(seen.last().recNo, 1);
    QCOMPARE(seen.last().count, 5);
    QCOMPARE(seen.last().description, QString("Huur zaal maart"));
    QCOMPARE(screen.model.rowCount(), 5);

    // A filter that hides every row leaves the table and the grid empty.
    screen.panel.setFilterActive(true);
    // Switching on adds one signal and the single digit one more: 6 + 1 + 1 = 8. No amount equals
    // 9, so record 0 and an empty count.
    screen.type("Bedrag", "9");
    QCOMPARE(seen.size(), 8);
    QCOMPARE(seen.last().recNo, 0);
    QCOMPARE(seen.last().count, 0);
    QCOMPARE(screen.model.rowCount(), 0);
    QCOMPARE(screen.grid.currentIndex().row(), -1);
}

void DbfFilterPanelTest::clearEntriesEmptiesEveryBox() {
    OpenItemsScreen screen;
    screen.type("Datum", "01-04-2026");
    screen.type("Omschrijving", "huur");
    screen.type("Bedrag", "125");
    screen.expectRows({"huur zaal april"});

    QSignalSpy changed(&screen.panel, &TDBFilterPanel::OnEditChange);
    screen.panel.clearEntries();
    // Clearing three filled boxes emits one signal, not one per box, and leaves the filter on.
    QCOMPARE(changed.count(), 1);
    for (const QString& field : screen.panel.fieldNames()) {
        QVERIFY(screen.panel.editFor(field)->text().isEmpty());
    }
    QVERIFY(screen.panel.filterActive());
    screen.expectRows(kAllItems);

    screen.panel.clearEntries();
    // Boxes that are already empty emit nothing.
    QCOMPARE(changed.count(), 1); // nothing left to clear
}

void DbfFilterPanelTest::rowsPostedWhileFilteredAreFilteredToo() {
    OpenItemsScreen screen;
    screen.type("Omschrijving", "huur");
    // Records posted while the filter is on are filtered too: Contributie lacks huur and stays
    // hidden, while Huur juni shows.
    addOpenItem(screen.items, QDate(2026, 6, 1), "Contributie", 10);
    addOpenItem(screen.items, QDate(2026, 6, 1), "Huur juni", 125);
    // The model only picks up the new rows on reload.
    screen.model.reload();
    screen.expectRows({"Huur zaal maart", "huur zaal april", "Afrekening HUUR", "Huur juni"});

    screen.panel.clearEntries();
    // 5 original items plus 2 posted ones give 7.
    QCOMPARE(screen.model.rowCount(), 7);
}

void DbfFilterPanelTest::anEditInProgressIsPostedFirst() {
    OpenItemsScreen screen;
    screen.items.moveTo(2);
    screen.items.edit();
    // Record 2 is left in edit with an unposted description; typing into the panel posts it first,
    // so the new text is filtered and shows up as the second row.
    screen.items.setString("Omschrijving", "Drukwerk huur");
    screen.type("Omschrijving", "huur");
    QCOMPARE(screen.items.state(), DbfTable::State::Browse);
    screen.expectRows({"Huur zaal maart", "Drukwerk huur", "huur zaal april", "Afrekening HUUR"});
}

void DbfFilterPanelTest::aFieldTheTableLacksMatchesNothing() {
    OpenItemsScreen screen;
    screen.panel.addField("Bestaatniet");
    // ignoreMessage also makes the test fail if no warning naming the field is emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Bestaatniet"));
    screen.type("Bestaatniet", "x");
    screen.expectRows({});
    screen.panel.clearEntries();
    // Clearing the box of the unknown field lifts its filter and every row returns.
    screen.expectRows(kAllItems);
}

KIWO_QTEST(DbfFilterPanelTest)

#include "dbfilterpanel_test.moc"

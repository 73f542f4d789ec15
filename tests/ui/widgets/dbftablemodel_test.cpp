/*
 * Tests DbfTableModel, which shows a DbfTable's records as grid rows through a list of columns,
 * and TableCursorLink, which keeps a TableGrid's current row and the table's cursor together.
 * JournalList builds three journal entries and a six-column model that includes a computed
 * account-name lookup. OpenItemsGrid shows four payables in a window so that clicks and keys can
 * be tried. Model row r is record r + 1, since recNo is 1-based with 0 for none. The model fixes
 * its row count at reload, so tests reload after appending or deleting, as screens do.
 */
#include "support/administration.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Kind = DbfTableModel::Kind;

// The journal grid: whole numbers, a date, text, an account name looked up in the accounts
// table, and an amount.
struct JournalList {
    // Row 2 has no date, to show an empty date cell; row 3 has account 999, which the lookup
    // cannot find, and an amount that needs millions grouping and rounding to cents.
    JournalList() {
        addRow(1, QDate(2026, 3, 1), "Contributie maart", 101, 1234.5);
        addRow(2, QDate(), "Correctie", 102, -20);
        addRow(3, QDate(2026, 12, 31), "Subsidie", 999, 1234567.891);
        model.reload(); // as a screen does when it is shown
    }

    void addRow(int number, QDate date, const char* description, int from, double amount) {
        journal.append();
        journal.setInteger("JrNr", number);
        journal.setDate("Datum", date);
        journal.setString("Omschrijving", description);
        journal.setInteger("Vanrekening", from);
        journal.setFloat("Bedrag", amount);
        journal.post();
    }

    OpenAdministration admin;
    DbfTable& journal = admin.data.journaaltabel;
    DbfTable& accounts = admin.data.rekeningtabel;
    // A column takes a field, a heading and a kind; a bare field name uses the field name as
    // heading and shows as text.
    DbfTableModel model{journal,
                        {{"JrNr", "Boekst", Kind::WholeNumber},
                         {"Datum", "Datum", Kind::Date},
                         {"Omschrijving"},
                         {"Vanrekening", "Rek,", Kind::WholeNumber},
                         DbfTableModel::Column::computed(
                             "van",
                             [this](const RecordView& row) {
                                 // accounts is declared before model, so it is already bound when
                                 // the lambda runs; per the expected cells, 101 and 102 give Bank
                                 // 1 and Bank 2 and 999 gives an empty string.
                                 return accounts.lookup(row.asFloat("Vanrekening"), "Naam");
                             }),
                         {"Bedrag", "Bedrag", Kind::Amount}}};
};

// A grid over the payables, as the settle screens show it.
struct OpenItemsGrid {
    // Records 1 to 4; deleting Drukwerk in reloadSelectsTheRowTheTableIsOn leaves Bloemen as the
    // following record.
    OpenItemsGrid() {
        addOpenItem(items, QDate(2026, 3, 1), "Huur zaal", 125);
        addOpenItem(items, QDate(2026, 3, 15), "Drukwerk", 12.5);
        addOpenItem(items, QDate(2026, 4, 1), "Bloemen", 40);
        addOpenItem(items, QDate(2026, 4, 20), "Koffie", 7.25);
        // The table stands on its first record before the first reload, which is why the grid
        // starts on row 0.
        items.first();
        model.reload();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&grid);
        link = new TableCursorLink(&grid, &model);
        window.resize(500, 300);
        window.show();
    }

    // Clicks land on column 1, the description, of the given row.
    void clickRow(int row) { user::clickCell(&grid, model.index(row, 1)); }

    int gridRow() const {
        const QModelIndex current = grid.currentIndex();
        return current.isValid() ? current.row() : -1;
    }

    OpenAdministration admin;
    DbfTable& items = admin.data.betalentabel;
    DbfTableModel model{
        items,
        {{"Datum", "Datum", Kind::Date}, {"Omschrijving"}, {"Bedrag", "Bedrag", Kind::Amount}}};
    QWidget window;
    // Declared after window, so it is destroyed first even though the layout made it a child of
    // window.
    TableGrid grid;
    TableCursorLink* link = nullptr;
};

} // namespace

class DbfTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void showsColumnsFormatted_data();
    void showsColumnsFormatted();
    void headingsAndAlignment();
    void amountsFollowTheDecimalCommaSetting();
    void readingCellsLeavesCursorAndEditAlone();
    void followsPostAndDeleteAfterReload();
    void missingFieldsAndClosedTablesShowNothing();
    void rowColourComesFromTheRecord();
    void clickingARowPositionsTheTable();
    void keysMoveTheTableAlong();
    void reloadSelectsTheRowTheTableIsOn();
};

void DbfTableModelTest::showsColumnsFormatted_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    // 1234.5 shows as 1,234.50: dates as day-month-year, amounts with two decimals and comma
    // grouping, and the looked-up account name in the computed column.
    QTest::newRow("whole numbers, date, lookup, amount")
        << 0 << QStringList{"1", "01-03-2026", "Contributie maart", "101", "Bank 1", "1,234.50"};
    // An empty date shows as an empty cell and -20 as -20.00.
    QTest::newRow("no date, negative amount")
        << 1 << QStringList{"2", "", "Correctie", "102", "Bank 2", "-20.00"};
    // 1234567.891 rounds to 1,234,567.89, and the unknown account shows nothing.
    QTest::newRow("unknown account, millions")
        << 2 << QStringList{"3", "31-12-2026", "Subsidie", "999", "", "1,234,567.89"};
}

void DbfTableModelTest::showsColumnsFormatted() {
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    JournalList list;
    QCOMPARE(list.model.rowCount(), 3);
    QCOMPARE(list.model.columnCount(), 6);
    QStringList shown;
    for (int column = 0; column < list.model.columnCount(); ++column) {
        shown << list.model.index(row, column).data().toString();
    }
    QCOMPARE(shown, cells);
}

void DbfTableModelTest::headingsAndAlignment() {
    JournalList list;
    QStringList headings;
    for (int column = 0; column < list.model.columnCount(); ++column) {
        headings << list.model.headerData(column, Qt::Horizontal).toString();
    }
    QCOMPARE(headings, (QStringList{"Boekst", "Datum", "Omschrijving", "Rek,", "van", "Bedrag"}));

    auto alignment = [&](int column) {
        return Qt::Alignment(list.model.index(0, column).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    // Text aligns left, while amounts and whole numbers align right.
    QCOMPARE(alignment(2), Qt::AlignLeft);
    QCOMPARE(alignment(5), Qt::AlignRight);
    QCOMPARE(alignment(0), Qt::AlignRight);

    // setColumns replaces the whole list, so column 0 is now the description, with an explicit
    // centred alignment and an empty heading.
    list.model.setColumns({{"Omschrijving", "", Kind::Text, Qt::AlignHCenter}});
    QCOMPARE(alignment(0), Qt::AlignHCenter);
    // An empty heading falls back to the field name.
    QCOMPARE(list.model.headerData(0, Qt::Horizontal).toString(), QString("Omschrijving"));
    // Cells cannot be edited through the grid.
    QVERIFY(!(list.model.flags(list.model.index(0, 0)) & Qt::ItemIsEditable));
}

void DbfTableModelTest::amountsFollowTheDecimalCommaSetting() {
    JournalList list;
    QSignalSpy changed(&list.model, &QAbstractItemModel::dataChanged);
    // One dataChanged signal covers the whole change of format.
    list.model.setNumberFormat(NumberFormat::withDecimalComma(true));
    QCOMPARE(changed.count(), 1);
    // With a decimal comma the roles swap: 1234.5 becomes 1.234,50.
    QCOMPARE(list.model.text(0, 5), QString("1.234,50"));
    QCOMPARE(list.model.text(2, 5), QString("1.234.567,89"));
}

void DbfTableModelTest::readingCellsLeavesCursorAndEditAlone() {
    JournalList list;
    // Reading every cell must leave the cursor on record 2, where the test put it.
    list.journal.moveTo(2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            list.model.index(row, column).data();
        }
    }
    QCOMPARE(list.journal.recNo(), 2);

    list.journal.edit();
    list.journal.setString("Omschrijving", "Nog niet vastgelegd");
    // The model shows posted values only, so the pending text appears only after post, and reading
    // does not end the edit.
    QCOMPARE(list.model.text(1, 2), QString("Correctie"));
    QCOMPARE(list.journal.state(), DbfTable::State::Edit);
    list.journal.post();
    QCOMPARE(list.model.text(1, 2), QString("Nog niet vastgelegd"));
}

void DbfTableModelTest::followsPostAndDeleteAfterReload() {
    JournalList list;
    // Each reload resets the model once.
    QSignalSpy reset(&list.model, &QAbstractItemModel::modelReset);
    list.addRow(4, QDate(2026, 5, 1), "Nagekomen", 101, 10);
    list.model.reload();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(columnTexts(list.model, 2),
             (QStringList{"Contributie maart", "Correctie", "Subsidie", "Nagekomen"}));

    list.journal.moveTo(2);
    // Deleting record 2 removes Correctie; the row count stays stale until the next reload.
    list.journal.deleteRecord();
    // Until the reload the grid still counts four rows; the one past the end reads as empty.
    QCOMPARE(list.model.rowCount(), 4);
    // The stale last row reads as an invalid value, not as another record's data.
    QVERIFY(!list.model.index(3, 2).data().isValid());
    list.model.reload();
    QCOMPARE(columnTexts(list.model, 2),
             (QStringList{"Contributie maart", "Subsidie", "Nagekomen"}));
    QCOMPARE(columnTexts(list.model, 5), (QStringList{"1,234.50", "1,234,567.89", "10.00"}));
}

void DbfTableModelTest::missingFieldsAndClosedTablesShowNothing() {
    JournalList list;
    list.model.setColumns({{"Bestaatniet"}, {"Omschrijving"}});
    // A column for a field the table lacks shows empty text on every row, while the other columns
    // still work.
    QCOMPARE(columnTexts(list.model, 0), (QStringList{"", "", ""}));
    QCOMPARE(columnTexts(list.model, 1),
             (QStringList{"Contributie maart", "Correctie", "Subsidie"}));

    list.journal.close();
    // A closed table gives invalid cell data, and a reload then gives zero rows.
    QVERIFY(!list.model.index(0, 1).data().isValid());
    list.model.reload();
    QCOMPARE(list.model.rowCount(), 0);
}

void DbfTableModelTest::rowColourComesFromTheRecord() {
    JournalList list;
    list.model.setRowColour([](const RecordView& row) {
        // An invalid QColor means no background, so only negative amounts colour their row; row 1
        // holds -20 and turns red.
        return row.asFloat("Bedrag") < 0 ? QColor(Qt::red) : QColor();
    });
    // Row 1 is Correctie with -20, the only negative amount.
    QCOMPARE(list.model.index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!list.model.index(0, 2).data(Qt::BackgroundRole).isValid());
}

void DbfTableModelTest::clickingARowPositionsTheTable() {
    OpenItemsGrid screen;
    QSignalSpy moved(screen.link, &TableCursorLink::currentRecordChanged);
    for (int row : {2, 0, 3}) {
        screen.clickRow(row);
        // Clicking row r puts the table on record r + 1 and selects exactly one row.
        QCOMPARE(screen.items.recNo(), row + 1);
        QCOMPARE(screen.items.asString("Omschrijving"), screen.model.text(row, 1));
        QCOMPARE(screen.grid.selectionModel()->selectedRows().size(), 1);
    }
    // Each of the three clicks emits one currentRecordChanged.
    QCOMPARE(moved.count(), 3);
}

void DbfTableModelTest::keysMoveTheTableAlong() {
    OpenItemsGrid screen;
    screen.clickRow(1);
    // Down from row 1 moves the table to row 2, Bloemen.
    QTest::keyClick(&screen.grid, Qt::Key_Down);
    QCOMPARE(screen.items.asString("Omschrijving"), QString("Bloemen"));
    // Ctrl+Home moves the table to its first record.
    QTest::keyClick(&screen.grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(screen.items.recNo(), 1);
}

void DbfTableModelTest::reloadSelectsTheRowTheTableIsOn() {
    OpenItemsGrid screen;
    QCOMPARE(screen.gridRow(), 0); // a freshly opened table stands on its first row

    // Settling the selected item deletes it; the table moves to the following row.
    screen.clickRow(1);
    QSignalSpy moved(screen.link, &TableCursorLink::currentRecordChanged);
    // The table moves to the following record after the delete; reload then selects that record,
    // now model row 1, and emits once.
    screen.items.deleteRecord();
    screen.model.reload();
    QCOMPARE(screen.gridRow(), 1);
    QCOMPARE(screen.model.text(screen.gridRow(), 1), QString("Bloemen"));
    QCOMPARE(screen.items.asString("Omschrijving"), QString("Bloemen"));
    QCOMPARE(moved.count(), 1);

    // The screen moved the table itself.
    screen.items.last();
    // The table moved without the grid knowing; showTablePosition brings the grid to the last of
    // the three rows and emits again.
    screen.link->showTablePosition();
    QCOMPARE(screen.gridRow(), 2);
    QCOMPARE(moved.count(), 2);

    // A filter that hides every row leaves nothing selected.
    screen.items.setFilter([](const RecordView&) { return false; });
    // A filter that rejects every record leaves zero rows, no current row and one more signal.
    screen.items.setFiltered(true);
    screen.model.reload();
    QCOMPARE(screen.model.rowCount(), 0);
    QCOMPARE(screen.gridRow(), -1);
    QCOMPARE(moved.count(), 3);
}

KIWO_QTEST(DbfTableModelTest)

#include "dbftablemodel_test.moc"

// An open table reads its rows straight from the file's pages: these tests cover what that
// must not change — rows added while it is open, rows added by another program, indexes built
// only when first used, and damaged rows of a large table refused by name.

#include "core/data/dataerror.h"
#include "core/data/dbfformat.h"
#include "core/data/dbftable.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

void appendMember(DbfTable& table, const QString& name) {
    table.append();
    table.setString("Naam", name);
    table.post();
}

TEST(MappedTable, GrowsPastItsMappedRowsAndKeepsEveryRowInMemoryAndInTheFile) {
    TempDir dir;
    tablefiles::createTable(dir.path(), schemas::leden().fileName, schemas::leden().fields);
    DbfTable table(schemas::leden().fileName);
    table.setDirectory(dir.path());
    table.open();
    appendMember(table, "Eerste");
    table.close();
    table.open(); // now the first row is the file's own page
    const RecordView first = table.rowView(1);
    EXPECT_EQ(first.asString("Naam"), "Eerste");
    // Far more than the room kept behind the mapped rows.
    const int added = (3 << 20) / table.recordLength();
    for (int row = 0; row < added; ++row) {
        appendMember(table, QStringLiteral("Lid %1").arg(row));
    }
    EXPECT_EQ(table.recordCount(), added + 1);
    EXPECT_EQ(table.rowView(1).asString("Naam"), "Eerste");
    EXPECT_EQ(table.rowView(added + 1).asString("Naam"), QStringLiteral("Lid %1").arg(added - 1));
    table.close();
    table.open();
    EXPECT_EQ(table.recordCount(), added + 1);
    EXPECT_EQ(table.rowView(added).asString("Naam"), QStringLiteral("Lid %1").arg(added - 2));
}

TEST(MappedTable, RowAddedByAnotherProgramIsSeenAfterRefreshAndChangesNothingBefore) {
    TempDir dir;
    ASSERT_EQ(QProcess::execute(KIWO_BINARY, {"init", dir.path()}), 0);
    DbfTable journal(schemas::journaal().fileName);
    journal.setDirectory(dir.path());
    journal.open();
    ASSERT_EQ(journal.recordCount(), 0);

    ASSERT_EQ(QProcess::execute(KIWO_BINARY, {"book", dir.path(), "101", "701", "12.50", "--desc",
                                              "contributie"}),
              0);
    EXPECT_EQ(journal.recordCount(), 0); // the rows as read, until the table is refreshed
    journal.refresh();
    ASSERT_EQ(journal.recordCount(), 1);
    journal.first();
    EXPECT_EQ(journal.asString("Omschrijving"), "contributie");
    EXPECT_DOUBLE_EQ(journal.asFloat("Bedrag"), 12.5);
}

TEST(MappedTable, IndexBuiltOnFirstUseOrdersRowsWrittenBeforeIt) {
    TempDir dir;
    tablefiles::createTable(dir.path(), schemas::leden().fileName, schemas::leden().fields);
    DbfTable table(schemas::leden().fileName);
    table.setDirectory(dir.path());
    table.setIndexDefinitions({{"NAAM", "Naam"}});
    table.open();
    for (const char* name : {"Visser", "Bakker", "Mulder"}) {
        appendMember(table, QString::fromUtf8(name));
    }
    table.first();
    table.edit();
    table.setString("Naam", "Smit"); // "Visser" becomes "Smit" before the index exists
    table.post();
    table.setIndexName("NAAM");
    QStringList names;
    for (table.first(); !table.eof(); table.next()) {
        names << table.asString("Naam");
    }
    EXPECT_EQ(names, QStringList({"Bakker", "Mulder", "Smit"}));
    EXPECT_TRUE(table.findKey(QStringLiteral("smit")));
    EXPECT_FALSE(table.findKey(QStringLiteral("Visser")));
}

// Marks row `row` (0-based) of the table file with a byte that is no deletion mark.
void damageRow(const QString& path, int row) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(12);
    const int headerLength = static_cast<unsigned char>(header[8]) | (header[9] << 8);
    const int recordLength = static_cast<unsigned char>(header[10]) | (header[11] << 8);
    file.seek(headerLength + qint64(row) * recordLength);
    file.write("X", 1);
}

TEST(MappedTable, DamagedRowOfALargeTableIsRefusedByNameWhenRead) {
    TempDir dir;
    tablefiles::createTable(dir.path(), schemas::journaal().fileName, schemas::journaal().fields);
    DbfTable journal(schemas::journaal().fileName);
    journal.setDirectory(dir.path());
    journal.open();
    RecordStore rows;
    rows.reset(journal.recordLength(), 0);
    const int count = (2 << 20) / journal.recordLength();
    for (int row = 0; row < count; ++row) {
        std::memset(rows.appendRecord(), ' ', size_t(journal.recordLength()));
    }
    journal.replaceRecords(rows);
    const QString path = journal.openPath();
    journal.close();
    damageRow(path, count / 3);

    journal.open(); // a large table is checked as its rows are read
    for (const auto& read : std::initializer_list<std::function<void()>>{
             [&] { journal.forEachStoredRecord([](const RecordView&) {}); },
             [&] {
                 journal.recordCount();
             }}) {
        try {
            read();
            ADD_FAILURE() << "the damaged row was read";
        } catch (const DataError& error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::number(count / 3 + 1)));
        }
    }
}

} // namespace

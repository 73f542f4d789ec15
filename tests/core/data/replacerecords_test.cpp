/*
 * Tests DbfTable::replaceRecords, which exchanges all rows of an open table for the records held
 * in a RecordStore. Each test starts from a shared-open statement table with two rows. fill builds
 * raw records of the table's layout directly, not through the cursor. storedTexts opens a second
 * DbfTable to read what is on disk. The tests check that the new rows replace the old ones, that
 * an empty store empties the table, and that refused requests leave the table unchanged and the
 * store filled.
 */
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "support/administration.h"
#include "support/tempdir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A statement table with two rows, opened as the program opens it: shared.
class ReplaceRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // The file name and fields come from the same schema that table_ is constructed with.
        tablefiles::createTable(dir_.path(), schemas::hulp().fileName, schemas::hulp().fields);
        table_.setDirectory(dir_.path());
        table_.open();
        for (const char* text : {"oud een", "oud twee"}) {
            table_.append();
            table_.setString("Omschrijving", text);
            table_.post();
        }
    }

    // Records of the table's layout with these descriptions, built without the cursor.
    void fill(RecordStore& rows, const QStringList& texts) {
        // The byte offset of the description field within a record, read from the table's own
        // field list.
        const int offset = table_.fields()[size_t(table_.fieldIndex("Omschrijving"))].offset;
        // The store's record length must match the table's.
        rows.reset(table_.recordLength(), 0);
        for (const QString& text : texts) {
            char* record = rows.appendRecord();
            // Blanks fill the whole record, including the first byte. The test below shows that a
            // record whose first byte is 'X' is refused.
            std::memset(record, ' ', size_t(table_.recordLength()));
            // Copies text.size() bytes of the Latin-1 form, so each character must map to one byte
            // and the text must fit the field.
            std::memcpy(record + offset, text.toLatin1().constData(), size_t(text.size()));
        }
    }

    // The rows as another program reads them beside this one.
    QStringList storedTexts() {
        // A separate open of the same file, so the result reflects what was written to disk, not
        // the cursor's copy.
        DbfTable reader(schemas::hulp().fileName);
        reader.setDirectory(dir_.path());
        reader.open();
        return visibleValues(reader, "Omschrijving");
    }

    TempDir dir_;
    DbfTable table_{schemas::hulp().fileName};
};

TEST_F(ReplaceRecords, TheNewRowsTakeThePlaceOfTheOld) {
    const QStringList texts = {"nieuw een", "nieuw twee", "nieuw drie"};
    RecordStore rows;
    fill(rows, texts);
    table_.replaceRecords(rows);
    // A successful replacement leaves the store empty.
    EXPECT_EQ(rows.count(), 0u);
    EXPECT_EQ(visibleValues(table_, "Omschrijving"), texts);
    EXPECT_EQ(storedTexts(), texts);
}

TEST_F(ReplaceRecords, NoRecordsEmptiesTheTable) {
    RecordStore none;
    table_.replaceRecords(none);
    EXPECT_TRUE(table_.isEmpty());
    EXPECT_EQ(storedTexts(), QStringList());
}

TEST_F(ReplaceRecords, BadRequestsChangeNothing) {
    RecordStore unmarked;
    fill(unmarked, {"goed", "zonder markering"});
    *unmarked.record(1) = 'X';
    // Both a record whose first byte is not blank and a store whose record length differs from the
    // table's are refused with DataError.
    EXPECT_THROW(table_.replaceRecords(unmarked), DataError);
    RecordStore otherLayout;
    otherLayout.reset(table_.recordLength() + 1, 0);
    std::memset(otherLayout.appendRecord(), ' ', size_t(table_.recordLength() + 1));
    EXPECT_THROW(table_.replaceRecords(otherLayout), DataError);

    RecordStore good;
    fill(good, {"goed", "ook goed"});
    DbfTable otherProgram(schemas::hulp().fileName);
    otherProgram.setDirectory(dir_.path());
    otherProgram.open();
    // While a second DbfTable has the file open, the replacement is refused. The store keeps its
    // two records and both views still show the old rows.
    EXPECT_THROW(table_.replaceRecords(good), DataError);
    EXPECT_EQ(good.count(), 2u);
    EXPECT_EQ(visibleValues(table_, "Omschrijving"), QStringList({"oud een", "oud twee"}));
    EXPECT_EQ(visibleValues(otherProgram, "Omschrijving"), QStringList({"oud een", "oud twee"}));
    // The table is still shared: once the other program is done, the replacement goes ahead.
    otherProgram.close();
    // Once the other open is closed, the same store is accepted.
    table_.replaceRecords(good);
    EXPECT_EQ(storedTexts(), QStringList({"goed", "ook goed"}));
}

} // namespace

#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "support/administration.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// A statement table with two rows, opened exclusively as a replacement needs it.
class ReplaceRecords : public ::testing::Test {
protected:
    void SetUp() override {
        tablefiles::createTable(dir_.path(), schemas::hulp().fileName, schemas::hulp().fields);
        table_.setDirectory(dir_.path());
        table_.setExclusive(true);
        table_.open();
        for (const char* text : {"oud een", "oud twee"}) {
            table_.append();
            table_.setString("Omschrijving", text);
            table_.post();
        }
    }

    // Records of the table's layout with these descriptions, built without the cursor.
    QByteArray records(const QStringList& texts, char flag = ' ') {
        const int offset = table_.fields()[size_t(table_.fieldIndex("Omschrijving"))].offset;
        QByteArray bytes;
        for (const QString& text : texts) {
            QByteArray record(table_.recordLength(), ' ');
            record[0] = flag;
            record.replace(offset, text.size(), text.toLatin1());
            bytes += record;
        }
        return bytes;
    }

    QStringList storedTexts() {
        DbfTable reader(schemas::hulp().fileName);
        reader.setDirectory(dir_.path());
        table_.close();
        reader.open();
        return visibleValues(reader, "Omschrijving");
    }

    TempDir dir_;
    DbfTable table_{schemas::hulp().fileName};
};

TEST_F(ReplaceRecords, TheNewRowsTakeThePlaceOfTheOld) {
    const QStringList texts = {"nieuw een", "nieuw twee", "nieuw drie"};
    table_.replaceRecords(records(texts).constData(), 3);
    EXPECT_EQ(visibleValues(table_, "Omschrijving"), texts);
    EXPECT_EQ(storedTexts(), texts);
}

TEST_F(ReplaceRecords, NoRecordsEmptiesTheTable) {
    table_.replaceRecords(nullptr, 0);
    EXPECT_TRUE(table_.isEmpty());
    EXPECT_EQ(storedTexts(), QStringList());
}

TEST_F(ReplaceRecords, BadRequestsChangeNothing) {
    const QByteArray unmarked = records({"goed", "zonder markering"});
    QByteArray broken = unmarked;
    broken[table_.recordLength()] = 'X';
    EXPECT_THROW(table_.replaceRecords(broken.constData(), 2), DataError);

    table_.close();
    table_.setExclusive(false);
    table_.open();
    EXPECT_THROW(table_.replaceRecords(unmarked.constData(), 2), DataError);
    EXPECT_EQ(storedTexts(), QStringList({"oud een", "oud twee"}));
}

} // namespace

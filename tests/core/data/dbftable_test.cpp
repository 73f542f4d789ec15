/*
 * Exercises DbfTable on table files created in temporary directories: cursor movement, index order
 * and key lookup, filters, the edit, insert, post and cancel states, typed field access by
 * case-insensitive names, and the table-file helpers for packing, emptying and copying. Each test
 * creates the file first, with tablefiles::createTable or a FreshAdministration, then sets the
 * directory and opens the table before any cursor or field call. A second DbfTable on the same
 * file acts as another shared user, which is how refresh and exclusive open are checked. The
 * parameterised suite at the end writes texts longer than their field and checks that the rest of
 * the record survives.
 */
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "support/administration.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A members table with a few names, opened shared with its name index.
class MembersTable : public ::testing::Test {
protected:
    void SetUp() override {
        tablefiles::createTable(dir.path(), schemas::leden().fileName, schemas::leden().fields);
        table.setDirectory(dir.path());
        // Index definitions are set before open so that setIndexFieldNames and setIndexName can
        // find the NAAM index later.
        table.setIndexDefinitions({{"NAAM", "Naam"}});
        table.open();
        // The names mix lower and upper case initials and a non-ASCII letter, so physical order,
        // case-insensitive key order and code page text can all be told apart.
        for (const char* name : {"de Vries", "Bakker", "aap", "Zoë", "jansen"}) {
            addMember(QString::fromUtf8(name));
        }
    }

    void addMember(const QString& name) {
        table.append();
        table.setString("Naam", name);
        table.post();
    }

    // Walks the whole view from first until eof and leaves the cursor at the end; callers that
    // need a position afterwards must move again.
    QStringList namesInViewOrder() {
        QStringList names;
        for (table.first(); !table.eof(); table.next()) {
            // The field is asked for as naam while rows are written as Naam, so this also relies
            // on case-insensitive field lookup.
            names << table.asString("naam");
        }
        return names;
    }

    TempDir dir;
    DbfTable table{schemas::leden().fileName};
};

TEST_F(MembersTable, PhysicalOrderWithoutIndexAndKeyOrderIgnoringCaseWithIt) {
    // With no index active, rows come back in the order they were appended.
    EXPECT_EQ(namesInViewOrder(), QStringList({"de Vries", "Bakker", "aap", "Zoë", "jansen"}));
    // Choosing the index by its field name must select the definition NAAM, and in it 'aap' sorts
    // before 'Bakker', showing case is ignored.
    table.setIndexFieldNames("Naam");
    EXPECT_EQ(table.indexName(), "NAAM");
    EXPECT_EQ(namesInViewOrder(), QStringList({"aap", "Bakker", "de Vries", "jansen", "Zoë"}));
    // An empty index name returns to physical order, while an unknown name throws DataError
    // instead of being ignored.
    table.setIndexName("");
    EXPECT_EQ(namesInViewOrder().first(), "de Vries");
    EXPECT_THROW(table.setIndexName("GEEN"), DataError);
}

TEST_F(MembersTable, CursorMovesAndReportsEndsAndPositions) {
    table.setIndexName("NAAM");
    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.recNo(), 1);
    // prior on the first row keeps the cursor there with bof still set rather than moving off the
    // table.
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.asString("Naam"), "aap");
    table.next();
    table.next();
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_EQ(table.asString("Naam"), "de Vries");
    // last sets eof at once while the cursor still sits on the last row, and a further next keeps
    // recNo at 5.
    table.last();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.asString("Naam"), QString::fromUtf8("Zoë"));
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.recNo(), 5);
    // moveTo takes a 1-based position in the current view, here index order, so position 2 is
    // Bakker.
    table.moveTo(2);
    EXPECT_EQ(table.asString("Naam"), "Bakker");
    EXPECT_EQ(table.recordCount(), 5);
}

TEST_F(MembersTable, FindKeyOnTextIndexIgnoresCase) {
    table.setIndexName("NAAM");
    // The key matches regardless of case; a miss returns false and leaves the cursor where the
    // last hit put it.
    EXPECT_TRUE(table.findKey(QString("JANSEN")));
    EXPECT_EQ(table.asString("Naam"), "jansen");
    EXPECT_FALSE(table.findKey(QString("Pietersen")));
    EXPECT_EQ(table.asString("Naam"), "jansen");
}

TEST_F(MembersTable, FilterHidesRowsFromCursorAndCountUntilSwitchedOff) {
    table.setIndexName("NAAM");
    table.setFilter([](const RecordView& row) {
        return row.asString("Naam").contains("a", Qt::CaseInsensitive);
    });
    EXPECT_EQ(table.recordCount(), 5); // installed but not switched on
    table.setFiltered(true);
    // Only names containing an a in either case pass, and recordCount follows the filter too.
    EXPECT_EQ(namesInViewOrder(), QStringList({"aap", "Bakker", "jansen"}));
    EXPECT_EQ(table.recordCount(), 3);
    // moveTo counts visible rows only, so position 3 is the last passing row.
    table.moveTo(3);
    EXPECT_EQ(table.recNo(), 3);
    // An edit that makes a row fail the filter hides it at once.
    table.first();
    // The first row in index order is aap; renaming it to Olie removes its only a, so after post
    // the count drops to 2 without calling setFiltered again.
    table.edit();
    table.setString("Naam", "Olie");
    table.post();
    EXPECT_EQ(table.recordCount(), 2);
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 5);
    // liveRecordCount ignores the filter, and with the filter off both counts agree.
    EXPECT_EQ(table.liveRecordCount(), 5);
}

TEST_F(MembersTable, FilterThatPassesNothingLeavesAnEmptyView) {
    table.setFilter([](const RecordView&) { return false; });
    table.setFiltered(true);
    // With nothing visible the cursor is at both ends, recNo is 0, a field reads as empty text,
    // and deleting throws because there is no current row.
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recNo(), 0);
    EXPECT_EQ(table.asString("Naam"), "");
    EXPECT_THROW(table.deleteRecord(), DataError);
}

TEST_F(MembersTable, RowViewReadsVisibleRowsWithoutMovingTheCursor) {
    table.setIndexName("NAAM");
    table.setFilter([](const RecordView& row) { return !row.asString("Naam").startsWith("d"); });
    table.setFiltered(true);
    // The cursor is put on row 2 first so the loop below can show that rowView does not move it.
    table.moveTo(2);
    QStringList names;
    // rowView takes 1-based positions in the filtered, indexed view; de Vries is filtered out,
    // leaving four rows.
    for (int row = 1; row <= table.recordCount(); ++row) {
        names << table.rowView(row).asString("Naam");
    }
    EXPECT_EQ(names, QStringList({"aap", "Bakker", "jansen", QString::fromUtf8("Zoë")}));
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_EQ(table.asString("Naam"), "Bakker");

    // An edit in progress stays in progress and unseen until it is posted.
    table.edit();
    table.setString("Naam", "Bakkerij");
    // rowView reads the stored row, so the unposted Bakkerij stays unseen and the table remains in
    // Edit state.
    EXPECT_EQ(table.rowView(2).asString("Naam"), "Bakker");
    EXPECT_EQ(table.state(), DbfTable::State::Edit);
    table.post();
    EXPECT_EQ(table.rowView(2).asString("Naam"), "Bakkerij");

    // 0 and -1 lie below the 1-based range and 5 is past the four visible rows, so all throw, as
    // does any rowView on a closed table.
    for (int row : {0, -1, 5}) {
        EXPECT_THROW(table.rowView(row), DataError) << row;
    }
    table.close();
    EXPECT_THROW(table.rowView(1), DataError);
}

TEST_F(MembersTable, DeleteMovesToFollowingRowOrPreviousAtTheEnd) {
    table.setIndexName("NAAM");
    table.moveTo(2); // Bakker
    // After deleting Bakker the cursor lands on the row that followed it in index order.
    table.deleteRecord();
    EXPECT_EQ(table.asString("Naam"), "de Vries");
    EXPECT_EQ(table.recordCount(), 4);
    table.last(); // Zoë
    // The last row has no follower, so deleting it moves the cursor back to the previous row,
    // jansen.
    table.deleteRecord();
    EXPECT_EQ(table.asString("Naam"), "jansen");
    EXPECT_EQ(namesInViewOrder(), QStringList({"aap", "de Vries", "jansen"}));
}

TEST_F(MembersTable, DeletingTheRowBeingAppendedCancelsIt) {
    table.first();
    table.append();
    table.setString("Naam", "Nieuw");
    // Deleting during an append discards the unposted row and returns to Browse, leaving the five
    // rows set up.
    table.deleteRecord();
    EXPECT_EQ(table.state(), DbfTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_FALSE(namesInViewOrder().contains("Nieuw"));
}

TEST_F(MembersTable, CancelDropsEditAndNavigationPostsIt) {
    table.first();
    table.edit();
    table.setString("Naam", "Gewijzigd");
    // cancel restores the stored value; moving the cursor with next, by contrast, posts a pending
    // edit.
    table.cancel();
    EXPECT_EQ(table.asString("Naam"), "de Vries");
    table.edit();
    table.setString("Naam", "Gewijzigd");
    table.next(); // leaving the row posts the change
    EXPECT_EQ(table.state(), DbfTable::State::Browse);
    EXPECT_TRUE(namesInViewOrder().contains("Gewijzigd"));
}

TEST_F(MembersTable, WritesOutsideEditModeAreRefused) {
    table.first();
    // Writes are refused in Browse state, for an unknown field, for a value of the wrong type and
    // for text the code page cannot hold; the cancel and read below show none of them reached the
    // row.
    EXPECT_THROW(table.setString("Naam", "x"), DataError);
    table.edit();
    EXPECT_THROW(table.setString("BestaatNiet", "x"), DataError);
    EXPECT_THROW(table.setDate("Naam", QDate(2026, 1, 1)), DataError);
    EXPECT_THROW(table.setString("Naam", QString::fromUtf8("Coşkun")), DataError);
    table.cancel();
    EXPECT_EQ(table.asString("Naam"), "de Vries");
}

TEST_F(MembersTable, RefreshPostsPendingEditAndRereadsOtherWriters) {
    DbfTable other(schemas::leden().fileName);
    other.setDirectory(dir.path());
    // other has no index definitions and opens shared while table is already open on the same
    // file.
    other.open(); // a second shared user of the same file
    table.first();
    table.edit();
    table.setString("Naam", "Eerst");
    // refresh first posts the pending edit and returns to Browse.
    table.refresh();
    EXPECT_EQ(table.state(), DbfTable::State::Browse);
    other.append();
    other.setString("Naam", "Tweede");
    other.post();
    // table does not see the row appended by other until it refreshes, so the count is five before
    // and six after.
    EXPECT_EQ(table.recordCount(), 5);
    table.refresh();
    EXPECT_EQ(table.recordCount(), 6);
    other.refresh();
    other.first();
    // Without an index, first is the first physical row, so other reading Eerst shows that the
    // edit table posted through refresh reached the file.
    EXPECT_EQ(other.asString("Naam"), "Eerst");
}

TEST_F(MembersTable, EveryFieldNameFindsItsFieldHoweverOftenAndInWhateverSpelling) {
    // Names kept by the caller and asked for again and again, in changing order, as a read loop
    // over all 58 fields does; and names built afresh each time, some in other case.
    std::vector<QString> kept;
    // fields() gives the layouts in file order, so each name's position in kept is the index
    // fieldIndex must return.
    for (const dbf::FieldLayout& field : table.fields()) {
        kept.push_back(field.def.name);
    }
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < kept.size(); ++i) {
            // Round 0 asks in order and round 1 in reverse.
            const size_t at = round == 1 ? kept.size() - 1 - i : i;
            ASSERT_EQ(table.fieldIndex(kept[at]), static_cast<int>(at)) << kept[at].toStdString();
            // Round 2 asks with a lower-case copy; the other rounds ask with equal text built by a
            // fresh expression, so lookup cannot depend on the kept string object.
            const QString fresh = round == 2 ? kept[at].toLower() : QString(kept[at]).append("");
            ASSERT_EQ(table.fieldIndex(fresh), static_cast<int>(at)) << fresh.toStdString();
        }
    }
    // An unknown name gives -1 rather than throwing, unlike the value accessors.
    EXPECT_EQ(table.fieldIndex(QStringLiteral("Bestaatniet")), -1);
}

TEST(DbfTable, EditingAnEmptyTableStartsAnAppend) {
    TempDir dir;
    tablefiles::createTable(dir.path(), "tebetalen.dbf", schemas::tebetalen().fields);
    DbfTable table("tebetalen.dbf");
    table.setDirectory(dir.path());
    table.open();
    EXPECT_TRUE(table.isEmpty());
    // edit on an empty table switches to Insert rather than failing, so the set and post below add
    // the first row.
    table.edit();
    EXPECT_EQ(table.state(), DbfTable::State::Insert);
    table.setFloat("bedrag", 12.5);
    table.post();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_DOUBLE_EQ(table.asFloat("Bedrag"), 12.5);
}

// Every field type written, closed, reopened and read back through the names the code uses.
TEST(DbfTable, FieldsRoundTripThroughTheFileByCaseInsensitiveNames) {
    TempDir dir;
    tablefiles::createTable(dir.path(), "mailtjes.dbf", schemas::mailtjes().fields);
    tablefiles::createTable(dir.path(), "journaal.dbf", schemas::journaal().fields);
    const QString longText = QString::fromUtf8("Een omschrijving van vijftig tekens lang, ëëë!!");
    {
        // The enclosing scope destroys both tables before they are reopened, so the values read
        // below come from the files.
        DbfTable journal("journaal.dbf");
        journal.setDirectory(dir.path());
        journal.open();
        journal.append();
        journal.setInteger("jrnr", 7);
        journal.setDate("DATUM", QDate(2026, 2, 28));
        journal.setString("omschrijving", longText);
        journal.setInteger("Vanrekening", 701);
        // NAARREKENI is the first ten characters of the Naarrekening name used elsewhere, and the
        // lookup accepts it.
        journal.setInteger("NAARREKENI", 101);
        // A negative value with four decimals must come back exactly as the same double.
        journal.setFloat("bedrag", -1234.5678);
        journal.post();
        DbfTable mail("mailtjes.dbf");
        mail.setDirectory(dir.path());
        mail.open();
        mail.append();
        mail.setString("Mnaam", QString::fromUtf8("Noël"));
        mail.setString("Mmail", QString::fromUtf8("Regel 1\nRegel 2 met €"));
        mail.post();
    }
    DbfTable journal("journaal.dbf");
    journal.setDirectory(dir.path());
    journal.open();
    EXPECT_EQ(journal.asInteger("JrNr"), 7);
    EXPECT_EQ(journal.asDate("datum"), QDate(2026, 2, 28));
    // Only the first 40 characters of the longer text come back.
    EXPECT_EQ(journal.asString("Omschrijving"), longText.left(40));
    EXPECT_EQ(journal.asString("omschrijvingXYZ"), longText.left(40)); // first ten characters
    EXPECT_EQ(journal.asInteger("vanrekening"), 701);
    EXPECT_DOUBLE_EQ(journal.asFloat("Bedrag"), -1234.5678);
    EXPECT_FALSE(journal.hasField("Bestaat"));
    // hasField answers false for an unknown name, while asFloat on it throws.
    EXPECT_THROW(journal.asFloat("Bestaat"), DataError);
    DbfTable mail("mailtjes.dbf");
    mail.setDirectory(dir.path());
    mail.open();
    EXPECT_EQ(mail.asString("mnaam"), QString::fromUtf8("Noël"));
    EXPECT_EQ(mail.asString("MMAIL"), QString::fromUtf8("Regel 1\nRegel 2 met €"));
    // No date was written, so the date field reads back as an invalid QDate rather than throwing.
    EXPECT_FALSE(mail.asDate("Datum").isValid());
}

TEST(DbfTable, NumberTooWideForItsFieldIsRefusedAndChangesNothing) {
    FreshAdministration admin;
    OpenedTables data(admin.path());
    // Account 101 exists in a fresh administration, and its saldo starts at 0.
    ASSERT_TRUE(data.rekeningtabel.findKey(101));
    data.rekeningtabel.edit();
    // 1e20 does not fit the field, so setFloat throws; the post then writes the row with saldo
    // unchanged.
    EXPECT_THROW(data.rekeningtabel.setFloat("saldo", 1e20), DataError);
    data.rekeningtabel.post();
    EXPECT_DOUBLE_EQ(data.rekeningtabel.asFloat("saldo"), 0.0);
}

TEST(DbfTable, ExclusiveOpenIsRefusedWhileSharedElsewhereAndPackNeedsIt) {
    FreshAdministration admin;
    DbfTable shared("rekeningen.dbf");
    shared.setDirectory(admin.path());
    shared.open();
    try {
        // pack on a table opened shared throws with this exact message.
        shared.pack();
        FAIL() << "pack on a shared table succeeded";
    } catch (const DataError& error) {
        EXPECT_EQ(error.message(), "Table must be opened exclusive to pack");
    }
    DbfTable exclusive("rekeningen.dbf");
    exclusive.setDirectory(admin.path());
    exclusive.setExclusive(true);
    try {
        // An exclusive open fails while another DbfTable holds the file shared, and its message
        // names the file.
        exclusive.open();
        FAIL() << "exclusive open succeeded while the table is open shared";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains("in gebruik")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("rekeningen.dbf"));
    }
    DbfTable closed("rekeningen.dbf");
    // pack on a table that was never opened also throws.
    EXPECT_THROW(closed.pack(), DataError);
}

TEST(DbfTable, PackRemovesDeletedRowsAndKeepsIndexOrder) {
    FreshAdministration admin;
    DbfTable accounts("rekeningen.dbf");
    accounts.setDirectory(admin.path());
    accounts.setIndexDefinitions({{"NUMMER", "Nummer"}});
    // The index is chosen and exclusive set before open, since pack below needs an exclusive
    // table.
    accounts.setIndexName("NUMMER");
    accounts.setExclusive(true);
    accounts.open();
    const qint64 sizeBefore = QFile(accounts.openPath()).size();
    ASSERT_TRUE(accounts.findKey(470 + 431)); // 901
    accounts.deleteRecord();
    ASSERT_TRUE(accounts.findKey(70));
    accounts.deleteRecord();
    // Two deletions leave 114 live rows while the file still holds the deleted ones until pack.
    EXPECT_EQ(accounts.liveRecordCount(), 114);
    accounts.pack();
    EXPECT_EQ(accounts.physicalCount(), 114u);
    // Pack shrinks the file by exactly the two removed records.
    EXPECT_EQ(QFile(accounts.openPath()).size(), sizeBefore - 2 * accounts.recordLength());
    accounts.first();
    // After pack the index order still holds: first gives the lowest number and findKey still
    // finds rows.
    EXPECT_EQ(accounts.asInteger("Nummer"), 100);
    EXPECT_TRUE(accounts.findKey(211));
    accounts.close();
    // Reopening reads the packed file, which keeps its 114 rows.
    accounts.open();
    EXPECT_EQ(accounts.recordCount(), 114);
}

TEST(DbfTable, EmptyRemovesAllRowsOfAClosedTableOnly) {
    FreshAdministration admin;
    DbfTable accounts("rekeningen.dbf");
    accounts.setDirectory(admin.path());
    accounts.open();
    // emptyTable refuses a table that is open; once closed, it finds the file even when the name
    // is given in upper case.
    EXPECT_THROW(tablefiles::emptyTable(admin.path(), "rekeningen.dbf"), DataError);
    accounts.close();
    tablefiles::emptyTable(admin.path(), "REKENINGEN.DBF");
    accounts.open();
    EXPECT_EQ(accounts.recordCount(), 0);
    // Emptying removes the rows but keeps the field layout.
    EXPECT_EQ(accounts.fields().size(), 4u);
}

TEST(DbfTable, CopyTakesMemoAlongAndReplacesTheTarget) {
    FreshAdministration source;
    TempDir target;
    {
        DbfTable mail("mailtjes.dbf");
        mail.setDirectory(source.path());
        mail.open();
        mail.append();
        mail.setString("Mmail", "Bewaard");
        mail.post();
    }
    // The target already has an empty table of the same name; copyTable replaces it and takes the
    // memo text along.
    tablefiles::createTable(target.path(), "mailtjes.dbf", schemas::mailtjes().fields);
    tablefiles::copyTable(source.path(), "mailtjes.dbf", target.path());
    DbfTable copy("mailtjes.dbf");
    copy.setDirectory(target.path());
    copy.open();
    EXPECT_EQ(copy.recordCount(), 1);
    EXPECT_EQ(copy.asString("Mmail"), "Bewaard");
}

TEST(DbfTable, FindsTableFilesWhateverTheCaseOfTheirNames) {
    FreshAdministration admin;
    // The upper-case rename checks that opening the tables finds files whatever the case of their
    // names.
    ASSERT_TRUE(QFile::rename(admin.file("leden.dbf"), admin.file("LEDEN.DBF")));
    TDataModule1 data;
    data.setDataDirectory(admin.path());
    EXPECT_TRUE(TDataModule1::holdsTables(admin.path()));
    EXPECT_NO_THROW(data.openTables());
    // openPath reports the name as found on disk, not the lower-case name asked for.
    EXPECT_TRUE(data.ledentabel.openPath().endsWith("LEDEN.DBF"));
}

TEST(DbfTable, LookupFieldsNameTheAccountsAndStayEmptyForUnknownOnes) {
    FreshAdministration admin;
    OpenedTables data(admin.path());
    DbfTable& journal = data.journaaltabel;
    // 101 is an existing account and 555 is not, so the second row's naar lookup gives empty text.
    for (int to : {101, 555}) {
        journal.append();
        journal.setInteger("Vanrekening", 701);
        journal.setInteger("Naarrekening", to);
        journal.post();
    }
    journal.first();
    // van and naar resolve the account numbers to account names, and hasField finds them whatever
    // their case.
    EXPECT_EQ(journal.asString("van"), "Contributies");
    EXPECT_EQ(journal.asString("naar"), "Bank 1");
    journal.next();
    EXPECT_EQ(journal.asString("naar"), "");
    EXPECT_TRUE(journal.hasField("VAN"));
}

TEST(DbfTable, FirstWriteClearsAStaleProductionIndexFlag) {
    FreshAdministration admin;
    QFile file(admin.file("hulp.dbf"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Sets header byte 28 to 1; the first posted write is expected to put it back to 0.
    file.seek(28);
    file.write("\x01", 1);
    file.close();
    DbfTable table("hulp.dbf");
    table.setDirectory(admin.path());
    table.open();
    table.append();
    table.setInteger("JrNr", 1);
    table.post();
    table.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().at(28), '\0');
}

} // namespace

namespace {

TEST(DbfTable, TextKeepsLeadingBlanksAndFilterSeesDatesAsShown) {
    TempDir dir;
    tablefiles::createTable(dir.path(), "tebetalen.dbf", schemas::tebetalen().fields);
    DbfTable table("tebetalen.dbf");
    table.setDirectory(dir.path());
    table.open();
    table.append();
    table.setString("Omschrijving", "  ingesprongen  ");
    table.setDate("Datum", QDate(2026, 7, 1));
    table.post();
    // Leading blanks are kept while trailing blanks are dropped on reading.
    EXPECT_EQ(table.asString("Omschrijving"), "  ingesprongen");
    QString seen;
    // The filter records the date as RecordView formats it, which must match asString,
    // day-month-year with dashes.
    table.setFilter([&seen](const RecordView& row) {
        seen = row.asString("Datum");
        return true;
    });
    table.setFiltered(true);
    EXPECT_EQ(seen, table.asString("Datum"));
    EXPECT_EQ(seen, "01-07-2026");
}

TEST(DbfTable, DamagedMemoPointerIsReportedNotReadAsEmpty) {
    FreshAdministration admin;
    {
        DbfTable mail("mailtjes.dbf");
        mail.setDirectory(admin.path());
        mail.open();
        mail.append();
        mail.setString("Mmail", "Tekst");
        mail.post();
    }
    QFile file(admin.file("mailtjes.dbf"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    // The last match of this text is taken as the only row's memo field and overwritten with
    // non-numeric content of the same width.
    const qsizetype pointer = bytes.lastIndexOf("         1"); // the memo field of the only row
    ASSERT_GT(pointer, 0);
    file.seek(pointer);
    file.write("      abc1");
    file.close();
    DbfTable mail("mailtjes.dbf");
    mail.setDirectory(admin.path());
    mail.open();
    // Reading the memo must throw a DataError naming the file rather than return empty text, while
    // the row itself still counts.
    try {
        mail.asString("Mmail");
        FAIL() << "a damaged memo pointer read as text";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains("mailtjes.dbf")) << error.message().toStdString();
    }
    EXPECT_EQ(mail.recordCount(), 1);
}

} // namespace

namespace {

// One table object reopened on a file with longer records must not read past its buffer.
TEST(DbfTable, ReopeningOnATableWithLongerRecordsReadsItWhole) {
    FreshAdministration admin;
    DbfTable table("tebetalen.dbf");
    table.setDirectory(admin.path());
    table.open();
    // Rows of tebetalen are written first so the same object is later reused on leden, whose
    // records are longer.
    for (int i = 0; i < 100; ++i) {
        table.append();
        table.setFloat("Bedrag", i);
        table.post();
    }
    table.close();
    // The final reopen and last must read the fiftieth name whole from the longer records.
    table.setFileName("leden.dbf");
    table.open();
    for (int i = 0; i < 50; ++i) {
        table.append();
        table.setString("Naam", QString("Lid %1").arg(i));
        table.post();
    }
    table.close();
    table.open();
    table.last();
    EXPECT_EQ(table.recordCount(), 50);
    EXPECT_EQ(table.asString("Naam"), "Lid 49");
}

} // namespace

namespace {

// A text written longer than its field, in a table of the administration.
struct OverLongText {
    const char* name;
    const schemas::TableSchema& (*schema)();
    const char* field;
    int length; // characters written
};

// Each entry picks a table, a text field and a length over that field's width, so the extra
// characters would fall on neighbouring fields or past the record end.
const OverLongText kOverLongTexts[] = {
    // The journal's only text field: 100 characters run past the end of the record.
    {"JournalDescriptionPastTheRecordEnd", &schemas::journaal, "Omschrijving", 100},
    {"AccountNameOverBalanceAndFlag", &schemas::rekeningen, "Naam", 80},
    {"OpenItemDescriptionPastTheRecordEnd", &schemas::tebetalen, "Omschrijving", 85},
    {"MemberNameOverTheNextTextFields", &schemas::leden, "Naam", 90},
    // The member's last text field, followed by the month marks up to the record end.
    {"MemberLastTextOverTheMonthMarks", &schemas::leden, "KM10", 84},
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const OverLongText& text) {
    return out << text.name;
}

class OverLongTextField : public ::testing::TestWithParam<OverLongText> {
protected:
    void SetUp() override {
        tablefiles::createTable(dir.path(), schema().fileName, schema().fields);
        table.setFileName(schema().fileName);
        table.setDirectory(dir.path());
        table.open();
        // The text cycles through a to z, so any shifted or overlapping byte shows in the compare.
        for (int i = 0; i < GetParam().length; ++i) {
            longText.append(QChar('a' + i % 26));
        }
    }

    const schemas::TableSchema& schema() const { return GetParam().schema(); }
    // Fields are matched by exact name, as spelled in kOverLongTexts.
    bool isTarget(const dbf::FieldDef& field) const { return field.name == GetParam().field; }

    // Gives every field but the one under test a value of its own.
    void setNeighbours() {
        for (size_t no = 0; no < schema().fields.size(); ++no) {
            const dbf::FieldDef& field = schema().fields[no];
            if (!isTarget(field)) {
                // Each neighbour's value is derived from its field position, so a value leaking
                // into another field would be seen.
                setValue(field, int(no));
            }
        }
    }

    void setValue(const dbf::FieldDef& field, int no) {
        switch (field.type) {
        case dbf::FieldType::Character:
            table.setString(field.name, QStringLiteral("v%1").arg(no));
            break;
        case dbf::FieldType::Date:
            table.setDate(field.name, QDate(2026, 1, 1).addDays(no));
            break;
        case dbf::FieldType::Logical:
            table.setBoolean(field.name, no % 2 == 0);
            break;
        default:
            table.setFloat(field.name, numberFor(field, no));
        }
    }

    static double numberFor(const dbf::FieldDef& field, int no) {
        // Fields with decimals get a quarter so the fraction is stored, others a whole number:
        // field 3 gives 3.25 or 4.0.
        return no + (field.decimals > 0 ? 0.25 : 1.0);
    }

    // The current row holds the text cut to its field and every neighbour as set.
    void expectRow(const std::string& when) {
        // The width comes from the schema, and the read must equal the long text cut to it.
        const int width = schema().fields[size_t(table.fieldIndex(GetParam().field))].length;
        EXPECT_EQ(table.asString(GetParam().field), longText.left(width)) << when;
        for (size_t no = 0; no < schema().fields.size(); ++no) {
            const dbf::FieldDef& field = schema().fields[no];
            const std::string where = when + ", field " + field.name.toStdString();
            switch (field.type) {
            case dbf::FieldType::Character:
                // The target is skipped here because its cut value was checked above.
                if (!isTarget(field)) {
                    EXPECT_EQ(table.asString(field.name), QStringLiteral("v%1").arg(no)) << where;
                }
                break;
            case dbf::FieldType::Date:
                EXPECT_EQ(table.asDate(field.name), QDate(2026, 1, 1).addDays(int(no))) << where;
                break;
            case dbf::FieldType::Logical:
                EXPECT_EQ(table.asBoolean(field.name), no % 2 == 0) << where;
                break;
            default:
                EXPECT_DOUBLE_EQ(table.asFloat(field.name), numberFor(field, int(no))) << where;
            }
        }
    }

    void expectBothRows(const std::string& when) {
        ASSERT_EQ(table.recordCount(), 2) << when;
        table.first();
        expectRow(when + ", neighbours set first");
        table.next();
        expectRow(when + ", only the text edited");
    }

    TempDir dir;
    DbfTable table;
    QString longText;
};

TEST_P(OverLongTextField, IsCutToItsWidthAndLeavesTheRestOfTheRecord) {
    table.append();
    setNeighbours();
    table.setString(GetParam().field, longText);
    table.post();

    table.append();
    setNeighbours();
    table.setString(GetParam().field, QStringLiteral("kort"));
    table.post();
    // The second row is posted with a short text and then edited to the long one, so the cut is
    // also checked on an edit of a stored row.
    table.edit();
    table.setString(GetParam().field, longText);
    table.post();

    expectBothRows("posted");
    table.close();
    // Closing and reopening checks what reached the file, not only what is held in memory.
    table.open();
    expectBothRows("reopened");
}

// Each instantiated case takes its name from the entry's name field.
INSTANTIATE_TEST_SUITE_P(Fields, OverLongTextField, ::testing::ValuesIn(kOverLongTexts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

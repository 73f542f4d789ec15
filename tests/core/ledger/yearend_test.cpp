/*
 * Tests the year-end closing and the clean-slate wipe, both through library calls and through the
 * close-year command. Each test builds an administration with the fixture, usually
 * fillExampleYear, then runs yearend::closeYear, cleanslate::wipe or the command. It reads the
 * results back: the journal through journalOf, balances through declar::balanceOf, and whole
 * tables through contents and rowsOf. Closing replaces the year's journal with opening-balance
 * rows set against account 70 and copies the books as they were into a jaarafsluiting folder named
 * after the date. A table that another module holds open must stop the closing before anything
 * changes.
 */
#include "core/data/dataerror.h"
#include "core/data/tableswap.h"
#include "core/ledger/cleanslate.h"
#include "core/ledger/declar.h"
#include "core/ledger/yearend.h"
#include "support/runcommand.h"
#include "yearendfixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace yearendfixture;

// One journal record copied out of the table, so a test can compare plain values after the table's
// cursor has moved on.
struct JournalRow {
    int number;
    QDate date;
    QString description;
    int from;
    int to;
    double amount;
};

// Walks the journal from first to eof and collects the rows in table order, leaving the cursor at
// the end.
std::vector<JournalRow> journalOf(DbfTable& journal) {
    std::vector<JournalRow> rows;
    for (journal.first(); !journal.eof(); journal.next()) {
        rows.push_back({journal.asInteger(field::kJrNr), journal.asDate(field::kDatum),
                        journal.asString(field::kOmschrijving),
                        journal.asInteger(field::kVanrekening),
                        journal.asInteger(field::kNaarrekening), journal.asFloat(field::kBedrag)});
    }
    return rows;
}

TEST(YearEnd, ExampleYearIsCarriedIntoEquity) {
    OpenAdministration admin;
    TDataModule1& data = admin.data;
    fillExampleYear(data);

    // In the example year 101 = 1200, 201 = −300, 401 = 500 and 701 = −1400, so the closing should
    // write two rows, one for each of 101 and 201.
    const yearend::Result result = yearend::closeYear(data, kClosingDate);

    EXPECT_EQ(result.journalRows, 2);
    const std::vector<JournalRow> rows = journalOf(data.journaaltabel);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].date, kClosingDate);
    EXPECT_EQ(rows[0].description, "beginbalans");
    // Both rows are booked from 70, so account 70 takes the other side of every carried balance.
    EXPECT_EQ(rows[0].from, 70);
    EXPECT_EQ(rows[0].to, 101);
    EXPECT_DOUBLE_EQ(rows[0].amount, 1200.00);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].from, 70);
    EXPECT_EQ(rows[1].to, 201);
    // The negative balance of 201 is carried as a negative amount rather than by swapping from and
    // to.
    EXPECT_DOUBLE_EQ(rows[1].amount, -300.00);

    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), 1200.00);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 201), -300.00);
    // 401 and 701 are not carried and end at zero; their sum, 500 + −1400 = −900, ends up in 70.
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 401), 0.0);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 701), 0.0);
    // −900 is also −(1200 + −300), so 70 balances the two carried rows and the ledger sums to
    // zero.
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 70), -900.00);
    // Account 100 is expected to show the 1200 that is booked on 101.
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 100), 1200.00);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    // Open items, budget and mail log stay as they were.
    EXPECT_EQ(data.betalentabel.recordCount(), 1);
    EXPECT_EQ(data.ontvangentabel.recordCount(), 1);
    EXPECT_EQ(data.begrotingtabel.recordCount(), 1);
    EXPECT_EQ(data.mailtjestabel.recordCount(), 1);

    // The next booking follows on from the opening balance, also after reopening.
    data.closeTables();
    OpenedTables reopened(admin.directory.path());
    // The closing left rows 1 and 2 in the journal, so the first booking after it must get number
    // 3.
    EXPECT_EQ(declar::book(reopened, 701, 101, "Contributie", QDate(2026, 1, 5), 20.00), 3);
    // Nothing may remain in the TableSwap staging folder once the closing has finished.
    EXPECT_FALSE(QFileInfo::exists(admin.directory.file(TableSwap::kStagingFolder)));
}

TEST(YearEnd, OnlyBalancesBeyondOneCentAreCarried) {
    struct Case {
        double balance;
        bool carried;
    };
    for (const Case& c : {Case{0.01, false}, Case{-0.01, false}, Case{0.0100001, false},
                          Case{0.0101, true}, Case{-0.02, true}, Case{0.0, false}}) {
        EXPECT_EQ(yearend::isCarriedForward(c.balance), c.carried) << c.balance;
    }
    OpenAdministration admin;
    setBalance(admin.data, 111, 0.01);
    setBalance(admin.data, 70, -0.01);
    // Balances of exactly one cent produce no journal rows at all.
    EXPECT_EQ(yearend::closeYear(admin.data, kClosingDate).journalRows, 0);
    // Balances too small to carry are not left behind either; 111 and 70 both come out at zero.
    EXPECT_DOUBLE_EQ(declar::balanceOf(admin.data, 111), 0.0);
    EXPECT_DOUBLE_EQ(declar::balanceOf(admin.data, 70), 0.0);
    EXPECT_DOUBLE_EQ(declar::balanceOf(admin.data, 110), 0.0);
    EXPECT_TRUE(declar::checkLedger(admin.data).balanced);
}

// addMember sets Jan and Vjan, and also Afeb, the February of last year.
TEST(YearEnd, MarksMoveOnOneYear) {
    OpenAdministration admin;
    addMember(admin.data, "Jansen");
    yearend::closeYear(admin.data, kClosingDate);
    DbfTable& members = admin.data.ledentabel;
    ASSERT_EQ(members.recordCount(), 1);
    members.first();
    // The marks shift by one year: Jan moves to Ajan, Vjan moves to Jan, and Vjan becomes false.
    EXPECT_TRUE(members.asBoolean("Ajan"));
    EXPECT_TRUE(members.asBoolean("Jan"));
    EXPECT_FALSE(members.asBoolean("Vjan"));
    EXPECT_FALSE(members.asBoolean("Afeb")); // last year's February is forgotten
    EXPECT_EQ(members.asString(field::kNaam), "Jansen");
}

// Closing with no balances, journal rows or members writes nothing and throws nothing.
TEST(YearEnd, EmptyAdministrationClosesWithoutError) {
    OpenAdministration admin;
    const yearend::Result result = yearend::closeYear(admin.data, kClosingDate);
    EXPECT_EQ(result.journalRows, 0);
    EXPECT_EQ(admin.data.journaaltabel.recordCount(), 0);
    EXPECT_EQ(admin.data.ledentabel.recordCount(), 0);
    EXPECT_TRUE(declar::checkLedger(admin.data).balanced);
}

// The archive copy must hold the books exactly as they were before the closing, as compared
// through contents.
TEST(YearEnd, ClosedYearIsKeptAndASecondClosingOnTheSameDateKeepsTheFirstCopy) {
    OpenAdministration admin;
    fillExampleYear(admin.data);
    const QStringList before = contents(admin.data);

    const yearend::Result first = yearend::closeYear(admin.data, kClosingDate);
    EXPECT_EQ(first.archive, admin.directory.file("jaarafsluiting-2025-12-31"));
    EXPECT_EQ(contentsOf(first.archive), before);
    const QStringList afterFirst = contents(admin.data);

    // Closing again gives the same books, with only the new opening balance in the journal.
    const yearend::Result second = yearend::closeYear(admin.data, kClosingDate);
    // A folder with the same date already exists, so the second archive gets the suffix -2 and the
    // first copy stays untouched.
    EXPECT_EQ(second.archive, admin.directory.file("jaarafsluiting-2025-12-31-2"));
    EXPECT_EQ(contentsOf(first.archive), before);
    EXPECT_EQ(contentsOf(second.archive), afterFirst);
    // The second closing replaces the opening rows written by the first one with new ones rather
    // than adding to them, so the journal still has 2 rows.
    EXPECT_EQ(journalOf(admin.data.journaaltabel).size(), 2u);
    EXPECT_DOUBLE_EQ(declar::balanceOf(admin.data, 70), -900.00);
}

TEST(YearEnd, TableInUseByAReaderStopsTheClosingBeforeAnyChange) {
    OpenAdministration admin;
    fillExampleYear(admin.data);
    const QStringList before = contents(admin.data);
    {
        // A second module opened with read access on the same directory is enough to block the
        // closing.
        TDataModule1 reader;
        reader.setDataDirectory(admin.directory.path());
        reader.openTables(TDataModule1::Access::Read);
        try {
            yearend::closeYear(admin.data, kClosingDate);
            FAIL() << "the closing ran while a reader had the tables";
        } catch (const DataError& error) {
            // closeYear reports the conflict as a DataError whose message contains "in gebruik".
            EXPECT_TRUE(error.message().contains("in gebruik")) << error.message().toStdString();
        }
    }
    // Nothing in the tables has changed and no archive folder was made, since the check runs
    // before any write.
    EXPECT_EQ(contents(admin.data), before);
    EXPECT_FALSE(QFileInfo::exists(admin.directory.file("jaarafsluiting-2025-12-31")));
    // The program goes on as before.
    EXPECT_EQ(declar::book(admin.data, 701, 101, "Contributie", QDate(2025, 12, 5), 5.00), 4);
}

TEST(CleanSlate, EmptiesTheBooksAndKeepsWhatIsNotBookkeeping) {
    OpenAdministration admin;
    TDataModule1& data = admin.data;
    fillExampleYear(data);
    addOpenItem(data.betalentabel, QDate(2025, 12, 3), "Drukwerk", 20.00);
    // Account 101 gets a name and an always-show flag first, to prove that wipe keeps them.
    ASSERT_TRUE(data.rekeningtabel.findKey(101));
    data.rekeningtabel.edit();
    data.rekeningtabel.setString(field::kNaam, "Rabobank");
    data.rekeningtabel.setBoolean(field::kAltijdtonen, true);
    data.rekeningtabel.post();
    const QStringList members = rowsOf(data.ledentabel);
    const QStringList budget = rowsOf(data.begrotingtabel);
    const QStringList mail = rowsOf(data.mailtjestabel);
    const QStringList names = visibleValues(data.rekeningtabel, field::kNaam);
    const QStringList flags = visibleValues(data.rekeningtabel, field::kAltijdtonen);

    // The wipe empties the journal and both open-item tables and sets every balance to zero.
    cleanslate::wipe(data);

    EXPECT_EQ(data.journaaltabel.recordCount(), 0);
    EXPECT_EQ(data.betalentabel.recordCount(), 0);
    EXPECT_EQ(data.ontvangentabel.recordCount(), 0);
    for (const QString& balance : visibleValues(data.rekeningtabel, field::kSaldo)) {
        EXPECT_EQ(balance.toDouble(), 0.0) << balance.toStdString();
    }
    // Every account record stays, with its name and flag; only the balance is cleared.
    EXPECT_EQ(data.rekeningtabel.recordCount(), 116);
    EXPECT_EQ(visibleValues(data.rekeningtabel, field::kNaam), names);
    EXPECT_EQ(visibleValues(data.rekeningtabel, field::kAltijdtonen), flags);
    EXPECT_EQ(rowsOf(data.ledentabel), members);
    EXPECT_EQ(rowsOf(data.begrotingtabel), budget);
    EXPECT_EQ(rowsOf(data.mailtjestabel), mail);
    // After the wipe, journal numbering starts again at 1.
    EXPECT_EQ(declar::book(data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 10.00), 1);
    // Empty open-item tables and an empty journal are no obstacle to a second run.
    EXPECT_NO_THROW(cleanslate::wipe(data));
    EXPECT_EQ(data.journaaltabel.recordCount(), 0);
}

TEST(CloseYearCommand, ClosesAndSaysWhereTheClosedYearIs) {
    // The fixture is filled inside its own scope, so OpenedTables is closed before the command
    // runs and the command does not find the tables in use.
    FreshAdministration admin;
    {
        OpenedTables data(admin.path());
        fillExampleYear(data);
    }
    const CommandResult result = runCommand({"close-year", admin.path(), "--date", "2025-12-31"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The command reports the number of journal rows it wrote and the archive path in native
    // separators.
    EXPECT_TRUE(result.out.contains("2 journaalregels")) << result.out.toStdString();
    EXPECT_TRUE(
        result.out.contains(QDir::toNativeSeparators(admin.file("jaarafsluiting-2025-12-31"))))
        << result.out.toStdString();
    OpenedTables data(admin.path());
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 70), -900.00);
}

// Each bad call must leave the files unchanged and create no jaarafsluiting folder.
TEST(CloseYearCommand, BadInputChangesNothing) {
    FreshAdministration admin;
    {
        OpenedTables data(admin.path());
        fillExampleYear(data);
    }
    const QStringList before = contentsOf(admin.path());
    const QString dir = admin.path();
    struct Case {
        QStringList arguments;
        int status;
        const char* says;
    };
    for (const Case& c : {
             // Usage errors end with status 2: a missing --date, an impossible date, a date in
             // day-month-year order, or a directory that does not exist.
             Case{{"close-year", dir}, 2, "--date"},
             Case{{"close-year", dir, "--date", "2025-02-30"}, 2, "geen datum"},
             Case{{"close-year", dir, "--date", "31-12-2025"}, 2, "geen datum"},
             Case{{"close-year", admin.file("geen"), "--date", "2025-12-31"},
                  2,
                  "geen administratie"},
         }) {
        const CommandResult result = runCommand(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
    }
    {
        // Refused while the desktop program has the administration.
        OpenedTables program(dir);
        // A table that another process holds open ends the command with status 1, unlike the usage
        // errors.
        const CommandResult result = runCommand({"close-year", dir, "--date", "2025-12-31"});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains("in gebruik")) << result.err.toStdString();
    }
    EXPECT_EQ(contentsOf(dir), before);
    EXPECT_EQ(QDir(dir).entryList({"jaarafsluiting*"}, QDir::Dirs), QStringList());
}

} // namespace

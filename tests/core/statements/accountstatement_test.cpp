/*
 * Tests the account statement. buildStatement copies into the hulp table every journal line that
 * touches one account, signed from that account's side, and TQuickReport11 prints it under a
 * heading that is passed in. The fixture books three entries, and statement() reads back one hulp
 * field, so each test builds and then compares strings. Later tests cover the file on disk, a
 * build that fails or is blocked and must leave the previous statement, paging with a grand total,
 * and the command-line print run against a fresh administration.
 */
#include "core/data/dataerror.h"
#include "core/data/posixfile.h"
#include "core/ledger/declar.h"
#include "core/report/letterhead.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"
#include "core/statements/overzichtmutrekeningen.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace {

using reporttest::lineOf;
using reporttest::only;

class AccountStatement : public ::testing::Test {
protected:
    void SetUp() override {
        // Journal numbers follow booking order 1, 2, 3. The first account of a booking loses the
        // amount and the second gains it, so 101 shows -50 and 401 shows +50. The third booking
        // has 211 on both sides.
        declar::book(data(), 101, 401, "Huur zaal", QDate(2026, 3, 1), 50.00);
        declar::book(data(), 211, 101, "Subsidie gemeente", QDate(2026, 3, 2), 20.00);
        declar::book(data(), 211, 211, "Afgeboekt", QDate(2026, 3, 3), 10.00);
    }

    TDataModule1& data() { return admin_.data; }

    QStringList statement(const QString& field) { return visibleValues(data().hulpT, field); }

    // Whether another program can open the statement to read it beside this one.
    bool sharedWithOtherPrograms() {
        DbfTable reader("hulp.dbf");
        reader.setDirectory(admin_.directory.path());
        // Only a DataError from open counts as not shared; other exceptions reach the test.
        try {
            reader.open();
            return true;
        } catch (const DataError&) {
            return false;
        }
    }

    OpenAdministration admin_;
};

TEST_F(AccountStatement, EachLineIsSignedFromTheAccountsSide) {
    struct Case {
        int account;
        QStringList numbers;
        QStringList amounts;
    };
    // Amounts are kept with four decimals. 702 has no bookings, so its statement is empty and the
    // build returns 0.
    const std::vector<Case> cases = {
        {101, {"1", "2"}, {"-50.0000", "20.0000"}},
        // Booked from the account to itself: two lines that cancel.
        {211, {"2", "3", "3"}, {"-20.0000", "-10.0000", "10.0000"}},
        {401, {"1"}, {"50.0000"}},
        {702, {}, {}},
    };
    for (const Case& c : cases) {
        // The build returns the number of lines it wrote.
        EXPECT_EQ(buildStatement(data().journaaltabel, data().hulpT, c.account), c.numbers.size());
        EXPECT_EQ(statement("JrNr"), c.numbers) << c.account;
        EXPECT_EQ(statement("Bedrag"), c.amounts) << c.account;
    }
    buildStatement(data().journaaltabel, data().hulpT, 101);
    EXPECT_EQ(statement("Omschrijving"), QStringList({"Huur zaal", "Subsidie gemeente"}));
    // Dates are written day-month-year with dashes.
    EXPECT_EQ(statement("Datum"), QStringList({"01-03-2026", "02-03-2026"}));
    EXPECT_TRUE(sharedWithOtherPrograms());
}

TEST_F(AccountStatement, NegativeAndZeroAmountsAreNegatedExactly) {
    // The first account loses the amount, so on -5.25, 111 shows +5.25 and 402 shows -5.25. Zero
    // stays 0.0000 without a minus sign, and the largest amount keeps its cents to the last digit.
    declar::book(data(), 111, 402, "Correctie", QDate(2026, 3, 4), -5.25);
    declar::book(data(), 111, 402, "Nul", QDate(2026, 3, 5), 0.0);
    declar::book(data(), 402, 111, "Grootste", QDate(2026, 3, 6), 999999999.99);
    buildStatement(data().journaaltabel, data().hulpT, 111);
    EXPECT_EQ(statement("Bedrag"), QStringList({"5.2500", "0.0000", "999999999.9900"}));
    buildStatement(data().journaaltabel, data().hulpT, 402);
    EXPECT_EQ(statement("Bedrag"), QStringList({"-5.2500", "0.0000", "-999999999.9900"}));
}

TEST_F(AccountStatement, TheJournalFilterDoesNotNarrowTheStatement) {
    DbfTable& journal = data().journaaltabel;
    journal.setFilter([](const RecordView& row) { return row.asInteger("JrNr") == 2; });
    journal.setFiltered(true);
    buildStatement(journal, data().hulpT, 101);
    EXPECT_EQ(statement("Bedrag"), QStringList({"-50.0000", "20.0000"}));
}

TEST_F(AccountStatement, TheBuildTakesTheAccountTheAccountsTableStandsOn) {
    ASSERT_TRUE(data().rekeningtabel.findKey(101));
    // No account number is passed: the current record of rekeningtabel decides. The balance -30.00
    // is -50 + 20 with two decimals.
    const StatementHeading heading = buildAccountStatement(data(), NumberFormat());
    EXPECT_EQ(heading.name, data().rekeningtabel.asString("Naam"));
    EXPECT_EQ(heading.balance, "-30.00");
    EXPECT_EQ(statement("Bedrag"), QStringList({"-50.0000", "20.0000"}));
    // A default-constructed heading is what stands when no build happened in the session.
    const StatementHeading nothingBuilt;
    EXPECT_EQ(nothingBuilt.name, "In deze sessie is niets opgebouwd");
    EXPECT_EQ(nothingBuilt.balance, "0.00");
}

TEST_F(AccountStatement, StaysInHulpWhenTheAdministrationIsOpenedAgain) {
    buildStatement(data().journaaltabel, data().hulpT, 101);
    // Reopening from the directory reads hulp.dbf from disk, so the rows must have been written
    // there, not only held in memory.
    data().closeTables();
    OpenedTables reopened(admin_.directory.path());
    EXPECT_EQ(visibleValues(reopened.hulpT, "Bedrag"), QStringList({"-50.0000", "20.0000"}));
}

// A build that fails while writing the new statement leaves the previous one, in memory and on
// disk, and the table open for reading as before.
TEST_F(AccountStatement, AFailedBuildLeavesThePreviousStatement) {
    struct Case {
        const char* what;
        posixfile::Operation operation;
        int failingCall; // of that operation on the statement's files
    };
    const std::vector<Case> cases = {
        {"writing the rows", posixfile::Operation::Write, 2},
        {"syncing the new file", posixfile::Operation::Sync, 1},
    };
    // The hook matches every path beginning with hulp's own, so any side files named after it are
    // caught too.
    const QString hulp = data().hulpT.filePath();
    for (const Case& c : cases) {
        buildStatement(data().journaaltabel, data().hulpT, 101);
        int calls = 0;
        posixfile::setOperationHook([&](posixfile::Operation operation, const QString& path) {
            // The count lets the first write pass and fails the second, or fails the first sync.
            // Returning true lets every other operation go ahead.
            if (operation == c.operation && path.startsWith(hulp) && ++calls == c.failingCall) {
                throw DataError(QStringLiteral("Schrijven naar %1 mislukt: schijf vol.").arg(path));
            }
            return true;
        });
        EXPECT_THROW(buildStatement(data().journaaltabel, data().hulpT, 211), DataError) << c.what;
        // The hook is cleared before the checks so that they read and refresh unhindered.
        posixfile::setOperationHook({});
        EXPECT_EQ(statement("Bedrag"), QStringList({"-50.0000", "20.0000"})) << c.what;
        EXPECT_TRUE(data().hulpT.active());
        EXPECT_TRUE(sharedWithOtherPrograms()) << c.what;
        // Only hulp.dbf remains, so the failed build leaves no other hulp file behind.
        EXPECT_EQ(QDir(admin_.directory.path()).entryList({"hulp*"}, QDir::Files),
                  QStringList({"hulp.dbf"}))
            << c.what;
        // refresh reloads from disk, showing that the file itself still holds the previous rows.
        data().hulpT.refresh();
        EXPECT_EQ(statement("Bedrag"), QStringList({"-50.0000", "20.0000"})) << c.what;
    }
}

TEST_F(AccountStatement, AStatementHeldByAnotherProgramIsNotEmptied) {
    buildStatement(data().journaaltabel, data().hulpT, 101);
    DbfTable reader("hulp.dbf");
    reader.setDirectory(admin_.directory.path());
    // This reader keeps hulp.dbf open the way another program would.
    reader.open();
    try {
        buildStatement(data().journaaltabel, data().hulpT, 211);
        FAIL() << "the build emptied a table another program reads";
    } catch (const DataError& error) {
        // The build must refuse with a message naming the file as in use. The old rows stay, and
        // once the reader closes, the same build succeeds.
        EXPECT_TRUE(error.message().contains("in gebruik door een ander programma"))
            << error.message().toStdString();
    }
    EXPECT_EQ(statement("Bedrag"), QStringList({"-50.0000", "20.0000"}));
    reader.close();
    buildStatement(data().journaaltabel, data().hulpT, 211);
    EXPECT_EQ(statement("Bedrag"), QStringList({"-20.0000", "-10.0000", "10.0000"}));
}

class StatementPrint : public AccountStatement {
protected:
    void SetUp() override {
        reporttest::ensureGuiApplication();
        AccountStatement::SetUp();
        state_.associationName = QStringLiteral("Schaakclub De Toren");
    }

    std::vector<report::Page> print(int account, const StatementHeading& heading) {
        buildStatement(data().journaaltabel, data().hulpT, account);
        // The heading is passed in, not derived from the build, so each test chooses the name and
        // balance that print.
        return TQuickReport11(data(), state_).pages(heading);
    }

    AppState state_;
};

TEST_F(StatementPrint, AnAccountWithoutBookingsPrintsItsHeadingsAndZero) {
    // With no bookings there is still one page with the account line, the column headers and a
    // zero total in currency format.
    const std::vector<report::Page> pages = print(702, {"Contributies", "0.00"});
    ASSERT_EQ(pages.size(), 1u);
    const report::Page& page = pages.front();
    EXPECT_EQ(lineOf(page, only(page, "Rekening naam :")),
              QStringList({"Rekening naam :", "Contributies", "Saldo :", "0.00"}));
    EXPECT_EQ(lineOf(page, only(page, "Boekstuk")),
              QStringList({"Boekstuk", "Datum . . . .", "Omschrijving", "Bedrag"}));
    EXPECT_EQ(lineOf(page, only(page, "Totaaltelling van de getoonde posten")).last(),
              NumberFormat().currency(0.0));
    // Both title forms are looked up with only and the results unused, so these calls stand purely
    // for only's own check.
    only(page, "Overzicht mutaties rekeningen : Schaakclub De Toren");
    only(page, "Overzicht mutaties rekeningen Schaakclub De Toren");
}

TEST_F(StatementPrint, TheTotalCoversEveryRowOnEveryPage) {
    // 130 bookings from 701 to 101 of i + 0.25 push the statement onto several pages.
    for (int i = 1; i <= 130; ++i) {
        declar::book(data(), 701, 101, QStringLiteral("Contributie %1").arg(i), QDate(2026, 4, 1),
                     i + 0.25);
    }
    const std::vector<report::Page> pages = print(101, {"Bank 1", "8,577.50"});
    ASSERT_GT(pages.size(), 1u);
    double printed = 0.0;
    int rows = 0;
    for (const report::Page& page : pages) {
        // The given heading, with its balance, repeats on every page along with the column
        // headers.
        EXPECT_EQ(lineOf(page, only(page, "Rekening naam :")).last(), "8,577.50");
        only(page, "Boekstuk");
        for (const report::TextItem& item : reporttest::texts(page)) {
            if (item.text.startsWith("Contributie ") || item.text == "Huur zaal" ||
                item.text == "Subsidie gemeente") {
                printed += lineOf(page, item).last().remove(',').toDouble();
                ++rows;
            }
        }
    }
    // 130 new rows plus the fixture's two for 101. The booking of 211 to itself never touches 101.
    EXPECT_EQ(rows, 132);
    const report::Page& last = pages.back();
    EXPECT_EQ(lineOf(last, only(last, "Totaaltelling van de getoonde posten")).last(),
              NumberFormat().currency(printed));
    // 130 * 131 / 2 = 8515, plus 130 * 0.25 = 32.5, plus the fixture's -30, gives 8517.5. This is
    // the sum of every row on every page, which the last page's total must print.
    EXPECT_DOUBLE_EQ(printed, -30.00 + 130 * 131 / 2 + 130 * 0.25);
}

// --- the headless print ----------------------------------------------------------------------

class HeadlessStatement : public ::testing::Test {
protected:
    void SetUp() override {
        reporttest::ensureGuiApplication();
        // Saving the name in the settings file is what lets the separate command-line run put it
        // in the title.
        settingsfiles::saveAssociationName(admin_.path(), QStringLiteral("Schaakclub De Toren"));
        for (const QStringList& booking :
             {QStringList{"101", "401", "50"}, QStringList{"211", "101", "20"},
              QStringList{"701", "101", "7.50"}}) {
            // Bookings go through the program's own book command, leaving 101 at -50 + 20 + 7.50 =
            // -22.50.
            ASSERT_EQ(runCommand(QStringList{"book", admin_.path()} + booking).status, 0);
        }
    }

    FreshAdministration admin_;
    TempDir output_;
};

TEST_F(HeadlessStatement, PrintsTheAccountsLinesWithItsNameAndBalance) {
    const QString file = output_.file("101.pdf");
    const CommandResult result =
        runCommand({"print", admin_.path(), "rekening", "101", "--pdf", file});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // Rows print as plain amounts, while the total line uses the currency form -€ 22.50.
    const QString text = reporttest::pdfWords(file);
    for (const char* expected :
         {"Overzicht mutaties rekeningen : Schaakclub De Toren", "Rekening naam : Bank 1",
          "Saldo : -22.50", "Boekstuk Datum . . . . Omschrijving Bedrag", "-50.00", "20.00", "7.50",
          "Totaaltelling van de getoonde posten -€ 22.50"}) {
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    }
}

TEST_F(HeadlessStatement, TheFilterNarrowsLinesAndTotal) {
    ASSERT_EQ(
        runCommand({"book", admin_.path(), "701", "101", "3", "--desc", "Contributie mei"}).status,
        0);
    const QString file = output_.file("contributie.pdf");
    const CommandResult result = runCommand({"print", admin_.path(), "rekening", "101", "--pdf",
                                             file, "--filter", "Omschrijving=TRIBUTIE"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QString text = reporttest::pdfWords(file);
    EXPECT_TRUE(text.contains("Contributie mei 3.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("-50.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Totaaltelling van de getoonde posten € 3.00")) << text.toStdString();
}

TEST_F(HeadlessStatement, AnAccountOutsideTheChartIsRefused) {
    const QString file = output_.file("uit.pdf");
    // Numbers outside the chart, zero, text and a negative number are each refused, with the
    // argument quoted in the error, and no PDF is left behind.
    for (const char* account : {"106", "470", "0", "abc", "-101"}) {
        const CommandResult result =
            runCommand({"print", admin_.path(), "rekening", account, "--pdf", file});
        EXPECT_NE(result.status, 0);
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("'%1' is geen rekening van het rekeningschema.").arg(account)))
            << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
    // Leaving the account out is an argument-count error, not a chart error.
    const CommandResult missing = runCommand({"print", admin_.path(), "rekening", "--pdf", file});
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(missing.err.contains("Verkeerd aantal argumenten")) << missing.err.toStdString();
}

} // namespace

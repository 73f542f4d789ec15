/*
 * Tests the journal and open-item lists, changing a journal row's description, and printing from
 * the command line. Bookings go in through declar::book, or through the "book" command in the last
 * test. Filters come from overviewfilters and RecordFilter, and reports are rendered to pages
 * whose amount column and total line `printedAmounts` reads back. The description tests look at
 * the journal after a change or a refused one, either by reopening the tables from the
 * administration's path or by comparing the file's bytes. The command-line test prints each list
 * to a PDF and searches its words.
 */
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/data/recordfilter.h"
#include "core/ledger/declar.h"
#include "core/statements/openitemlist.h"
#include "core/statements/overviewfilters.h"
#include "core/statements/printcontrijour.h"
#include "support/runcommand.h"
#include "support/statementtest.h"

#include <QFile>
#include <gtest/gtest.h>

using reporttest::find;
using reporttest::only;

namespace {

// The amounts printed in the amount column of the detail lines of every page, and the total.
struct PrintedAmounts {
    std::vector<QString> lines;
    QString total;
};

// Each page must carry exactly one "Bedrag" heading, which fixes the amount column.
PrintedAmounts printedAmounts(const std::vector<report::Page>& pages, const QString& summary) {
    PrintedAmounts printed;
    for (const report::Page& page : pages) {
        const report::TextItem heading = only(page, QStringLiteral("Bedrag"));
        for (const report::TextItem& item : reporttest::texts(page)) {
            // An item belongs to the column if its right edge lies past the heading's right edge
            // less 1 and its left edge is no more than 0.5 left of the heading's left edge. The
            // item must also stand below the heading.
            const bool inAmountColumn = item.rect.right() > heading.rect.right() - 1 &&
                                        item.rect.left() >= heading.rect.left() - 0.5;
            if (inAmountColumn && item.rect.top() > heading.rect.bottom() &&
                !item.text.startsWith(QStringLiteral("Blad"))) {
                printed.lines.push_back(item.text);
            }
        }
        // The total is the last item on the line of the first summary text found on a page. A
        // later page with that text overwrites it, and if no page has it, the total stays empty.
        if (const auto words = find(page, summary); !words.empty()) {
            const QStringList line = reporttest::lineOf(page, words.front());
            printed.total = line.last();
        }
    }
    return printed;
}

class OverviewLists : public reporttest::ReportTest {
protected:
    // Every booking gets the same date. `from` and `to` are account numbers.
    void book(int from, int to, double amount, const QString& description) {
        declar::book(data_, from, to, description, QDate(2026, 3, 1), amount);
    }

    void filter(DbfTable& table, const QString& fieldIsText, const std::vector<FilterBox>& boxes) {
        const auto condition = overviewfilters::condition(boxes, fieldIsText);
        ASSERT_TRUE(condition.has_value());
        table.setFilter(RecordFilter({*condition}).predicate(table));
        table.setFiltered(true);
    }
};

const QString kJournalTotal = QStringLiteral("Totaaltelling van de getoonde mutaties");

TEST_F(OverviewLists, JournalTotalOverManyPagesIsTheSumOfEveryPrintedRow) {
    double expected = 0.0;
    for (int i = 1; i <= 130; ++i) {
        // For example, i = 3 gives 3.03 + 0.005 = 3.035, a third decimal that the two-decimal
        // lines round away but the stored total keeps.
        const double amount = i * 1.01 + (i % 3 == 0 ? 0.005 : 0.0); // stored to four decimals
        // Odd i book from 101 and even i from 111, so both accounts appear in the journal.
        book(i % 2 ? 101 : 111, 401, amount, QStringLiteral("Huur %1").arg(i));
        // Rounds each amount to four decimals, as it is stored, before adding it up.
        expected += qRound64(amount * 10000) / 10000.0;
    }
    const std::vector<report::Page> pages = TQuickReport04(data_, state_).pages();
    ASSERT_GE(pages.size(), 3u);
    const PrintedAmounts printed = printedAmounts(pages, kJournalTotal);
    ASSERT_EQ(printed.lines.size(), 130u);
    double sum = 0.0;
    for (const QString& text : printed.lines) {
        sum += QString(text).remove(',').toDouble();
    }
    // Each line shows two decimals; the total adds the stored amounts exactly.
    EXPECT_NEAR(sum, expected, 130 * 0.005);
    // The total must equal the exact stored sum in the state's currency format.
    EXPECT_EQ(printed.total, state_.numberFormat.currency(expected));
    // Every page repeats the column headings and the title in both its header and its footer.
    for (const report::Page& page : pages) {
        EXPECT_EQ(reporttest::lineOf(page, only(page, "Omschrijving")),
                  QStringList({"Bkst", "Datum", "Omschrijving", "Van rekening", "Naar rekening",
                               "Bedrag"}));
        EXPECT_EQ(find(page, "Overzicht journaal van Schaakclub De Toren").size(), 2u)
            << "header and footer on page " << page.number;
    }
    const report::Page& first = pages.front();
    // Accounts are printed by name: 101 as "Bank 1" and 401 as "Huur zaal".
    EXPECT_EQ(reporttest::lineOf(first, only(first, "Huur 1")),
              QStringList({"1", "01-03-2026", "Huur 1", "Bank 1", "Huur zaal", "1.01"}));
}

TEST_F(OverviewLists, EmptyListsPrintOnePageWithAZeroTotal) {
    book(101, 401, 50.00, QStringLiteral("Huur"));
    // "Omschrijving=niets" matches no journal description.
    filter(data_.journaaltabel, QStringLiteral("Omschrijving=niets"), overviewfilters::journal());
    struct Case {
        std::vector<report::Page> pages;
        QString summary;
    };
    const std::vector<Case> cases = {
        {TQuickReport04(data_, state_).pages(), kJournalTotal},
        {TQuickReport06(data_, state_).pages(),
         QStringLiteral("Totaaltelling van de getoonde posten")},
        {TQuickReport07(data_, state_).pages(),
         QStringLiteral("Totaaltelling van de getoonde posten")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.pages.size(), 1u);
        const PrintedAmounts printed = printedAmounts(c.pages, c.summary);
        // Each list prints one page with no amount lines and a total of € 0.00.
        EXPECT_TRUE(printed.lines.empty());
        EXPECT_EQ(printed.total, QStringLiteral("€ 0.00"));
    }
}

TEST_F(OverviewLists, TheJournalPrintFollowsTheFilterOnTheFromAccount) {
    book(101, 401, 50.00, QStringLiteral("Huur zaal"));
    book(111, 401, 20.00, QStringLiteral("Kas"));
    book(101, 402, 7.25, QStringLiteral("Koffie"));
    // Filtering on the from-account 101 keeps 50.00 and 7.25, which total 57.25, and drops the
    // booking from 111.
    filter(data_.journaaltabel, QStringLiteral("Vanrekening=101"), overviewfilters::journal());
    const std::vector<report::Page> pages = TQuickReport04(data_, state_).pages();
    const PrintedAmounts printed = printedAmounts(pages, kJournalTotal);
    EXPECT_EQ(printed.lines, std::vector<QString>({"50.00", "7.25"}));
    EXPECT_EQ(printed.total, QStringLiteral("€ 57.25"));
    EXPECT_TRUE(find(pages.front(), "Kas").empty());
}

TEST_F(OverviewLists, OpenItemsListTheirRestAndANegativeRestLowersTheTotal) {
    addOpenItem(data_.betalentabel, QDate(2026, 2, 1), QStringLiteral("Drukkerij"), 120.00);
    addOpenItem(data_.betalentabel, QDate(2026, 2, 3), QStringLiteral("Zaalhuur te veel"), -20.50);
    addOpenItem(data_.betalentabel, QDate(2026, 2, 5), QStringLiteral("Drukkerij maart"), 30.00);
    const QString summary = QStringLiteral("Totaaltelling van de getoonde posten");
    std::vector<report::Page> pages = TQuickReport07(data_, state_).pages();
    // The negative rest counts against the total: 120.00 − 20.50 + 30.00 = 129.50. It is printed
    // as "-20.50".
    EXPECT_EQ(printedAmounts(pages, summary).total, QStringLiteral("€ 129.50"));
    EXPECT_EQ(reporttest::lineOf(pages.front(), only(pages.front(), "Zaalhuur te veel")),
              QStringList({"03-02-2026", "Zaalhuur te veel", "-20.50"}));
    // The list's header title and its summary title differ, and each occurs once.
    EXPECT_EQ(
        find(pages.front(), "Overzicht nog te betalen posten van : Schaakclub De Toren").size(),
        1u);
    EXPECT_EQ(find(pages.front(), "Overzicht openstaande posten Schaakclub De Toren").size(), 1u);

    // "KKERIJ" matches both Drukkerij rows regardless of case, so 120 + 30 = 150. The pages are
    // built again after the filter is set.
    filter(data_.betalentabel, QStringLiteral("omschrijving=KKERIJ"), overviewfilters::openItems());
    pages = TQuickReport07(data_, state_).pages();
    EXPECT_EQ(printedAmounts(pages, summary).lines, std::vector<QString>({"120.00", "30.00"}));
    EXPECT_EQ(printedAmounts(pages, summary).total, QStringLiteral("€ 150.00"));
}

// --- the description of a journal row ---------------------------------------------------------

class JournalDescription : public ::testing::Test {
protected:
    // Each test gets its own new administration.
    FreshAdministration admin_;
};

TEST_F(JournalDescription, AChangeSurvivesARestartAndLeavesTheRestOfTheRow) {
    QByteArray before;
    {
        // The tables are closed at the end of this block and reopened from the path, so the checks
        // below read what was written to disk.
        OpenedTables data(admin_.path());
        declar::book(data, 101, 401, QStringLiteral("Huur"), QDate(2026, 3, 1), 50.0);
        declar::book(data, 111, 402, QStringLiteral("Koffie"), QDate(2026, 3, 2), 7.25);
        data.journaaltabel.last();
        // Record 0 is the first row ("Huur"), although the cursor is on the last row.
        declar::changeJournalDescription(data, 0, QStringLiteral("Huur zaal maart"));
        // recNo counts from 1, so 2 is the second and last row.
        EXPECT_EQ(data.journaaltabel.recNo(), 2) << "the cursor stays where it was";
        data.closeTables();
    }
    OpenedTables data(admin_.path());
    DbfTable& journal = data.journaaltabel;
    // The change rewrites the row in place; no row is added.
    ASSERT_EQ(journal.recordCount(), 2);
    journal.first();
    EXPECT_EQ(journal.asString(field::kOmschrijving), QStringLiteral("Huur zaal maart"));
    EXPECT_EQ(journal.asInteger(field::kJrNr), 1);
    EXPECT_EQ(journal.asDate(field::kDatum), QDate(2026, 3, 1));
    EXPECT_EQ(journal.asInteger(field::kVanrekening), 101);
    EXPECT_EQ(journal.asInteger(field::kNaarrekening), 401);
    EXPECT_DOUBLE_EQ(journal.asFloat(field::kBedrag), 50.0);
    journal.next();
    EXPECT_EQ(journal.asString(field::kOmschrijving), QStringLiteral("Koffie"));
}

TEST_F(JournalDescription, RefusedChangesLeaveTheJournalAsItWas) {
    OpenedTables data(admin_.path());
    declar::book(data, 101, 401, QStringLiteral("Huur"), QDate(2026, 3, 1), 50.0);
    // A copy of the journal file's bytes before any attempted change, for the comparison at the
    // end.
    const QByteArray file = [&] {
        QFile journal(data.journaaltabel.filePath());
        EXPECT_TRUE(journal.open(QIODevice::ReadOnly));
        return journal.readAll();
    }();
    struct Case {
        uint32_t record;
        QString text;
        QString message;
    };
    // The cases are: 41 characters where the field holds 40; a euro sign and an "Ā"; a tab; and
    // record 1, while only record 0 exists.
    const std::vector<Case> cases = {
        {0, QString(41, 'x'), "41 tekens lang; er passen er 40 in"},
        {0, QStringLiteral("Huur \u20ac \u0100"), "Het teken"},
        {0, QStringLiteral("Huur\tzaal"), "Het teken"},
        {1, QStringLiteral("x"), "niet meer te vinden"}, // no such row: nothing is appended
    };
    for (const Case& c : cases) {
        // Each case must throw a DataError whose message contains the expected text. If nothing is
        // thrown, a failure is recorded. Any other exception type is not caught here and fails the
        // test.
        try {
            declar::changeJournalDescription(data, c.record, c.text);
            ADD_FAILURE() << c.text.toStdString() << " was stored";
        } catch (const DataError& error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
    }
    QFile journal(data.journaaltabel.filePath());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // The file must be byte for byte as it was before the refused changes.
    EXPECT_EQ(journal.readAll(), file);
}

// --- the headless prints -----------------------------------------------------------------------

TEST(OverviewPrints, JournalAndOpenItemsFromTheCommandLine) {
    reporttest::ensureGuiApplication();
    FreshAdministration admin;
    TempDir output;
    // Each "book" command must exit with 0. The third, with --receivable from 701 to 211, must
    // make "Contributie Jan" at 35.00 appear on the teontvangen list.
    ASSERT_EQ(runCommand({"book", admin.path(), "101", "401", "50", "--desc", "Huur zaal"}).status,
              0);
    ASSERT_EQ(runCommand({"book", admin.path(), "111", "402", "7.25", "--desc", "Koffie"}).status,
              0);
    ASSERT_EQ(runCommand({"book", admin.path(), "701", "211", "35", "--desc", "Contributie Jan",
                          "--receivable"})
                  .status,
              0);
    struct Case {
        QStringList arguments;
        QStringList expected;
        QStringList absent;
    };
    // The journal totals 50 + 7.25 + 35 = 92.25. "Vanrekening=101" keeps only the 50. "boekstuk=2"
    // selects Koffie, the second booking. tebetalen prints no items and € 0.00.
    const std::vector<Case> cases = {
        {{"journaal"},
         {"Huur zaal", "Koffie", "Totaaltelling van de getoonde mutaties € 92.25"},
         {}},
        {{"journaal", "--filter", "Vanrekening=101"},
         {"Huur zaal", "Totaaltelling van de getoonde mutaties € 50.00"},
         {"Koffie"}},
        {{"journaal", "--filter", "boekstuk=2"}, {"Koffie", "€ 7.25"}, {"Huur zaal"}},
        {{"teontvangen"},
         {"Overzicht nog te ontvangen posten van", "Contributie Jan 35.00",
          "Totaaltelling van de getoonde posten € 35.00"},
         {}},
        {{"tebetalen"}, {"Totaaltelling van de getoonde posten € 0.00"}, {"Contributie"}},
    };
    for (const Case& c : cases) {
        const QString file = output.file(QStringLiteral("lijst.pdf"));
        // The command line is: print, the administration path, the list name, --pdf and the file,
        // followed by the case's remaining arguments such as --filter.
        QStringList arguments = {"print", admin.path(), c.arguments.first(), "--pdf", file};
        arguments << c.arguments.mid(1);
        const CommandResult result = runCommand(arguments);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const QString text = reporttest::pdfWords(file);
        for (const QString& expected : c.expected) {
            EXPECT_TRUE(text.contains(expected))
                << expected.toStdString() << " in " << text.toStdString();
        }
        for (const QString& absent : c.absent) {
            EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
        }
        // Removing the PDF after each case keeps the next case from reading an earlier case's
        // output.
        QFile::remove(file);
    }
}

} // namespace

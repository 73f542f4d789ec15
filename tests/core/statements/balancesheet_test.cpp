/*
 * Tests the balance sheet printed by TQuickReport12. Each test gives account balances to the
 * fixture's `fill`, which returns the printed page, and then reads the page's text items back by
 * position. `rowOf`, `summaryOf` and `columnOf` find amounts by the right edges of the debit,
 * credit and summary columns, so a change to those column positions must be copied into the three
 * constants. The cases cover which side an equity, bank or result amount is printed on, both
 * TOTALEN, the summary lines, hidden accounts, a second fill, and the header and footer.
 */
#include "core/data/databases.h"
#include "core/report/letterhead.h"
#include "core/settings/appstate.h"
#include "core/statements/balans.h"
#include "support/reportsupport.h"
#include "support/statementtest.h"
#include "support/tempdir.h"

#include <algorithm>
#include <gtest/gtest.h>

using reporttest::Balance;
using reporttest::only;
using reporttest::textsOf;

namespace {

// Right edges, in page coordinates, on which the debit, credit and summary amounts are
// right-aligned. The helpers match items against them with `near`.
constexpr double kDebitRight = 150.0; // page coordinates
constexpr double kCreditRight = 177.0;
constexpr double kSummaryRight = 120.0;

// A line of the list as printed: its name, then what stands under "DEBET" and "CREDIT".
struct Row {
    QString name;
    QString debit;
    QString credit;
    // The defaulted == compares all three strings, so one EXPECT_EQ checks the name and both
    // columns. An empty string means nothing was printed in that column.
    bool operator==(const Row&) const = default;
};

// Lets gtest print a Row in a failure message as [name | debit | credit].
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << '[' << row.name.toStdString() << " | " << row.debit.toStdString() << " | "
               << row.credit.toStdString() << ']';
}

// A tolerance of 0.01 page units absorbs rounding in computed positions. It is used both for "same
// line" (tops) and "same column" (right edges).
bool near(double a, double b) {
    return std::abs(a - b) < 0.01;
}

// Builds the printed row of the label `name`: it takes each item whose top matches the label's top
// and whose right edge is on the debit or credit column, and ignores everything else on that line,
// the label included. If two items fall in one column, the later one in texts() order wins. For
// example, Bank 1 at 1,500 gives {"Bank 1", "1,500.00", ""}.
Row rowOf(const report::Page& page, const QString& name) {
    const report::TextItem label = only(page, name);
    Row row{name, {}, {}};
    for (const report::TextItem& item : reporttest::texts(page)) {
        if (!near(item.rect.top(), label.rect.top())) {
            continue;
        }
        if (near(item.rect.right(), kDebitRight)) {
            row.debit = item.text;
        } else if (near(item.rect.right(), kCreditRight)) {
            row.credit = item.text;
        }
    }
    return row;
}

// The six lines under the list: text and amount.
QStringList summaryOf(const report::Page& page) {
    // Takes every item on the summary column in the order texts() yields them. Unlike columnOf
    // there is no sort, so the expected order of the summary lines rests on that order.
    std::vector<report::TextItem> amounts;
    for (const report::TextItem& item : reporttest::texts(page)) {
        if (near(item.rect.right(), kSummaryRight)) {
            amounts.push_back(item);
        }
    }
    QStringList lines;
    for (const report::TextItem& amount : amounts) {
        // Joins each amount's line, the texts sharing its top, with " = ", which gives for example
        // "Saldo kassen = 0.00".
        lines << reporttest::lineOf(page, amount).join(" = ");
    }
    return lines;
}

// The texts standing right-aligned at `right`, top to bottom.
QStringList columnOf(const report::Page& page, double right) {
    std::vector<report::TextItem> items;
    for (const report::TextItem& item : reporttest::texts(page)) {
        if (near(item.rect.right(), right)) {
            items.push_back(item);
        }
    }
    // Sorts by top only. Items with equal tops keep their texts() order, and the column heading
    // comes first because it stands highest.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.rect.top() < b.rect.top(); });
    QStringList column;
    for (const report::TextItem& item : items) {
        column << item.text;
    }
    return column;
}

using BalanceSheet = reporttest::StatementTest<TQuickReport12, &TQuickReport12::Toonsaldo>;

TEST_F(BalanceSheet, PositiveResultRaisesTheEquity) {
    // Account 70 at -1,000 prints as 1,000.00 on the credit side and bank 101 at 1,500 on the
    // debit side. The 500 by which debit exceeds credit is printed as a positive result on the
    // credit side, so both TOTALEN read € 1,500.00.
    const report::Page page = fill({{70, -1000}, {101, 1500}, {701, -500}});
    EXPECT_EQ(rowOf(page, "Eigen vermogen (oud)"), (Row{"Eigen vermogen (oud)", "", "1,000.00"}));
    EXPECT_EQ(rowOf(page, "Bank 1"), (Row{"Bank 1", "1,500.00", ""}));
    EXPECT_EQ(rowOf(page, "Positief resultaat (vermogenstoename)"),
              (Row{"Positief resultaat (vermogenstoename)", "", "500.00"}));
    EXPECT_EQ(rowOf(page, "TOTALEN"), (Row{"TOTALEN", "€ 1,500.00", "€ 1,500.00"}));
    // The new equity is the old 1,000 plus the 500 result.
    EXPECT_EQ(summaryOf(page),
              QStringList({"Eigen vermogen oud (POSITIEF) = 1,000.00",
                           "Eigen vermogen nieuw (POSITIEF) = 1,500.00", "Saldo banken = 1,500.00",
                           "Saldo kassen = 0.00", "Saldo inventaris/middelen = 0.00",
                           "Saldo schulden/vorderingen = 0.00"}));
    // Exact equality: the headings are right-aligned on the same coordinates that rowOf uses for
    // the amounts.
    EXPECT_EQ(only(page, "DEBET").rect.right(), kDebitRight);
    EXPECT_EQ(only(page, "CREDIT").rect.right(), kCreditRight);
}

TEST_F(BalanceSheet, EquityResultAndTotalsCases) {
    struct Case {
        std::vector<Balance> balances;
        Row equity;
        Row result;
        QString total;
        QStringList equityLines;
    };
    // First case: credit 1,000 against debit 700, so a negative result of 300 goes on the debit
    // side and both totals are 1,000. Third case: account 70 at +200 puts equity on the debit side
    // and 201 puts 500 on the credit side. The 300 result brings the debit side to 200 + 300 =
    // 500, and both equity lines read NEGATIEF.
    const std::vector<Case> cases = {
        {{{70, -1000}, {101, 700}, {401, 300}},
         {"", "", "1,000.00"},
         {"Negatief resultaat (vermogensafname)", "300.00", ""},
         "€ 1,000.00",
         {"Eigen vermogen oud (POSITIEF) = 1,000.00", "Eigen vermogen nieuw (POSITIEF) = 700.00"}},
        {{{70, 0}, {101, 0}, {401, 0}},
         {"", "", "0.00"},
         {"Positief resultaat (vermogenstoename)", "", "0.00"},
         "€ 0.00",
         {"Eigen vermogen oud (POSITIEF) = 0.00", "Eigen vermogen nieuw (POSITIEF) = 0.00"}},
        {{{70, 200}, {101, 0}, {201, -500}, {401, 300}},
         {"", "200.00", ""},
         {"Negatief resultaat (vermogensafname)", "300.00", ""},
         "€ 500.00",
         {"Eigen vermogen oud (NEGATIEF) = 200.00", "Eigen vermogen nieuw (NEGATIEF) = 500.00"}},
    };
    for (const Case& c : cases) {
        const report::Page page = fill(c.balances);
        // The equity row's name is cleared so that the expected Row can leave it empty; only the
        // two amounts differ per case.
        Row equity = rowOf(page, "Eigen vermogen (oud)");
        equity.name.clear();
        EXPECT_EQ(equity, c.equity);
        // The result row is looked up by the case's own label, so each case also checks which of
        // the two result labels is printed.
        EXPECT_EQ(rowOf(page, c.result.name), c.result);
        EXPECT_EQ(rowOf(page, "TOTALEN"), (Row{"TOTALEN", c.total, c.total}));
        // Only the first two summary lines, the old and the new equity, are compared.
        EXPECT_EQ(summaryOf(page).mid(0, 2), c.equityLines);
        // Sets every account that any case uses back to zero, so no case starts with the amounts
        // of the one before.
        fill({{70, 0}, {101, 0}, {201, 0}, {401, 0}});
    }
}

TEST_F(BalanceSheet, HiddenAccountsLeaveTheirPlaceBlank) {
    // Bank 1 is always shown by default; Bank 2 at zero is hidden until it is always shown.
    const report::Page hidden = fill({{70, -10}, {103, 10}});
    // Bank 1 gets no balance from this fill and still prints 0.00 on the debit side.
    EXPECT_EQ(rowOf(hidden, "Bank 1"), (Row{"Bank 1", "0.00", ""}));
    EXPECT_FALSE(textsOf(hidden).contains("Bank 2"));
    reporttest::setAlwaysShow(data_, 102, true);
    const report::Page shown = fill({});
    EXPECT_EQ(rowOf(shown, "Bank 2"), (Row{"Bank 2", "0.00", ""}));
    // Bank 3 has the same rectangle whether Bank 2 is printed or not, so a hidden account leaves a
    // blank place instead of moving the rows below it up.
    EXPECT_EQ(only(shown, "Bank 3").rect, only(hidden, "Bank 3").rect);
    // Rows of a section stand 4.23 page units apart.
    EXPECT_EQ(only(shown, "Bank 2").rect.top() + 4.23, only(shown, "Bank 3").rect.top());
}

TEST_F(BalanceSheet, SectionsAndSummaryOfTheBalanceAccounts) {
    const report::Page page = fill(
        {{70, -2000}, {101, 1200}, {111, 55.5}, {131, 900}, {201, -40}, {211, 15}, {901, -130.5}});
    // Each of the four section headings must be printed in italic.
    for (const char* heading :
         {"Banken", "Kassen", "Inventaris / middelen", "Schulden / vorderingen"}) {
        EXPECT_TRUE(only(page, heading).style.italic) << heading;
    }
    EXPECT_EQ(rowOf(page, "kas 1"), (Row{"kas 1", "55.50", ""}));
    EXPECT_EQ(rowOf(page, "Inventaris 1"), (Row{"Inventaris 1", "900.00", ""}));
    EXPECT_EQ(rowOf(page, "Nog te betalen"), (Row{"Nog te betalen", "", "40.00"}));
    EXPECT_EQ(rowOf(page, "Nog te ontvangen"), (Row{"Nog te ontvangen", "15.00", ""}));
    // Debit 2,170.50 against credit 2,040.00: the result of the books, 130.50.
    EXPECT_EQ(rowOf(page, "Positief resultaat (vermogenstoename)").credit, "130.50");
    EXPECT_EQ(rowOf(page, "TOTALEN").debit, "€ 2,170.50");
    // Schulden/vorderingen nets its lines, -40 + 15 = -25.00. The new equity is 2,000 + 130.50.
    EXPECT_EQ(summaryOf(page),
              QStringList({"Eigen vermogen oud (POSITIEF) = 2,000.00",
                           "Eigen vermogen nieuw (POSITIEF) = 2,130.50", "Saldo banken = 1,200.00",
                           "Saldo kassen = 55.50", "Saldo inventaris/middelen = 900.00",
                           "Saldo schulden/vorderingen = -25.00"}));
}

// The first and the last account of every section carry a balance, a bank on the credit side:
// each summary line is the sum of its section's lines, and each side's TOTALEN the sum of the
// amounts above it, the result included.
TEST_F(BalanceSheet, EverySectionCountsInItsSummaryAndTheTotals) {
    const report::Page page = fill({{70, -2000},
                                    {101, 1200.40},
                                    {105, -75.15},
                                    {111, 55.50},
                                    {115, 12.35},
                                    {131, 900},
                                    {139, 310.05},
                                    {201, -240.60},
                                    {211, 115.25}});
    // Bank 5 has a negative balance, so it must print on the credit side as a positive 75.15.
    for (const Row& row :
         {Row{"Bank 1", "1,200.40", ""}, Row{"Bank 5", "", "75.15"}, Row{"kas 1", "55.50", ""},
          Row{"Kas 5", "12.35", ""}, Row{"Inventaris 1", "900.00", ""},
          Row{"Inventaris 9", "310.05", ""}, Row{"Nog te betalen", "", "240.60"},
          Row{"Nog te ontvangen", "115.25", ""}}) {
        EXPECT_EQ(rowOf(page, row.name), row);
    }
    // 1,200.40 + 55.50 + 12.35 + 900.00 + 310.05 + 115.25 = 2,593.55
    EXPECT_EQ(columnOf(page, kDebitRight),
              QStringList({"DEBET", "1,200.40", "55.50", "12.35", "900.00", "310.05", "115.25",
                           "€ 2,593.55"}));
    // 2,000.00 + 75.15 + 240.60 = 2,315.75, and the result 277.80 makes 2,593.55
    EXPECT_EQ(columnOf(page, kCreditRight),
              QStringList({"CREDIT", "2,000.00", "75.15", "240.60", "277.80", "€ 2,593.55"}));
    EXPECT_EQ(rowOf(page, "Positief resultaat (vermogenstoename)").credit, "277.80");
    // Each summary line nets its section with credit amounts counted as negative. Banks: 1,200.40
    // − 75.15 = 1,125.25. Kassen: 55.50 + 12.35 = 67.85. Inventaris: 900 + 310.05 = 1,210.05.
    // Schulden/vorderingen: 115.25 − 240.60 = −125.35.
    EXPECT_EQ(summaryOf(page),
              QStringList({"Eigen vermogen oud (POSITIEF) = 2,000.00",
                           "Eigen vermogen nieuw (POSITIEF) = 2,277.80", "Saldo banken = 1,125.25",
                           "Saldo kassen = 67.85", "Saldo inventaris/middelen = 1,210.05",
                           "Saldo schulden/vorderingen = -125.35"}));
}

TEST_F(BalanceSheet, ASecondFillKeepsNothingOfTheFirst) {
    const report::Page first = fill({{70, -1000}, {101, 1500}, {102, 7}, {701, -507}});
    ASSERT_TRUE(textsOf(first).contains("Bank 2"));
    // The second fill sets 102 and 701 back to zero, and the page must then show no trace of the
    // first: Bank 2 is hidden again, and debit 800 plus a negative result of 200 balance the 1,000
    // of equity.
    const report::Page second = fill({{70, -1000}, {101, 800}, {102, 0}, {701, 0}, {401, 200}});
    EXPECT_FALSE(textsOf(second).contains("Bank 2"));
    for (const char* gone :
         {"1,500.00", "7.00", "507.00", "€ 1,507.00", "Positief resultaat (vermogenstoename)"}) {
        EXPECT_FALSE(textsOf(second).contains(gone)) << gone;
    }
    EXPECT_EQ(rowOf(second, "Bank 1"), (Row{"Bank 1", "800.00", ""}));
    EXPECT_EQ(rowOf(second, "Negatief resultaat (vermogensafname)").debit, "200.00");
    EXPECT_EQ(rowOf(second, "TOTALEN"), (Row{"TOTALEN", "€ 1,000.00", "€ 1,000.00"}));
}

TEST_F(BalanceSheet, HeaderAndFooter) {
    const report::Page page = fill({});
    const report::TextItem title = only(page, "BALANS");
    // The title is printed in grey (140, 140, 140). Its line carries the texts listed next, in
    // left-to-right order.
    EXPECT_EQ(title.style.colour, QColor(140, 140, 140));
    EXPECT_EQ(reporttest::lineOf(page, title),
              QStringList({"BALANS", "2031", "van :", "Schaakclub De Toren"}));
    // The second header line ends with today's date formatted by report::printedDate, so the
    // expectation follows the day the test runs.
    EXPECT_EQ(reporttest::lineOf(page, only(page, "Balans")),
              QStringList({"Balans", "Schaakclub De Toren",
                           "Printdatum : " + report::printedDate(QDate::currentDate())}));
}

} // namespace

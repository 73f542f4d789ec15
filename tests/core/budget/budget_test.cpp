/*
 * Tests budget lines, their summary, stored budgets, budget-versus-actual rows, chart placement
 * and chart series. The plain tests build a BudgetLines value or a vector of BudgetLine and check
 * the results directly. The fixture tests open an administration and go through its tables: the
 * account table (rekeningtabel) for refills, the budget table (begrotingtabel) for storing and
 * selecting, and the journal for monthly series.
 */
#include "core/budget/budgetlines.h"
#include "core/budget/comparison.h"
#include "core/data/databases.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/statements/chartseries.h"
#include "support/administration.h"
#include "support/reportsupport.h"

#include <gtest/gtest.h>

namespace {

using budget::BudgetLines;
using budget::Side;

// Indices start at 0 while field names start at 1, so income index 5 is "ink06". The last expense
// line, index 33 ("uit34"), is depreciation.
TEST(BudgetLayout, FollowsTheIncomeAndExpenseAccountsWithDepreciationLast) {
    const BudgetLines lines;
    ASSERT_EQ(lines.lines(Side::Income).size(), size_t(budget::kIncomeLines));
    ASSERT_EQ(lines.lines(Side::Expense).size(), size_t(budget::kExpenseLines));
    EXPECT_EQ(lines.lines(Side::Income)[5].account, 711);
    EXPECT_EQ(lines.lines(Side::Income)[5].field, "ink06");
    EXPECT_EQ(lines.lines(Side::Income)[32].account, 763);
    EXPECT_EQ(lines.lines(Side::Expense)[32].account, 463);
    EXPECT_EQ(lines.lines(Side::Expense)[33].field, "uit34");
    EXPECT_EQ(lines.lines(Side::Expense)[33].name, "Afschrijvingen");
}

// Each case budgets one line per side. The shown total is the larger side: with 800 income against
// 1000 expense, the deficit is 200 and 1000 is shown.
TEST(BudgetSummary, SurplusOrDeficitAndTheTotalBothColumnsShow) {
    struct Case {
        double income, expense, surplus, deficit, shown;
        bool hasDeficit;
    };
    for (const Case c : {Case{1000, 1000, 0, 0, 1000, false}, Case{800, 1000, 0, 200, 1000, true},
                         Case{1200, 1000, 200, 0, 1200, false}}) {
        BudgetLines lines;
        lines.lines(Side::Income)[0].budgeted = c.income;
        lines.lines(Side::Expense)[0].budgeted = c.expense;
        const budget::BudgetSummary summary = lines.summary();
        // The income amount is streamed into each failure message to show which case failed.
        EXPECT_DOUBLE_EQ(summary.surplus, c.surplus) << c.income;
        EXPECT_DOUBLE_EQ(summary.deficit, c.deficit) << c.income;
        EXPECT_DOUBLE_EQ(summary.shownTotal(), c.shown) << c.income;
        EXPECT_EQ(summary.hasDeficit(), c.hasDeficit) << c.income;
    }
}

// 500 + (-100) = 400, so a negative line is summed rather than skipped.
TEST(BudgetSummary, NegativeAmountsLowerTheirTotal) {
    BudgetLines lines;
    lines.lines(Side::Income)[0].budgeted = 500;
    lines.lines(Side::Income)[1].budgeted = -100;
    EXPECT_DOUBLE_EQ(lines.summary().incomeTotal, 400);
}

class BudgetBooks : public ::testing::Test {
protected:
    // Asserts that the account exists before editing its Naam column, then posts the change to the
    // table.
    void rename(int account, const QString& name) {
        ASSERT_TRUE(admin_.data.rekeningtabel.findKey(account));
        admin_.data.rekeningtabel.edit();
        admin_.data.rekeningtabel.setString(QStringLiteral("Naam"), name);
        admin_.data.rekeningtabel.post();
    }
    OpenAdministration admin_;
};

// Account 701's balance of -250 becomes an income actual of +250, and its name is cut to 30
// characters. Account 401's 300 stays positive as an expense. Depreciation sums accounts 491 and
// 492: 700 + 500 = 1200.
TEST_F(BudgetBooks, RefillNegatesIncomeCutsNamesAndReadsDepreciationTotal) {
    rename(701, QStringLiteral("Contributie seniorenleden en jeugdleden"));
    reporttest::setBalances(admin_.data, {{701, -250.0}, {401, 300.0}, {491, 700.0}, {492, 500.0}});
    BudgetLines lines;
    lines.lines(Side::Income)[0].budgeted = 99.0;
    lines.refill(admin_.data.rekeningtabel);

    const budget::BudgetLine& income = lines.lines(Side::Income)[0];
    EXPECT_EQ(income.name, QStringLiteral("Contributie seniorenleden en j"));
    EXPECT_DOUBLE_EQ(income.actual, 250.0);
    EXPECT_DOUBLE_EQ(income.budgeted, 99.0); // typed amounts survive a refill
    EXPECT_DOUBLE_EQ(lines.lines(Side::Expense)[0].actual, 300.0);
    const budget::BudgetLine& depreciation = lines.lines(Side::Expense)[33];
    EXPECT_EQ(depreciation.name, "Afschrijvingen");
    EXPECT_DOUBLE_EQ(depreciation.actual, 1200.0);

    // takeOverActuals copies each line's actual into its budgeted amount, one side per call.
    lines.takeOverActuals(Side::Income);
    EXPECT_DOUBLE_EQ(lines.lines(Side::Income)[0].budgeted, 250.0);
    lines.takeOverActuals(Side::Expense);
    EXPECT_DOUBLE_EQ(lines.lines(Side::Expense)[33].budgeted, 1200.0);
}

TEST_F(BudgetBooks, StoredAmountsRoundTripAndAnEmptyTableGetsItsFirstRecord) {
    DbfTable& budgets = admin_.data.begrotingtabel;
    // A budget table with no records still yields one zero for every expense line.
    EXPECT_EQ(budget::readStoredAmounts(budgets, Side::Expense),
              std::vector<double>(size_t(budget::kExpenseLines), 0.0));
    BudgetLines lines;
    lines.lines(Side::Income)[32].budgeted = 12.5;
    lines.lines(Side::Expense)[33].budgeted = 1200.0;
    budget::storeBudget(budgets, lines, {"2026", "Begroting 2026"}, false);
    EXPECT_EQ(budgets.recordCount(), 1);
    lines.lines(Side::Income)[32].budgeted = 7.0;
    // The second store adds a second record, so there are now two.
    budget::storeBudget(budgets, lines, {"2027", "Begroting 2027"}, true);
    EXPECT_EQ(budgets.recordCount(), 2);
    // A description longer than its field is refused whole.
    EXPECT_ANY_THROW(budget::storeBudget(budgets, lines, {"2028", QString(41, 'x')}, true));
    EXPECT_EQ(budgets.recordCount(), 2);
    // After the refused store, the table is back in Browse state rather than left mid-edit.
    EXPECT_EQ(budgets.state(), DbfTable::State::Browse);

    // Closing and reopening from the directory shows the amounts were written to disk.
    admin_.data.closeTables();
    OpenedTables reopened(admin_.directory.path());
    // The match ignores case: "begroting 2026" finds "Begroting 2026". An unknown "2030" returns
    // false.
    ASSERT_TRUE(budget::selectBudget(reopened.begrotingtabel, "begroting 2026"));
    EXPECT_EQ(budget::currentDescription(reopened.begrotingtabel), "Begroting 2026");
    EXPECT_FALSE(budget::selectBudget(reopened.begrotingtabel, "2030"));
    // Income 32 keeps 12.5 from the first record, not the 7.0 stored later, because that budget
    // was selected.
    EXPECT_DOUBLE_EQ(budget::readStoredAmounts(reopened.begrotingtabel, Side::Income)[32], 12.5);
    EXPECT_DOUBLE_EQ(budget::readStoredAmounts(reopened.begrotingtabel, Side::Expense)[33], 1200.0);
}

// Actuals are compared against budgets {500, 300, 75, 0, 0}. 650 vs 500 gives more 150. 120 vs 300
// gives less 180. 75 vs 75 gives more 0. The fourth line has zeros on both sides and gets no row.
// 250 vs 0 gives more 250.
TEST(Comparison, RowsShowMoreOrLessAndSkipLinesWithoutFigures) {
    std::vector<budget::BudgetLine> lines(5);
    const double actuals[] = {650, 120, 75, 0, 250};
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].name = QStringLiteral("regel %1").arg(i + 1);
        lines[i].actual = actuals[i];
    }
    const auto rows = budget::comparisonRows(lines, {500, 300, 75, 0, 0});
    ASSERT_EQ(rows.size(), 4u); // both zero: no row, the next line moves up
    EXPECT_EQ(rows[3].name, "regel 5");

    struct Expect {
        std::optional<double> more, less;
    };
    const Expect expected[] = {{150.0, {}}, {{}, 180.0}, {0.0, {}}, {250.0, {}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].more(), expected[i].more) << i;
        EXPECT_EQ(rows[i].less(), expected[i].less) << i;
    }
}

// Each row moves the chart's top down 10 while its bottom stays fixed. For income, 130 + 33 × 10 =
// 460 and 460 + 362 = 822. For expense, 131 + 34 × 10 = 471 and 471 + 362 = 833.
TEST(Comparison, ChartStandsBelowTheRowsWithItsBottomFixed) {
    struct Case {
        Side side;
        int rows, top, height;
    };
    for (const Case c : {Case{Side::Income, 33, 460, 362}, Case{Side::Income, 0, 130, 692},
                         Case{Side::Expense, 34, 471, 362}, Case{Side::Expense, 0, 131, 702}}) {
        const budget::ChartPlacement placed = budget::chartPlacement(c.side, c.rows);
        EXPECT_EQ(placed.top, c.top) << c.rows;
        EXPECT_EQ(placed.height, c.height) << c.rows;
        EXPECT_EQ(placed.bottom(), c.side == Side::Income ? 822 : 833);
    }
}

// A zero amount gets no bar, but a negative one keeps its sign.
TEST(AccountBars, OnlyLinesWithAFigureGetABar) {
    std::vector<budget::BudgetLine> lines(3);
    lines[0] = {701, "ink01", "Contributies", 0.0, 0.0};
    lines[1] = {702, "ink02", "Donaties", -40.0, 0.0};
    lines[2] = {703, "ink03", "Subsidie", 900.0, 0.0};
    const auto bars = chartseries::accountBars(lines);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].label, "Donaties");
    EXPECT_DOUBLE_EQ(bars[0].value, -40.0); // below the axis
}

class MonthlyChart : public ::testing::Test {
protected:
    // Books a journal entry from one account to another on the given date.
    void book(int from, int to, QDate date, double amount) {
        declar::book(admin_.data, from, to, QStringLiteral("boeking"), date, amount);
    }
    // firstMonth is a zero-based month index: 0 is January and 6 is July. 2031 is passed as the
    // print year.
    chartseries::MonthlySeries series(int firstMonth) {
        return chartseries::monthlySeries(admin_.data.journaaltabel, firstMonth, 2031);
    }
    static constexpr int kBank = 101;
    OpenAdministration admin_;
};

// With no bookings, the labels fall back to the print year 2031.
TEST_F(MonthlyChart, EmptyJournalGivesZerosInThePrintYear) {
    const auto s = series(0);
    EXPECT_EQ(s.labels.front(), "jan 2031");
    EXPECT_EQ(s.labels.back(), "dec 2031");
    EXPECT_EQ(s.income, std::vector<double>(12, 0.0));
    EXPECT_EQ(s.meanExpenses, std::vector<double>(12, 0.0));
    EXPECT_DOUBLE_EQ(s.yearIncomeMean, 0.0);
}

// The running mean divides the expenses so far by the months so far: 100/1, 100/2 = 50, 400/3 =
// 133.33, 400/4 = 100. The year's mean is 400/12 = 33.33.
TEST_F(MonthlyChart, ExpensesWithRunningMeansAndTheYearsMean) {
    book(kBank, 401, QDate(2025, 1, 10), 100.0);
    book(kBank, 402, QDate(2025, 3, 5), 300.0);
    book(401, kBank, QDate(2025, 2, 5), 999.0); // expense account as from-account: not counted
    // Income account 701 as from-account counts as February income of 80.
    book(701, kBank, QDate(2025, 2, 1), 80.0);
    const auto s = series(0);
    EXPECT_EQ(s.expenses[0], 100.0);
    EXPECT_EQ(s.expenses[1], 0.0);
    EXPECT_EQ(s.expenses[2], 300.0);
    EXPECT_EQ(s.income[1], 80.0);
    EXPECT_NEAR(s.meanExpenses[0], 100.0, 0.005);
    EXPECT_NEAR(s.meanExpenses[1], 50.0, 0.005);
    EXPECT_NEAR(s.meanExpenses[2], 133.33, 0.005);
    EXPECT_NEAR(s.meanExpenses[3], 100.0, 0.005);
    EXPECT_NEAR(s.yearExpenseMean, 33.33, 0.005);
}

// Bookings in August 2010 and March 2011 place the series in the financial year July 2010 to June
// 2011, not in the print year.
TEST_F(MonthlyChart, LabelsCrossTheYearInTheFinancialYearOfTheBookings) {
    book(kBank, 401, QDate(2011, 3, 15), 10.0);
    book(kBank, 401, QDate(2010, 8, 1), 20.0);
    const auto s = series(6); // first month July
    EXPECT_EQ(s.labels.front(), "jul 2010");
    EXPECT_EQ(s.labels[5], "dec 2010");
    EXPECT_EQ(s.labels[6], "jan 2011");
    EXPECT_EQ(s.labels.back(), "jun 2011");
    EXPECT_EQ(s.expenses[1], 20.0); // August, the second label
    EXPECT_EQ(s.expenses[8], 10.0); // March, the ninth label
}

// The equity-to-bank entry on 31 December 2024 does not set the year. The February 2025 booking
// does, and December 2025 stays zero.
TEST_F(MonthlyChart, OpeningBalanceOfTheClosedYearDoesNotSetTheYear) {
    book(chart::kEquity, kBank, QDate(2024, 12, 31), 5000.0); // "beginbalans" after a closing
    book(kBank, 401, QDate(2025, 2, 1), 10.0);
    const auto s = series(0);
    EXPECT_EQ(s.labels.front(), "jan 2025");
    EXPECT_EQ(s.expenses[11], 0.0);
}

} // namespace

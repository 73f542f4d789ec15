/*
 * Turns the budget lines and the journal into the figures of the two main-screen charts.
 * accountBars keeps only the lines with an actual figure other than 0. monthlySeries first calls
 * monthTotals, which adds every qualifying journal row into twelve calendar-month income and
 * expense buckets and remembers the first such row. It then rotates those buckets so the series
 * begins at the financial year's first month. Labels and their year come from that first booking's
 * date, or from the caller's fallback year when there is none.
 */
#include "core/statements/chartseries.h"

#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"

#include <array>
#include <cmath>
#include <optional>

namespace chartseries {

namespace {

// Indexed by month - 1. Each name ends in a blank so the year can be appended directly, giving
// "jul 2024".
const std::array<QString, 12> kMonthNames = {
    QStringLiteral("jan "), QStringLiteral("feb "), QStringLiteral("mrt "), QStringLiteral("apr "),
    QStringLiteral("mei "), QStringLiteral("jun "), QStringLiteral("jul "), QStringLiteral("aug "),
    QStringLiteral("sep "), QStringLiteral("okt "), QStringLiteral("nov "), QStringLiteral("dec ")};

// The bounds are strict, so accounts 400 and 500 themselves are not expense accounts. Because the
// account is a double, a fraction such as 400.5 also passes.
bool isExpenseAccount(double account) {
    return account > 400 && account < 500;
}

// Accounts 700 and 764 fall outside the income range.
bool isIncomeAccount(double account) {
    return account > 700 && account < 764;
}

// Year and month of a stored date (YYYYMMDD), nothing for a blank or damaged one.
struct YearMonth {
    int year;
    int month; // 1-12
};

// Only the first six characters are read, so the day is never checked: "20240799" still gives July
// 2024. Month 00 or 13 gives nothing.
std::optional<YearMonth> yearMonth(QByteArrayView stored) {
    if (stored.size() < 8) {
        return std::nullopt;
    }
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        const char c = stored[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        digits[i] = c - '0';
    }
    const int month = digits[4] * 10 + digits[5];
    if (month < 1 || month > 12) {
        return std::nullopt;
    }
    return YearMonth{digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], month};
}

struct MonthTotals {
    std::array<double, 12> income{};   // indexed by month - 1
    std::array<double, 12> expenses{}; // indexed by month - 1
    std::optional<YearMonth> firstBooking;
};

// Rows with a blank or unreadable date are skipped. A row with an expense to-account and an income
// from-account counts in both arrays. Amounts keep their stored sign.
MonthTotals monthTotals(const DbfTable& journal) {
    MonthTotals totals;
    const int date = journal.fieldIndex(field::kDatum);
    const int from = journal.fieldIndex(field::kVanrekening);
    const int to = journal.fieldIndex(field::kNaarrekening);
    const int amount = journal.fieldIndex(field::kBedrag);
    journal.forEachStoredRecord([&](const RecordView& row) {
        const std::optional<YearMonth> when = yearMonth(row.rawText(date));
        if (!when) {
            return;
        }
        const bool expense = isExpenseAccount(row.floatAt(to));
        const bool income = isIncomeAccount(row.floatAt(from));
        if (!expense && !income) {
            return;
        }
        const double value = row.floatAt(amount);
        if (expense) {
            totals.expenses[size_t(when->month - 1)] += value;
        }
        if (income) {
            totals.income[size_t(when->month - 1)] += value;
        }
        // This is the first qualifying row in stored order, which need not be the earliest date.
        if (!totals.firstBooking) {
            totals.firstBooking = when;
        }
    });
    return totals;
}

} // namespace

std::vector<Bar> accountBars(const std::vector<budget::BudgetLine>& lines) {
    std::vector<Bar> bars;
    for (const budget::BudgetLine& line : lines) {
        if (line.actual != 0.0) {
            bars.push_back({line.name, line.actual});
        }
    }
    return bars;
}

MonthlySeries monthlySeries(const DbfTable& journal, int firstMonth, int fallbackYear) {
    const MonthTotals totals = monthTotals(journal);
    // firstMonth is 0-based, so firstMonth 6 gives start 7, July.
    const int start = firstMonth + 1; // month number 1-12
    MonthlySeries series;
    series.firstYear = fallbackYear;
    if (totals.firstBooking) {
        // A first booking before the starting month belongs to a financial year begun in the
        // previous calendar year. With start 7, a first booking in March 2025 gives firstYear
        // 2024, and one in August 2025 gives 2025.
        series.firstYear = totals.firstBooking->year - (totals.firstBooking->month < start ? 1 : 0);
    }
    double incomeSum = 0.0;
    double expenseSum = 0.0;
    int year = series.firstYear;
    for (int k = 1; k <= 12; ++k) {
        // With start 7: k=1 gives (5 % 12) + 1 = 7, k=6 gives 12, and k=7 gives (12 % 12) + 1 = 1,
        // January.
        const int month = (start + k - 2) % 12 + 1;
        const size_t index = size_t(month - 1);
        series.labels << kMonthNames[index] + QString::number(year);
        // The year advances after December's label, so January onward carry the next year.
        if (month == 12) {
            ++year;
        }
        incomeSum += totals.income[index];
        expenseSum += totals.expenses[index];
        series.income.push_back(std::abs(totals.income[index]));
        series.expenses.push_back(std::abs(totals.expenses[index]));
        // The running mean divides the signed sums over the first k months before taking the
        // absolute value, so months of opposite sign can cancel out.
        series.meanIncome.push_back(std::abs(incomeSum / k));
        series.meanExpenses.push_back(std::abs(expenseSum / k));
    }
    // Unlike the per-month values, the year means keep their sign.
    series.yearIncomeMean = incomeSum / 12.0;
    series.yearExpenseMean = expenseSum / 12.0;
    return series;
}

} // namespace chartseries

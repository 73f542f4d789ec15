#pragma once

#include "core/budget/budgetlines.h"

#include <QStringList>
#include <vector>

class DbfTable;

// What the two charts of the main screen plot, read from the books.
namespace chartseries {

// One bar of chart 1: a budget line with an actual figure other than 0.
struct Bar {
    QString label;
    double value = 0.0;
};
std::vector<Bar> accountBars(const std::vector<budget::BudgetLine>& lines);

// Chart 2: income and expenses month by month over one financial year, with running means and
// the year's mean.
struct MonthlySeries {
    int firstYear = 0;
    QStringList labels;               // "jul 2024" … "jun 2025"
    std::vector<double> income;       // per month, absolute
    std::vector<double> expenses;     // per month, absolute
    std::vector<double> meanIncome;   // running mean up to the month, absolute
    std::vector<double> meanExpenses; // running mean up to the month, absolute
    double yearIncomeMean = 0.0;      // the year's income / 12, with its sign
    double yearExpenseMean = 0.0;     // the year's expenses / 12, with its sign
};

// Walks the whole journal. Income counts from an income account (701-763) as from-account,
// expenses to an expense account (401-499) as to-account; rows add up by calendar month whatever
// their year. The financial year starts in `firstMonth` (0 = January) and is the one holding the
// first such booking; `fallbackYear` when the journal holds none.
MonthlySeries monthlySeries(const DbfTable& journal, int firstMonth, int fallbackYear);

} // namespace chartseries

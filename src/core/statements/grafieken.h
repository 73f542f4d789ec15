#pragma once

#include "core/budget/budgetlines.h"
#include "core/report/barchart.h"
#include "core/report/reportitems.h"

#include <vector>

class TDataModule1;
struct AppState;

// "Grafiek 1": what each income and each expense account has taken in or paid out so far, in
// two bar charts.
class TQR1 {
public:
    TQR1(TDataModule1& data, const AppState& state, budget::BudgetLines& lines);

    // Refills the budget lines from the books and the two charts from them.
    void build();
    const report::BarChart& incomeChart() const { return income_; }
    const report::BarChart& expenseChart() const { return expense_; }
    std::vector<report::Page> pages() const;

private:
    TDataModule1& data_;
    const AppState& state_;
    budget::BudgetLines& lines_;
    report::BarChart income_;
    report::BarChart expense_;
};

// "Grafiek 2": income and expenses month by month over the financial year, with running means
// and the year's mean.
class TQuickReport14 {
public:
    TQuickReport14(TDataModule1& data, const AppState& state);

    // Reads the journal afresh. `bars` shows "inkomsten" and "uitgaven", `means` the running
    // means; the year's means always show.
    void build(bool bars, bool means);
    const report::BarChart& chart() const { return chart_; }
    std::vector<report::Page> pages() const;

private:
    TDataModule1& data_;
    const AppState& state_;
    report::BarChart chart_;
};

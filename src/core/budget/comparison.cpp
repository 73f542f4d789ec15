/*
 * Sets stored budget amounts against actual figures from the books, line by line, and turns the
 * result into chart positions and bar charts. compareWithBooks refills the lines from the accounts
 * table first. comparisonRows then pairs each side's lines with that side's stored amounts by
 * index. comparisonChart draws whatever row list it is given.
 */
#include "core/budget/comparison.h"

namespace budget {

std::vector<ComparisonRow> comparisonRows(const std::vector<BudgetLine>& lines,
                                          const std::vector<double>& budgets) {
    std::vector<ComparisonRow> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Budgets are matched to lines by position, so a line beyond the end of the stored amounts
        // counts as budget 0.
        const double budget = i < budgets.size() ? budgets[i] : 0.0;
        const double actual = lines[i].actual;
        // A line with both figures zero is left out. For example, budget 100 and actual 80 make a
        // row with difference -20.
        if (budget != 0.0 || actual != 0.0) {
            rows.push_back({lines[i].name, budget, actual, actual - budget});
        }
    }
    return rows;
}

Comparison compareWithBooks(BudgetLines& lines, const DbfTable& accounts, const DbfTable& budgets) {
    // The refill must come first, because it supplies the names and actual figures that the rows
    // read.
    lines.refill(accounts);
    return {comparisonRows(lines.lines(Side::Income), readStoredAmounts(budgets, Side::Income)),
            comparisonRows(lines.lines(Side::Expense), readStoredAmounts(budgets, Side::Expense))};
}

ChartPlacement chartPlacement(Side side, int rowsPrinted) {
    // Top and height move in opposite steps, so the bottom never moves. With 3 rows printed, k is
    // 4: income gets top 160 and height 662 (bottom 822), and expense gets top 161 and height 672
    // (bottom 833).
    const int k = rowsPrinted + 1; // the row counter after the last filled row
    return side == Side::Income ? ChartPlacement{120 + 10 * k, 702 - 10 * k}
                                : ChartPlacement{121 + 10 * k, 712 - 10 * k};
}

report::BarChart comparisonChart(const std::vector<ComparisonRow>& rows, report::BarLook look,
                                 const ComparisonChartStyle& style) {
    report::BarChart chart;
    chart.legend = style.legend;
    chart.look = look;
    report::ChartSeries budgeted{style.budgetTitle, report::SeriesKind::Bars, style.budgetColour};
    // The actual series keeps this fixed title whatever the style holds.
    report::ChartSeries actual{QStringLiteral("Werkelijk"), report::SeriesKind::Bars,
                               style.actualColour};
    for (const ComparisonRow& row : rows) {
        // Each row appends its name and both values in one pass, so category i lines up with value
        // i of both series.
        chart.categories << row.name;
        budgeted.values.push_back(row.budget);
        actual.values.push_back(row.actual);
    }
    chart.series = {budgeted, actual};
    return chart;
}

} // namespace budget

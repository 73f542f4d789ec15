#pragma once

#include "core/budget/budgetlines.h"
#include "core/report/barchart.h"

#include <optional>
#include <vector>

// A stored budget set against the books, line by line: what the progress prints list and the
// comparison charts draw.
namespace budget {

struct ComparisonRow {
    QString name;
    double budget = 0.0;     // B
    double actual = 0.0;     // A
    double difference = 0.0; // D = A - B
    // D under "Meer" when it is zero or above, otherwise its absolute value under "Minder".
    std::optional<double> more() const {
        return difference >= 0.0 ? std::optional(difference) : std::nullopt;
    }
    std::optional<double> less() const {
        return difference < 0.0 ? std::optional(-difference) : std::nullopt;
    }
};

// The lines that take part, in line order: those whose budget or actual figure is not zero.
// `budgets` holds the stored amounts of the side's lines.
std::vector<ComparisonRow> comparisonRows(const std::vector<BudgetLine>& lines,
                                          const std::vector<double>& budgets);

// Both sides of the stored budget the budget table stands on against the books. Refills the
// lines' names and actual figures; their budgeted amounts (the entry screen's) stay.
struct Comparison {
    std::vector<ComparisonRow> income;
    std::vector<ComparisonRow> expense;
    const std::vector<ComparisonRow>& rows(Side side) const {
        return side == Side::Income ? income : expense;
    }
};
Comparison compareWithBooks(BudgetLines& lines, const DbfTable& accounts, const DbfTable& budgets);

// Where a progress print's chart stands under its rows, in layout units of 1/96 inch from the
// top of the detail band: its top follows the rows, its bottom stays put.
struct ChartPlacement {
    int top = 0;
    int height = 0;
    int bottom() const { return top + height; }
};
ChartPlacement chartPlacement(Side side, int rowsPrinted);

// How a comparison chart looks where it is shown: on screen and in the progress prints the
// legend, the budget series' title and the colours differ.
struct ComparisonChartStyle {
    report::LegendPlace legend;
    QString budgetTitle;
    QColor budgetColour;
    QColor actualColour;
};

// The bars of the budget against the actual figures, one pair per comparison row.
report::BarChart comparisonChart(const std::vector<ComparisonRow>& rows, report::BarLook look,
                                 const ComparisonChartStyle& style);

} // namespace budget

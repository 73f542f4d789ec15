#pragma once

#include "core/budget/comparison.h"
#include "core/report/barchart.h"
#include "core/report/reportitems.h"

#include <vector>

struct AppState;

namespace report {
struct ReportSettings;
}

// A progress print: the stored budget against the books for one side, line by line with "Meer"
// or "Minder", and a bar chart under the filled rows. The income and expense prints are the
// same print for another side.
class ProgressPrint {
public:
    ProgressPrint(const AppState& state, budget::Side side);

    budget::Side side() const { return side_; }
    // The rows the last build filled, from the top without gaps.
    void fill(std::vector<budget::ComparisonRow> rows);
    const std::vector<budget::ComparisonRow>& rows() const { return rows_; }
    void setLook(report::BarLook look) { look_ = look; }
    report::BarLook look() const { return look_; }

    // The chart under the rows: "Begroot" against "Werkelijk".
    report::BarChart chart() const;
    std::vector<report::Page> pages() const;

private:
    const AppState& state_;
    budget::Side side_;
    std::vector<budget::ComparisonRow> rows_;
    report::BarLook look_ = report::BarLook::Normal;
};

// "Voortgang inkomsten" and "Voortgang uitgaven".
class TQuickReport15 : public ProgressPrint {
public:
    explicit TQuickReport15(const AppState& state)
        : ProgressPrint(state, budget::Side::Income) {}
};

class TQuickReport16 : public ProgressPrint {
public:
    explicit TQuickReport16(const AppState& state)
        : ProgressPrint(state, budget::Side::Expense) {}
};

#pragma once

#include "core/budget/budgetlines.h"
#include "core/report/reportitems.h"

#include <optional>
#include <vector>

struct AppState;

namespace report {
struct ReportSettings;
}

// One named amount of the budget print.
struct BudgetPrintLine {
    QString name;
    double amount = 0.0;
};

// What the budget print shows.
struct BudgetPrintForm {
    QString description; // the header's right-hand title: the current stored budget's
    std::vector<BudgetPrintLine> income;
    std::vector<BudgetPrintLine> expense;
    std::optional<BudgetPrintLine> deficit; // "Negatief Saldo (Tekort)", income column
    std::optional<BudgetPrintLine> surplus; // "Positief Saldo (Over)", expense column
    double total = 0.0;                     // both "TOTAAL" figures
};

// The budget on one page: the lines budgeted above zero, the surplus or deficit and the total.
class TQuickReport09 {
public:
    explicit TQuickReport09(const AppState& state);

    void fill(const budget::BudgetLines& lines, const QString& description);
    const BudgetPrintForm& form() const { return form_; }
    std::vector<report::Page> pages() const;

private:
    const AppState& state_;
    BudgetPrintForm form_;
};

std::vector<report::Page> layOutBudget(const BudgetPrintForm& form,
                                       const report::ReportSettings& settings);

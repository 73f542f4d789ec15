#pragma once

#include <QString>
#include <vector>

class DbfTable;

// The budget's fixed layout: 33 income lines and 34 expense lines, each following one account,
// with the account's name and current figure beside the budgeted amount. Shared by the budget
// entry, the budget comparison and chart 1.
namespace budget {

constexpr int kIncomeLines = 33;
constexpr int kExpenseLines = 34;
constexpr int kNameLength = 30;

struct BudgetLine {
    int account = 0; // the depreciation line follows the depreciation total, 490
    QString field;   // its amount field in the budget table: ink01 … uit34
    QString name;
    double actual = 0.0;
    double budgeted = 0.0;
};

enum class Side { Income, Expense };

struct BudgetSummary {
    double incomeTotal = 0.0;
    double expenseTotal = 0.0;
    double deficit = 0.0; // "tekort"
    double surplus = 0.0; // "over"
    // What both "Totaal" figures show: the larger total, the income total when equal.
    double shownTotal() const { return incomeTotal >= expenseTotal ? incomeTotal : expenseTotal; }
    bool hasDeficit() const { return incomeTotal < expenseTotal; }
};

class BudgetLines {
public:
    BudgetLines();

    std::vector<BudgetLine>& lines(Side side) { return side == Side::Income ? income_ : expense_; }
    const std::vector<BudgetLine>& lines(Side side) const {
        return side == Side::Income ? income_ : expense_;
    }

    // Names and actual figures afresh from the accounts table; the budgeted amounts stay.
    // Income figures are negated so that income shows positive. The last expense line,
    // "Afschrijvingen", takes the depreciation total (the sum of the depreciation accounts).
    void refill(const DbfTable& accounts);

    // The budgeted amounts of one side, or of both in the table's field order.
    std::vector<double> budgeted(Side side) const;
    void setBudgeted(Side side, const std::vector<double>& amounts);
    // Takes the actual figures over as budgeted amounts ("Overnemen").
    void takeOverActuals(Side side);

    BudgetSummary summary() const;

private:
    std::vector<BudgetLine> income_;
    std::vector<BudgetLine> expense_;
};

// The budgeted amounts of the budget table's current record, zeros when it holds none.
std::vector<double> readStoredAmounts(const DbfTable& budgets, Side side);
// The year and description a stored budget is known by.
struct BudgetLabel {
    QString year;
    QString description;
};
// Stores both sides' budgeted amounts with their label as one durable write: into a new record
// when `asNew` or the table holds none, otherwise into the current record. A text its field
// cannot hold whole is refused (DataError). On failure the table is as before.
void storeBudget(DbfTable& budgets, const BudgetLines& lines, const BudgetLabel& label, bool asNew);
// The description of the budget table's current record, empty when it holds none.
QString currentDescription(const DbfTable& budgets);

// Moves the budget table to the first stored budget, in the table's order, whose description or
// year is `name` (case ignored); false, leaving the cursor, when none is.
bool selectBudget(DbfTable& budgets, const QString& name);
// The lines with the books' names and figures and the amounts of the budget table's current
// record: what the headless prints show.
BudgetLines storedBudget(const DbfTable& accounts, const DbfTable& budgets);

} // namespace budget

/*
 * Lays out the fixed budget from the chart's income and expense groups, fills it with names and
 * balances from the accounts table, and moves budgeted amounts to and from the budget table's
 * ink/uit fields. The constructor numbers each side's lines in group order and adds a depreciation
 * line. refill loads names and actuals, and setBudgeted or storedBudget place stored amounts
 * beside them by position. storeBudget checks the label texts first, then writes a single record
 * and cancels it on any exception.
 */
#include "core/budget/budgetlines.h"

#include "core/data/atomicwrite.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/ledger/chart.h"
#include "core/ledger/ledgerqueries.h"
#include "core/members/memberfields.h"

namespace budget {

namespace {

const QString kDepreciationName = QStringLiteral("Afschrijvingen");

QString fieldName(Side side, int line) {
    return QStringLiteral("%1%2")
        .arg(side == Side::Income ? QStringLiteral("ink") : QStringLiteral("uit"))
        .arg(line, 2, 10, QLatin1Char('0'));
}

std::vector<BudgetLine> layout(Side side, const std::vector<int>& groups) {
    std::vector<BudgetLine> lines;
    for (int total : groups) {
        for (int account : chart::group(total).members) {
            // Numbering continues across groups, so the n-th line of a side, counted from 1, owns
            // field n.
            lines.push_back({account, fieldName(side, int(lines.size()) + 1), {}, 0.0, 0.0});
        }
    }
    return lines;
}

} // namespace

BudgetLines::BudgetLines()
    : income_(layout(Side::Income, chart::kIncomeGroups))
    , expense_(layout(Side::Expense, chart::kExpenseGroups)) {
    // The depreciation line takes field number kExpenseLines, the last expense field, after all
    // lines from the expense groups.
    expense_.push_back({chart::kDepreciation, fieldName(Side::Expense, kExpenseLines),
                        kDepreciationName, 0.0, 0.0});
}

void BudgetLines::refill(const DbfTable& accounts) {
    for (Side side : {Side::Income, Side::Expense}) {
        // Income balances are negated for display; for example, a balance of −1200 shows as 1200.
        const double sign = side == Side::Income ? -1.0 : 1.0;
        for (BudgetLine& line : lines(side)) {
            if (line.account == chart::kDepreciation) {
                // The depreciation line sums its group's member balances without the sign flip and
                // keeps its fixed name.
                line.actual = ledgerquery::sumOfBalances(
                    accounts, chart::group(chart::kDepreciation).members);
                continue;
            }
            const auto figures = ledgerquery::account(accounts, line.account);
            // An account the table does not hold gets an empty name and zero.
            line.name = figures ? figures->name.trimmed().left(kNameLength) : QString();
            line.actual = figures ? sign * figures->balance : 0.0;
        }
    }
}

std::vector<double> BudgetLines::budgeted(Side side) const {
    std::vector<double> amounts;
    for (const BudgetLine& line : lines(side)) {
        amounts.push_back(line.budgeted);
    }
    return amounts;
}

void BudgetLines::setBudgeted(Side side, const std::vector<double>& amounts) {
    std::vector<BudgetLine>& target = lines(side);
    for (size_t i = 0; i < target.size(); ++i) {
        // Missing amounts become 0 and extra ones are ignored, so a short list never leaves an old
        // amount behind.
        target[i].budgeted = i < amounts.size() ? amounts[i] : 0.0;
    }
}

void BudgetLines::takeOverActuals(Side side) {
    for (BudgetLine& line : lines(side)) {
        line.budgeted = line.actual;
    }
}

BudgetSummary BudgetLines::summary() const {
    BudgetSummary summary;
    for (const BudgetLine& line : income_) {
        summary.incomeTotal += line.budgeted;
    }
    for (const BudgetLine& line : expense_) {
        summary.expenseTotal += line.budgeted;
    }
    // Only one of surplus and deficit is set; equal totals leave both at 0.
    if (summary.incomeTotal >= summary.expenseTotal) {
        summary.surplus = summary.incomeTotal - summary.expenseTotal;
    } else {
        summary.deficit = summary.expenseTotal - summary.incomeTotal;
    }
    return summary;
}

std::vector<double> readStoredAmounts(const DbfTable& budgets, Side side) {
    const int count = side == Side::Income ? kIncomeLines : kExpenseLines;
    std::vector<double> amounts(size_t(count), 0.0);
    // An empty table gives all zeros without reading any field.
    if (budgets.isEmpty()) {
        return amounts;
    }
    // Fields 1..count use the same numbering as layout.
    for (int line = 1; line <= count; ++line) {
        amounts[size_t(line - 1)] = budgets.asFloat(fieldName(side, line));
    }
    return amounts;
}

void storeBudget(DbfTable& budgets, const BudgetLines& lines, const BudgetLabel& label,
                 bool asNew) {
    // A text is refused whole, never cut to fit its field.
    for (const auto& [field, text] :
         {std::pair{QStringLiteral("jaar"), label.year},
          std::pair{QStringLiteral("Omschrijving"), label.description}}) {
        // The texts are checked before append or edit, so a refused text leaves the table
        // untouched.
        if (const QString refused = memberfields::refusal(budgets, field, text);
            !refused.isEmpty()) {
            throw DataError(refused);
        }
    }
    if (asNew || budgets.isEmpty()) {
        budgets.append();
    } else {
        budgets.edit();
    }
    try {
        budgets.setString(QStringLiteral("jaar"), label.year);
        budgets.setString(QStringLiteral("Omschrijving"), label.description);
        for (Side side : {Side::Income, Side::Expense}) {
            for (const BudgetLine& line : lines.lines(side)) {
                budgets.setFloat(line.field, line.budgeted);
            }
        }
        postDurably(budgets);
    } catch (...) {
        budgets.cancel();
        throw;
    }
}

QString currentDescription(const DbfTable& budgets) {
    return budgets.isEmpty() ? QString()
                             : budgets.asString(QStringLiteral("Omschrijving")).trimmed();
}

bool selectBudget(DbfTable& budgets, const QString& name) {
    const QString wanted = name.trimmed();
    const int current = budgets.recNo();
    // The cursor stays on the first match, and for each record the description is tried before the
    // year.
    for (budgets.first(); !budgets.eof(); budgets.next()) {
        for (const QString& field : {QStringLiteral("Omschrijving"), QStringLiteral("jaar")}) {
            if (budgets.asString(field).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    // With no match, the cursor returns to its earlier position when recNo was positive; otherwise
    // it stays where the scan ended.
    if (current > 0) {
        budgets.moveTo(current);
    }
    return false;
}

BudgetLines storedBudget(const DbfTable& accounts, const DbfTable& budgets) {
    BudgetLines lines;
    lines.refill(accounts);
    for (Side side : {Side::Income, Side::Expense}) {
        // Amounts come from the budget table's current record, matched to lines by position.
        lines.setBudgeted(side, readStoredAmounts(budgets, side));
    }
    return lines;
}

} // namespace budget

/*
 * Fills a profit-and-loss form from the account balances and lays it out as one framed page with
 * an income column and an expense column. toonsaldo resets the form, then for each income group
 * and each expense group places every member account followed by the group's total account, then
 * the deposit-differences account on the side its sign belongs to, and last the surplus or
 * deficit. Only total accounts add to a column's total; members appear as detail figures. pages()
 * lays out whatever the last toonsaldo left in form_, so toonsaldo must run first for current
 * figures.
 */
#include "core/statements/printbalans.h"

#include "core/data/databases.h"
#include "core/ledger/chart.h"
#include "core/report/statementframe.h"
#include "core/settings/appstate.h"

#include <cmath>

namespace {

// The expenses of the statement include the depreciation.
const std::vector<int> kStatementExpenseGroups = [] {
    // The depreciation group is appended after the regular expense groups, so its members and
    // total are placed last in the expense column.
    std::vector<int> groups = chart::kExpenseGroups;
    groups.push_back(chart::kDepreciation);
    return groups;
}();

// The result is decided on whole cents, so that the word and the amount printed agree.
double inCents(double value) {
    // Example: income 100.00 and expenses 100.004 give a difference of -0.004, which rounds to
    // -0.0; that compares >= 0.0, so placeResult prints a positive result of 0.00 rather than a
    // deficit.
    return std::round(value * 100.0) / 100.0;
}

} // namespace

TQuickReport05::TQuickReport05(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

// The order matters: each group's members come before its total, so the total lands on the slot
// below them, and the deposit differences and result come after every group because they depend on
// the finished column totals.
void TQuickReport05::toonsaldo() {
    form_ = ProfitLossForm();
    for (int total : chart::kIncomeGroups) {
        for (int member : chart::group(total).members) {
            vulinveldinkomst(member, false);
        }
        vulinveldinkomst(total, true);
    }
    for (int total : kStatementExpenseGroups) {
        for (int member : chart::group(total).members) {
            vulinvelduitgave(member, false);
        }
        vulinvelduitgave(total, true);
    }
    placeDepositDifferences();
    placeResult();
}

void TQuickReport05::vulinveldinkomst(int account, bool isTotal) {
    // Income accounts carry credit balances: shown negated, as positive figures.
    place(form_.income, account, isTotal, -1.0);
}

// Expense accounts carry debit balances, so they are taken with their stored sign.
void TQuickReport05::vulinvelduitgave(int account, bool isTotal) {
    place(form_.expense, account, isTotal, 1.0);
}

// Reads the account from rekeningtabel and signs its balance. Only total accounts add to
// column.total, so member amounts are not counted twice. A hidden account still adds to the total
// but takes no slot; e.g. a hidden group total of 500 raises the column total by 500 with no line
// shown.
void TQuickReport05::place(ProfitLossColumn& column, int account, bool isTotal, double sign) {
    const report::statement::Account read =
        report::statement::readAccount(data_.rekeningtabel, account);
    const double value = sign * read.saldo;
    if (isTotal && value != 0.0) {
        column.total += value;
    }
    if (!read.visible()) {
        return; // the next shown account takes this line
    }
    ProfitLossSlot slot;
    slot.name = read.name;
    (isTotal ? slot.groupTotal : slot.detail) = value;
    column.lines.push_back(slot);
}

// A positive balance goes to the expense side as is; a negative one goes to income negated, e.g.
// -12.50 gives an income line of 12.50 and raises the income total by 12.50. A zero balance places
// nothing.
void TQuickReport05::placeDepositDifferences() {
    const report::statement::Account deposit =
        report::statement::readAccount(data_.rekeningtabel, chart::kDepositDifferences);
    if (deposit.saldo > 0.0) {
        form_.expense.depositDifferences = ProfitLossResultLine{deposit.name, deposit.saldo};
        form_.expense.total += deposit.saldo;
    } else if (deposit.saldo < 0.0) {
        form_.income.depositDifferences = ProfitLossResultLine{deposit.name, -deposit.saldo};
        form_.income.total += -deposit.saldo;
    }
}

// Example: income 1000 and expenses 800 give 200, printed as the surplus in the expense column,
// and both TOTAAL fields show 1000, the income total. A deficit goes into the income column and
// the grand total becomes the expense total, so both columns end on the same figure.
void TQuickReport05::placeResult() {
    const double difference = inCents(form_.income.total - form_.expense.total);
    if (difference >= 0.0) {
        form_.expense.result =
            ProfitLossResultLine{QStringLiteral("Positief resultaat (Over)"), difference};
        form_.grandTotal = form_.income.total;
    } else {
        form_.income.result =
            ProfitLossResultLine{QStringLiteral("Negatief resultaat (Tekort)"), -difference};
        form_.grandTotal = form_.expense.total;
    }
}

// Does not refill the form; it lays out the last toonsaldo result with today's date as the print
// date.
std::vector<report::Page> TQuickReport05::pages() const {
    return layOutProfitAndLoss(form_, report::reportSettings(state_, QDate::currentDate()));
}

// --- layout ----------------------------------------------------------------------------------

namespace {

using report::Band;
using report::TextStyle;
using report::statement::onPage;
using report::statement::ruleOnPage;

// Measures in mm from the page's top-left corner.
constexpr double kBarTop = 58.5;
constexpr double kBarBottom = 64.5;
constexpr double kFirstSlot = 65.6;
constexpr double kSlotPitch = 3.7;
// Tops of the two result lines: the deposit differences first, the surplus or deficit second.
constexpr double kResultLines[] = {252.1, 257.2};
constexpr double kTotalRule = 262.6;
constexpr double kFrameBottom = 268.6;
// Width of the inner amount column; detailLeft is derived from it, e.g. the income column's
// detailRight 86.6 gives 66.6.
constexpr double kAmountColumn = 20.0;
const QColor kSumRule(0, 0, 160);

// Horizontal positions of one column in page millimetres. capacity caps the slots drawn; lines
// beyond it are left off the print although their amounts are already in the column's total.
struct ColumnPlace {
    double left;
    double right;
    double nameLeft;
    double detailRight;
    double totalRight;
    QString heading;
    QColor bar;
    int capacity;

    double detailLeft() const { return detailRight - kAmountColumn; }
};

const ColumnPlace kIncome{12.1,
                          105.0,
                          16.4,
                          86.6,
                          101.4,
                          QStringLiteral("INKOMSTEN"),
                          QColor(213, 255, 213),
                          TQuickReport05::kIncomeSlots};
// With 50 slots at 3.7 mm from 65.6 the last expense slot ends at 250.6, just above the first
// result line at 252.1; the 40 income slots end at 213.6.
const ColumnPlace kExpense{105.0,
                           197.9,
                           108.5,
                           179.4,
                           194.0,
                           QStringLiteral("UITGAVEN"),
                           QColor(255, 215, 215),
                           TQuickReport05::kExpenseSlots};

class ProfitLossLayout {
public:
    explicit ProfitLossLayout(const report::ReportSettings& settings)
        : settings_(settings) {}

    // Both columns share one band whose height runs from the statement's detail top to the frame
    // bottom; onPage converts the page positions used here into band positions.
    Band detail(const ProfitLossForm& form) {
        band_.height = kFrameBottom - report::statement::kDetailTop + 1.0;
        column(kIncome, form.income, form.grandTotal);
        column(kExpense, form.expense, form.grandTotal);
        return band_;
    }

private:
    void column(const ColumnPlace& place, const ProfitLossColumn& filled, double grandTotal) {
        band_.box(onPage(place.left, kBarTop, place.right, kBarBottom), place.bar);
        TextStyle heading;
        heading.pointSize = 12;
        heading.bold = true;
        heading.italic = true;
        heading.alignment = Qt::AlignCenter;
        band_.text(onPage(place.left, kBarTop, place.right, kBarBottom), place.heading, heading);
        band_.box(onPage(place.left, kBarTop, place.right, kFrameBottom), QColor(),
                  QColor(Qt::black), 0.3);
        const int count = std::min<int>(int(filled.lines.size()), place.capacity);
        for (int k = 0; k < count; ++k) {
            // Only the first slot is flagged, so a group total on the very top line gets no sum
            // rule above it.
            slot(place, filled.lines[size_t(k)], kFirstSlot + k * kSlotPitch, k == 0);
        }
        resultLine(place, filled.depositDifferences, kResultLines[0]);
        resultLine(place, filled.result, kResultLines[1]);
        totalLine(place, grandTotal);
    }

    void slot(const ColumnPlace& place, const ProfitLossSlot& filled, double top, bool first) {
        const double bottom = top + kSlotPitch;
        band_.text(onPage(place.nameLeft, top, place.detailLeft() - 1, bottom), filled.name,
                   report::statement::nameStyle());
        // A member amount is printed grey in the inner column; a group total is printed black in a
        // box reaching out to totalRight, with a sum rule over the inner column at the slot's top.
        if (filled.detail) {
            band_.text(onPage(place.detailLeft(), top, place.detailRight, bottom),
                       report::statement::amount(settings_, *filled.detail),
                       report::statement::amountStyle(report::statement::kGrey));
        }
        if (filled.groupTotal) {
            band_.text(onPage(place.detailLeft(), top, place.totalRight, bottom),
                       report::statement::amount(settings_, *filled.groupTotal),
                       report::statement::amountStyle(QColor(Qt::black)));
            if (!first) {
                band_.line(ruleOnPage(place.detailLeft(), place.detailRight, top), kSumRule, 0.25);
            }
        }
    }

    void resultLine(const ColumnPlace& place, const std::optional<ProfitLossResultLine>& line,
                    double top) {
        // An absent line, e.g. the deposit differences when account 901 is zero, leaves its place
        // blank.
        if (!line) {
            return;
        }
        const double bottom = top + kSlotPitch + 0.5;
        TextStyle name = report::statement::nameStyle();
        name.colour = QColor(Qt::black);
        band_.text(onPage(place.nameLeft, top, place.detailLeft() - 1, bottom), line->name, name);
        band_.text(onPage(place.detailLeft(), top, place.totalRight, bottom),
                   report::statement::amount(settings_, line->amount),
                   report::statement::amountStyle(QColor(Qt::black)));
    }

    // Draws the rule across the whole column and puts the grand total, formatted as currency and
    // in 9-point bold, under it, with "TOTAAL" to its left.
    void totalLine(const ColumnPlace& place, double grandTotal) {
        band_.line(ruleOnPage(place.left, place.right, kTotalRule), QColor(Qt::black), 0.3);
        const double top = kTotalRule + 0.6;
        const double bottom = kFrameBottom - 0.6;
        TextStyle bold = report::statement::amountStyle(QColor(Qt::black));
        bold.bold = true;
        bold.pointSize = 9;
        band_.text(onPage(place.detailLeft() - 10, top, place.totalRight, bottom),
                   report::statement::currency(settings_, grandTotal), bold);
        bold.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        band_.text(onPage(place.nameLeft, top, place.detailLeft() - 11, bottom),
                   QStringLiteral("TOTAAL"), bold);
    }

    const report::ReportSettings& settings_;
    Band band_;
};

} // namespace

// The whole statement is one detail band set inside the shared statement frame with these titles.
std::vector<report::Page> layOutProfitAndLoss(const ProfitLossForm& form,
                                              const report::ReportSettings& settings) {
    const report::statement::Titles titles{QStringLiteral("WINST & VERLIES"), QColor(149, 149, 149),
                                           QStringLiteral("van:"), QStringLiteral("Winst&Verlies")};
    return report::layOut(
        report::statement::frame(settings, titles, ProfitLossLayout(settings).detail(form)));
}

/*
 * Turns budget lines into a one-page budget print: fill copies each side's lines budgeted above
 * zero, the summary's shown total and either the deficit or the surplus into form_, and pages lays
 * that form out with today's date. The layout is a single detail band of two framed columns split
 * at half the band width, with a letterhead header carrying the association name and the
 * description, and a footer. The deficit goes under income and the surplus under expense, and both
 * columns print the same total.
 */
#include "core/statements/printbegroot.h"

#include "core/report/letterhead.h"
#include "core/settings/appstate.h"

TQuickReport09::TQuickReport09(const AppState& state)
    : state_(state) {
}

void TQuickReport09::fill(const budget::BudgetLines& lines, const QString& description) {
    // Resetting clears both result optionals, so after fill exactly one of deficit and surplus is
    // set.
    form_ = BudgetPrintForm();
    form_.description = description;
    // Only amounts above zero take a slot; the others still count in the totals.
    for (budget::Side side : {budget::Side::Income, budget::Side::Expense}) {
        auto& column = side == budget::Side::Income ? form_.income : form_.expense;
        for (const budget::BudgetLine& line : lines.lines(side)) {
            if (line.budgeted > 0.0) {
                column.push_back({line.name, line.budgeted});
            }
        }
    }
    const budget::BudgetSummary summary = lines.summary();
    form_.total = summary.shownTotal();
    // The summary decides the side: a deficit is printed in the income column, otherwise the
    // surplus goes in the expense column, even when it is zero.
    if (summary.hasDeficit()) {
        form_.deficit = BudgetPrintLine{QStringLiteral("Negatief Saldo (Tekort)"), summary.deficit};
    } else {
        form_.surplus = BudgetPrintLine{QStringLiteral("Positief Saldo (Over)"), summary.surplus};
    }
}

std::vector<report::Page> TQuickReport09::pages() const {
    return layOutBudget(form_, report::reportSettings(state_, QDate::currentDate()));
}

// --- layout ----------------------------------------------------------------------------------

namespace {

using report::Band;
using report::TextStyle;

// Measures in mm from the top of the detail band.
constexpr double kBarHeight = 6.0;
constexpr double kFirstSlot = 7.5;
// Budget lines are stacked from kFirstSlot at this pitch; the result line and the total have fixed
// tops further down.
constexpr double kSlotPitch = 4.23;
constexpr double kResultTop = 166.0;
constexpr double kTotalRule = 172.0;
constexpr double kFrameBottom = 180.0;
const QColor kHeaderGrey(164, 164, 164);

struct Column {
    double left;
    double right;
    QString heading;
    QColor bar;
};

// Right-aligned text shrinks to fit its box, any other alignment is clipped at the box edge.
TextStyle lineStyle(Qt::Alignment alignment = Qt::AlignLeft) {
    TextStyle style;
    style.pointSize = 9;
    style.alignment = alignment | Qt::AlignVCenter;
    style.fit = alignment & Qt::AlignRight ? report::Fit::Shrink : report::Fit::Clip;
    return style;
}

class BudgetLayout {
public:
    explicit BudgetLayout(const report::ReportSettings& settings)
        : settings_(settings) {}

    // The band's height covers the frame plus 1 mm; the total rule is drawn once across both
    // columns after they are filled.
    Band detail(const BudgetPrintForm& form, double width) {
        band_.height = kFrameBottom + 1.0;
        const Column income{0, width / 2, QStringLiteral("INKOMSTEN"), QColor(213, 255, 213)};
        const Column expense{width / 2, width, QStringLiteral("UITGAVEN"), QColor(255, 215, 215)};
        column(income, form.income, form.deficit, form.total);
        column(expense, form.expense, form.surplus, form.total);
        band_.line(QLineF(0, kTotalRule, width, kTotalRule), QColor(Qt::black), 0.3);
        return band_;
    }

private:
    void column(const Column& place, const std::vector<BudgetPrintLine>& lines,
                const std::optional<BudgetPrintLine>& result, double total) {
        const double nameLeft = place.left + 3;
        const double amountRight = place.right - 3;
        band_.box(QRectF(place.left, 0, place.right - place.left, kBarHeight), place.bar);
        TextStyle heading;
        heading.pointSize = 12;
        heading.bold = true;
        heading.italic = true;
        heading.alignment = Qt::AlignCenter;
        band_.text(QRectF(place.left, 0, place.right - place.left, kBarHeight), place.heading,
                   heading);
        band_.box(QRectF(place.left, 0, place.right - place.left, kFrameBottom), QColor(),
                  QColor(Qt::black), 0.3);
        double top = kFirstSlot;
        for (const BudgetPrintLine& line : lines) {
            amountLine(line, nameLeft, amountRight, top, lineStyle());
            top += kSlotPitch;
        }
        if (result) {
            amountLine(*result, nameLeft, amountRight, kResultTop, lineStyle());
        }
        TextStyle bold = lineStyle();
        bold.bold = true;
        // The total is passed preformatted as currency, so amountLine shows that text instead of
        // formatting the plain amount.
        amountLine({QStringLiteral("TOTAAL"), total}, nameLeft, amountRight, kTotalRule + 1.5, bold,
                   settings_.numberFormat.currency(total));
    }

    // The amount takes the rightmost 30 mm of the column and the name ends 1 mm before it; a null
    // shown string makes it format line.amount with the number format.
    void amountLine(const BudgetPrintLine& line, double left, double right, double top,
                    const TextStyle& style, const QString& shown = QString()) {
        const double amountLeft = right - 30;
        band_.text(QRectF(left, top, amountLeft - left - 1, kSlotPitch), line.name, style);
        TextStyle amount = style;
        amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
        amount.fit = report::Fit::Shrink;
        band_.text(QRectF(amountLeft, top, right - amountLeft, kSlotPitch),
                   shown.isNull() ? settings_.numberFormat.amount(line.amount) : shown, amount);
    }

    const report::ReportSettings& settings_;
    Band band_;
};

// The association name fills the left half and the description the right half, right-aligned, on
// one 7 mm line just under the logo area.
Band header(const report::ReportSettings& settings, const QString& description, double width) {
    Band band;
    band.height = report::letterhead::kHeaderHeight;
    report::letterhead::addLogos(band, settings);
    TextStyle style;
    style.pointSize = 14;
    style.bold = true;
    style.colour = kHeaderGrey;
    const double top = report::letterhead::kLogoAreaHeight + 1;
    band.text(QRectF(0, top, width / 2, 7), settings.associationName, style);
    style.alignment = Qt::AlignRight | Qt::AlignVCenter;
    band.text(QRectF(width / 2, top, width / 2, 7), description, style);
    return band;
}

} // namespace

std::vector<report::Page> layOutBudget(const BudgetPrintForm& form,
                                       const report::ReportSettings& settings) {
    report::BandReport report;
    const double width = report::bandWidth(report);
    // The lambdas capture the settings and the description by value, so the header does not depend
    // on the form outliving this call.
    report.pageHeader = [settings, description = form.description, width](int) {
        return header(settings, description, width);
    };
    report.pageFooter = [settings, width](int) {
        return report::letterhead::footerBand(
            width, {{QStringLiteral("Begroting"), 30}, {settings.associationName, 100}},
            {{QStringLiteral("Printdatum : ") + report::printedDate(settings.printDate), 48}});
    };
    report.rowCount = 1;
    // The detail band is built once here; with rowCount 1 the report asks for it a single time.
    report.detail = [detail = BudgetLayout(settings).detail(form, width)](int) {
        return detail;
    };
    return report::layOut(report);
}

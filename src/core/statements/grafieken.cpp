/*
 * Builds the two chart prints. TQR1 refills the shared budget lines from the account table and
 * turns the income and expense lines into two cylinder bar charts. TQuickReport14 reads the
 * journal through chartseries and builds one chart of monthly bars, running-mean lines and flat
 * dashed year-mean lines. For each class, build must run before pages. pages places the stored
 * chart or charts in one detail band and hands it to chartPages, which adds letterhead and footer
 * and lays it out.
 */
#include "core/statements/grafieken.h"

#include "core/data/databases.h"
#include "core/report/letterhead.h"
#include "core/settings/appstate.h"
#include "core/statements/chartseries.h"

#include <algorithm>

namespace {

using report::ChartSeries;
using report::SeriesKind;

// The height of the one detail band both prints use. The chart rectangles are sized from it.
constexpr double kDetailHeight = 215.0; // mm: the page between letterhead and footer

// Bars come only from lines whose actual figure is not 0, so categories and values stay in step,
// one pair per kept line. The series takes the chart title as its name.
report::BarChart accountChart(const QString& title, const QColor& colour,
                              const std::vector<budget::BudgetLine>& lines) {
    report::BarChart chart;
    chart.title = title;
    chart.look = report::BarLook::Cylinder;
    ChartSeries bars{title, SeriesKind::Bars, colour, false};
    for (const chartseries::Bar& bar : chartseries::accountBars(lines)) {
        chart.categories << bar.label;
        bars.values.push_back(bar.value);
    }
    chart.series = {bars};
    return chart;
}

std::vector<report::Page> chartPages(const AppState& state, const QString& titleWords,
                                     const QString& footerWords, report::Band detail) {
    // The settings are read once per call, dated today, and copied into the header and footer
    // lambdas, so every page of one print shares them.
    const report::ReportSettings settings = report::reportSettings(state, QDate::currentDate());
    report::BandReport report;
    // The width is taken from the new BandReport before any band is set, and is used for both the
    // header and the footer.
    const double width = report::bandWidth(report);
    report.pageHeader = [settings, titleWords, width](int) {
        return report::letterhead::pageHeader(settings, titleWords, width);
    };
    report.pageFooter = [settings, footerWords, width](int page) {
        return report::letterhead::pageFooter(settings, footerWords, page, width);
    };
    // There is a single detail row, so the whole chart band prints once.
    report.rowCount = 1;
    // The band is moved into the lambda, which returns a copy on each call.
    report.detail = [detail = std::move(detail)](int) {
        return detail;
    };
    return report::layOut(report);
}

// The print year as a year, for the labels of an empty journal.
int yearOf(const AppState& state) {
    // Only the first four characters of the trimmed print year are read. "2024/2025" gives 2024.
    // Text that does not begin with a positive whole number falls back to the current calendar
    // year.
    bool ok = false;
    const int year = state.printYear.trimmed().left(4).toInt(&ok);
    return ok && year > 0 ? year : QDate::currentDate().year();
}

} // namespace

TQR1::TQR1(TDataModule1& data, const AppState& state, budget::BudgetLines& lines)
    : data_(data)
    , state_(state)
    , lines_(lines) {
}

void TQR1::build() {
    // The refill comes first, so the bars show the account table as it is at the moment of build.
    lines_.refill(data_.rekeningtabel);
    income_ = accountChart(QStringLiteral("INKOMSTEN"), QColor(0, 210, 0),
                           lines_.lines(budget::Side::Income));
    expense_ = accountChart(QStringLiteral("UITGAVEN"), QColor(234, 0, 0),
                            lines_.lines(budget::Side::Expense));
}

std::vector<report::Page> TQR1::pages() const {
    report::Band detail;
    detail.height = kDetailHeight;
    const double width = 190.0;
    // The two charts split the band. Income takes the top 105.5 (half of 215, less a 2 gap).
    // Expenses take 107.5 starting at y 107.5.
    detail.add(report::chartItem(QRectF(0, 0, width, kDetailHeight / 2 - 2), income_));
    detail.add(report::chartItem(QRectF(0, kDetailHeight / 2, width, kDetailHeight / 2), expense_));
    return chartPages(state_, QStringLiteral("Overzicht inkomsten/uitgaven van "),
                      QStringLiteral("Overzicht van "), detail);
}

TQuickReport14::TQuickReport14(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

void TQuickReport14::build(bool bars, bool means) {
    const chartseries::MonthlySeries months = chartseries::monthlySeries(
        data_.journaaltabel, std::clamp(state_.firstMonth, 0, 11), yearOf(state_));
    // The chart is reset so that a second build starts from a blank chart.
    chart_ = report::BarChart();
    chart_.legend = report::LegendPlace::Top;
    chart_.look = report::BarLook::Cylinder;
    chart_.categories = months.labels;
    const QColor green(0, 210, 0);
    const QColor red(234, 0, 0);
    // Bars and running means follow the caller's flags. The two year means are always shown, and
    // twelve equal values draw each of them as a flat line across the year.
    chart_.series = {
        {QStringLiteral("inkomsten"), SeriesKind::Bars, green, true, bars, months.income},
        {QStringLiteral("uitgaven"), SeriesKind::Bars, red, true, bars, months.expenses},
        {QStringLiteral("gemid Inkomst"), SeriesKind::Line, green, true, means, months.meanIncome},
        {QStringLiteral("gemid Uitgave"), SeriesKind::Line, red, true, means, months.meanExpenses},
        {QStringLiteral("gi"), SeriesKind::DashedLine, QColor(0, 117, 0), false, true,
         std::vector<double>(12, months.yearIncomeMean)},
        {QStringLiteral("gu"), SeriesKind::DashedLine, QColor(202, 0, 0), false, true,
         std::vector<double>(12, months.yearExpenseMean)},
    };
}

std::vector<report::Page> TQuickReport14::pages() const {
    report::Band detail;
    detail.height = kDetailHeight;
    detail.add(report::chartItem(QRectF(0, 0, 190.0, kDetailHeight), chart_));
    // This print has no title words and no footer words.
    return chartPages(state_, QString(), QString(), detail);
}

/*
 * Lays out the budget progress print for one side, income or expense. The print has a header with
 * the side name, print year and association name, and a footer with the title and print date. Its
 * single detail band holds the heading bar, one line per comparison row and the bar chart below
 * them. ProgressPrint keeps the rows given to fill and the chosen bar look. pages builds the
 * detail band once from these, so fill must come before pages.
 */
#include "core/statements/voortgang.h"

#include "core/report/letterhead.h"
#include "core/settings/appstate.h"

namespace {

using budget::Side;
using report::Band;
using report::TextStyle;

// Layout units of 1/96 inch, as the print's rows and chart are measured.
double mm(double units) {
    // One unit is 1/96 inch, so mm(96) is 25.4 and mm(13) is about 3.44.
    return units * 25.4 / 96.0;
}

constexpr double kHeadingUnits = 16;
// The heading bar is 16 units tall, so the first row starts 2 units below it.
constexpr double kFirstRowUnits = 18;
constexpr double kRowUnits = 13;
const QColor kTitleGrey(167, 167, 167);
const QColor kRowGrey(147, 147, 147);
const QColor kHeadingBar(225, 225, 240);

struct Column {
    QString heading;
    double left;
    double right;
};

const std::vector<Column>& columns() {
    static const std::vector<Column> columns = {{QStringLiteral("Rekening naam"), 0, 70},
                                                {QStringLiteral("Begroting"), 70, 100},
                                                {QStringLiteral("Werkelijk"), 100, 130},
                                                {QStringLiteral("Meer"), 130, 160},
                                                {QStringLiteral("Minder"), 160, 190}};
    return columns;
}

// Column 0 holds the name, left-aligned and clipped. The amount columns are right-aligned and
// shrunk when too wide.
TextStyle style(int column, const QColor& colour, double size = 8) {
    TextStyle text;
    text.pointSize = size;
    text.colour = colour;
    text.alignment = (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    text.fit = column == 0 ? report::Fit::Clip : report::Fit::Shrink;
    return text;
}

Band header(const report::ReportSettings& settings, Side side, double width) {
    Band band;
    band.height = report::letterhead::kHeaderHeight;
    report::letterhead::addLogos(band, settings);
    // The title line starts 1 below the logo area.
    const double top = report::letterhead::kLogoAreaHeight + 1;
    TextStyle grey;
    grey.pointSize = 12;
    grey.colour = kTitleGrey;
    band.text(QRectF(0, top, 26, 7),
              side == Side::Income ? QStringLiteral("Inkomsten") : QStringLiteral("Uitgaven"),
              grey);
    TextStyle year = grey;
    year.bold = true;
    year.fit = report::Fit::Shrink;
    band.text(QRectF(27, top, 22, 7), settings.printYear, year);
    band.text(QRectF(50, top, 48, 7), QStringLiteral("t.o.v. begroting van: "), grey);
    band.text(QRectF(98, top, width - 98, 7), settings.associationName, grey);
    return band;
}

Band detail(const ProgressPrint& print, const report::ReportSettings& settings, double width) {
    Band band;
    const budget::ChartPlacement placed =
        budget::chartPlacement(print.side(), int(print.rows().size()));
    band.height = mm(placed.bottom()) + 0.5;
    // The white box over the whole band is added before the heading bar.
    band.box(QRectF(0, 0, width, band.height), QColor(Qt::white));
    band.box(QRectF(0, 0, width, mm(kHeadingUnits)), kHeadingBar);
    for (int c = 0; c < int(columns().size()); ++c) {
        const Column& column = columns()[size_t(c)];
        band.text(QRectF(column.left + 1, 0, column.right - column.left - 2, mm(kHeadingUnits)),
                  column.heading, style(c, QColor(Qt::black), 9));
    }
    const NumberFormat& format = settings.numberFormat;
    double top = mm(kFirstRowUnits);
    for (const budget::ComparisonRow& row : print.rows()) {
        // "Meer" and "Minder" are filled only when more() or less() hold a value. Empty texts are
        // skipped below, so they add no item.
        const QString texts[] = {row.name, format.amount(row.budget), format.amount(row.actual),
                                 row.more() ? format.amount(*row.more()) : QString(),
                                 row.less() ? format.amount(*row.less()) : QString()};
        for (int c = 0; c < 5; ++c) {
            const Column& column = columns()[size_t(c)];
            if (!texts[c].isEmpty()) {
                band.text(
                    QRectF(column.left + 1, top, column.right - column.left - 2, mm(kRowUnits)),
                    texts[c], style(c, kRowGrey));
            }
        }
        // Row k starts at mm(18 + 13k); the third row, for example, starts at mm(44), about 11.64.
        top += mm(kRowUnits);
    }
    band.add(report::chartItem(QRectF(0, mm(placed.top), width, mm(placed.height)), print.chart()));
    return band;
}

} // namespace

ProgressPrint::ProgressPrint(const AppState& state, budget::Side side)
    : state_(state)
    , side_(side) {
}

void ProgressPrint::fill(std::vector<budget::ComparisonRow> rows) {
    rows_ = std::move(rows);
}

report::BarChart ProgressPrint::chart() const {
    const bool income = side_ == Side::Income;
    // The budget bar colour differs slightly between the sides, and so does the colour of the
    // actual bar.
    return budget::comparisonChart(rows_, look_,
                                   {report::LegendPlace::Right, QStringLiteral("Begroot"),
                                    income ? QColor(188, 188, 188) : QColor(195, 195, 195),
                                    income ? QColor(0, 168, 0) : QColor(196, 0, 0)});
}

std::vector<report::Page> ProgressPrint::pages() const {
    const report::ReportSettings settings = report::reportSettings(state_, QDate::currentDate());
    report::BandReport report;
    const double width = report::bandWidth(report);
    const Side side = side_;
    // The callbacks take copies of settings and side, so they refer neither to locals nor to this
    // object.
    report.pageHeader = [settings, side, width](int) {
        return header(settings, side, width);
    };
    report.pageFooter = [settings, side, width](int) {
        const QString words = side == Side::Income
                                  ? QStringLiteral("Voortgang inkomsten tov begroting van ")
                                  : QStringLiteral("Voortgang uitgaven tov begroting van ");
        return report::letterhead::footerBand(
            width, {{words + settings.associationName, 130}},
            {{QStringLiteral("Printdatum : ") + report::printedDate(settings.printDate), 48}});
    };
    // The single detail band is built here, when the lambda is created, and the same band is
    // returned for the one row.
    report.rowCount = 1;
    report.detail = [band = detail(*this, settings, width)](int) {
        return band;
    };
    return report::layOut(report);
}

/*
 * Checks the two chart reports. TQR1 turns account balances into an income and an expense bar
 * chart. TQuickReport14 lays booked amounts out per month in six series, and two flags decide
 * which are shown. The print command writes both charts headless to PDF. The fixture tests build
 * the charts in memory from an open administration and an AppState, while the last test books
 * through the command line and then checks the PDF's words and the colours of a rendered page.
 */
#include "core/budget/budgetlines.h"
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"
#include "core/statements/grafieken.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class Charts : public ::testing::Test {
protected:
    // A GUI application is ensured here, before any test body builds a chart.
    Charts() { reporttest::ensureGuiApplication(); }
    OpenAdministration admin_;
    AppState state_;
};

TEST_F(Charts, Chart1HasABarPerAccountWithAFigureIncludingDepreciation) {
    // Income balances are stored negative, so 701 at -250 shows as a bar of 250 and 702 at 40 as
    // -40. The expense accounts 401 and 491 keep their sign and show as 300 and 1200.
    reporttest::setBalances(admin_.data, {{701, -250.0}, {702, 40.0}, {401, 300.0}, {491, 1200.0}});
    budget::BudgetLines lines;
    // The budget lines are passed by reference and filled by the build, as the last check of this
    // test shows.
    TQR1 chart(admin_.data, state_, lines);
    chart.build();
    const report::BarChart& income = chart.incomeChart();
    EXPECT_EQ(income.title, "INKOMSTEN");
    ASSERT_EQ(income.categories.size(), 2);
    EXPECT_EQ(income.series.at(0).values, std::vector<double>({250.0, -40.0}));
    EXPECT_EQ(income.series.at(0).colour, QColor(0, 210, 0));
    EXPECT_EQ(income.legend, report::LegendPlace::None);
    const report::BarChart& expense = chart.expenseChart();
    // The last expense bar, under the depreciation label, carries the 1200 of account 491.
    EXPECT_EQ(expense.categories.last(), "Afschrijvingen");
    EXPECT_EQ(expense.series.at(0).values, std::vector<double>({300.0, 1200.0}));
    EXPECT_EQ(expense.series.at(0).colour, QColor(234, 0, 0));
    // The first income line now holds the actual figure of 701, which is 250.
    EXPECT_EQ(lines.lines(budget::Side::Income)[0].actual, 250.0); // left refilled
}

TEST_F(Charts, Chart2SeriesFollowTheCheckBoxes) {
    declar::book(admin_.data, 101, 401, "huur", QDate(2026, 1, 5), 100.0);
    declar::book(admin_.data, 101, 401, "huur", QDate(2026, 3, 5), 300.0);
    // With firstMonth 0 the first category is January 2026.
    state_.firstMonth = 0;
    TQuickReport14 chart(admin_.data, state_);
    // With the first flag on and the second off, the two totals and the two unlisted series are
    // shown and the two averages are hidden.
    chart.build(true, false);
    const report::BarChart& drawn = chart.chart();
    EXPECT_EQ(drawn.categories.front(), "jan 2026");
    const QStringList titles = {"inkomsten",     "uitgaven", "gemid Inkomst",
                                "gemid Uitgave", "gi",       "gu"};
    const bool shown[] = {true, true, false, false, true, true};
    // Series 4 and 5 are drawn but kept out of the legend.
    const bool inLegend[] = {true, true, true, true, false, false};
    ASSERT_EQ(drawn.series.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(drawn.series[i].title, titles[int(i)]);
        EXPECT_EQ(drawn.series[i].shown, shown[i]) << i;
        EXPECT_EQ(drawn.series[i].inLegend, inLegend[i]) << i;
    }
    EXPECT_EQ(drawn.series[4].colour, QColor(0, 117, 0));
    EXPECT_EQ(drawn.series[5].colour, QColor(202, 0, 0));
    // The bookings of 100 in January and 300 in March total 400. The expected 133.33 at March
    // equals 400 over three months, and the 33.33 at August equals 400 over twelve.
    EXPECT_NEAR(drawn.series[3].values[2], 133.33, 0.005);
    EXPECT_NEAR(drawn.series[5].values[7], 33.33, 0.005);
    // The same object is built again with the flags swapped, which hides the first total and shows
    // the first average.
    chart.build(false, true);
    EXPECT_FALSE(chart.chart().series[0].shown);
    EXPECT_TRUE(chart.chart().series[2].shown);
}

// Greenish pixels: the income bars' cylinders in their light and dark shades.
int greenPixels(const QImage& image) {
    // Counts pixels whose green is above 120 while red and blue are both below 100.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.green() > 120 && pixel.red() < 100 && pixel.blue() < 100 ? 1 : 0;
        }
    }
    return count;
}

TEST(ChartPrints, BothChartsPrintHeadlessAndChart1ShowsGreenBars) {
    reporttest::ensureGuiApplication();
    FreshAdministration admin;
    settingsfiles::saveAssociationName(admin.path(), "Schaakclub De Toren");
    // 1250 is booked from 701 into 101 and 300 from 101 to 401, so both charts have figures to
    // draw.
    ASSERT_EQ(
        runCommand({"book", admin.path(), "701", "101", "1250", "--date", "2026-03-01"}).status, 0);
    ASSERT_EQ(
        runCommand({"book", admin.path(), "101", "401", "300", "--date", "2026-03-02"}).status, 0);
    TempDir out;
    // Each chart is printed under its report name, and a failing print reports its stderr.
    for (const QString& name : {QString("grafiek1"), QString("grafiek2")}) {
        const CommandResult result =
            runCommand({"print", admin.path(), name, "--pdf", out.file(name + ".pdf")});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
    }
    const QString first = reporttest::pdfWords(out.file("grafiek1.pdf"));
    EXPECT_TRUE(first.contains("Overzicht inkomsten/uitgaven van Schaakclub De Toren"))
        << first.toStdString();
    EXPECT_TRUE(first.contains("INKOMSTEN"));
    EXPECT_TRUE(first.contains("Overzicht van Schaakclub De Toren"));
    const QString second = reporttest::pdfWords(out.file("grafiek2.pdf"));
    EXPECT_TRUE(second.contains("gemid Inkomst")) << second.toStdString();
    // The month labels appear next to each other in the words taken from the second PDF.
    EXPECT_TRUE(second.contains("mrt 2026 apr 2026"));

    // pdftoppm renders the first chart's page at 40 dpi into one PNG named g1.png, because
    // -singlefile adds no page suffix. The program must be on the path and finish within 30
    // seconds.
    QProcess render;
    render.start("pdftoppm",
                 {"-r", "40", "-png", "-singlefile", out.file("grafiek1.pdf"), out.file("g1")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(out.file("g1.png"));
    ASSERT_FALSE(page.isNull());
    // More than 30 green pixels means the income bars were drawn.
    EXPECT_GT(greenPixels(page), 30);
}

} // namespace

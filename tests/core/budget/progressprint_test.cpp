/*
 * Checks the budget-progress prints. The fixture stores a 2026 budget next to booked balances, and
 * each test prints the income or expense report through the command line with --year 2026. The
 * tests then read the PDF's words or count colours on a rendered page.
 */
#include "core/budget/budgetlines.h"
#include "core/data/databases.h"
#include "core/settings/settingsfiles.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using budget::Side;

// Pixels of the picture within a few steps of the colour.
int pixelsOf(const QImage& image, const QColor& colour) {
    // A pixel counts when each of its three channels lies within 7 of the target colour's channel.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) < 8 &&
                             std::abs(pixel.green() - colour.green()) < 8 &&
                             std::abs(pixel.blue() - colour.blue()) < 8
                         ? 1
                         : 0;
        }
    }
    return count;
}

// A stored budget set against booked figures, printed headless.
class ProgressPrints : public ::testing::Test {
protected:
    void SetUp() override {
        reporttest::ensureGuiApplication();
        settingsfiles::saveAssociationName(admin_.path(), QStringLiteral("Schaakclub De Toren"));
        OpenedTables data(admin_.path());
        // 701 at -650 prints as 650 actual against 500 budgeted, which is 150 more. 401 and 402,
        // at 120 and 75, face budgets of 300 and 75, leaving 180 and 0.00.
        reporttest::setBalances(data, {{701, -650.0}, {401, 120.0}, {402, 75.0}, {491, 1200.0}});
        budget::BudgetLines lines;
        lines.lines(Side::Income)[0].budgeted = 500.0;
        lines.lines(Side::Expense)[0].budgeted = 300.0;
        lines.lines(Side::Expense)[1].budgeted = 75.0;
        // The budget is stored under the key 2026, the year that every print in this file asks
        // for.
        budget::storeBudget(data.begrotingtabel, lines, {"2026", "Begroting 2026"}, true);
    }

    // A failed command is recorded as a test failure, but the path is still returned, so the
    // caller's checks run against a file that may be missing.
    QString print(const QString& report) {
        const QString pdf = out_.file(report + ".pdf");
        const CommandResult result =
            runCommand({"print", admin_.path(), report, "--pdf", pdf, "--year", "2026"});
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        return pdf;
    }

    FreshAdministration admin_;
    TempDir out_;
};

TEST_F(ProgressPrints, IncomeLineShowsMoreThanBudgeted) {
    const QString text = reporttest::pdfWords(print("voortgang-inkomsten"));
    EXPECT_TRUE(text.contains("Inkomsten 2026 t.o.v. begroting van: Schaakclub De Toren"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Rekening naam Begroting Werkelijk Meer Minder"));
    EXPECT_TRUE(text.contains("500.00 650.00 150.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Voortgang inkomsten tov begroting van Schaakclub De Toren"));
}

TEST_F(ProgressPrints, ExpenseLinesShowLessEqualAndDepreciation) {
    const QString text = reporttest::pdfWords(print("voortgang-uitgaven"));
    EXPECT_TRUE(text.contains("300.00 120.00 180.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("75.00 75.00 0.00")) << text.toStdString();
    // Depreciation was given no budget, so 0.00 stands against 1,200.00. The print writes amounts
    // with a thousands separator.
    EXPECT_TRUE(text.contains("Afschrijvingen 0.00 1,200.00 1,200.00")) << text.toStdString();
}

TEST_F(ProgressPrints, ChartUnderTheRowsDrawsBarsInTheSeriesColours) {
    const QString pdf = print("voortgang-uitgaven");
    QProcess render;
    // Renders the expense print to chart.png at 40 dpi. pdftoppm must be on the path and finish
    // within 30 seconds.
    render.start("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, out_.file("chart")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(out_.file("chart.png"));
    ASSERT_FALSE(page.isNull());
    // Each series colour must cover more than 20 pixels of the rendered page.
    EXPECT_GT(pixelsOf(page, QColor(196, 0, 0)), 20);     // "Werkelijk"
    EXPECT_GT(pixelsOf(page, QColor(195, 195, 195)), 20); // "Begroot"
}

} // namespace

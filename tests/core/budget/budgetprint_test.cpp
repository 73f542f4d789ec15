/*
 * Tests printing a budget. The fixture fills a TQuickReport09 from BudgetLines and reads the texts
 * of its single page. A separate test stores two budgets, runs the print command to write a PDF
 * for one of them by name, and checks that an unknown name fails.
 */
#include "core/budget/budgetlines.h"
#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "core/statements/printbegroot.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"

#include <gtest/gtest.h>

namespace {

using budget::BudgetLines;
using budget::Side;

class BudgetPrint : public ::testing::Test {
protected:
    BudgetPrint() {
        // A GUI application must exist before report pages can be rendered.
        reporttest::ensureGuiApplication();
        state_.associationName = QStringLiteral("Schaakclub De Toren");
    }
    // Budgets the income and expense lines with these amounts, in line order.
    report::Page print(const std::vector<double>& income, const std::vector<double>& expense) {
        BudgetLines lines;
        // Numbered names show which income lines end up with a slot on the form.
        for (int i = 0; i < budget::kIncomeLines; ++i) {
            lines.lines(Side::Income)[size_t(i)].name = QStringLiteral("Inkomst %1").arg(i + 1);
        }
        lines.setBudgeted(Side::Income, income);
        lines.setBudgeted(Side::Expense, expense);
        report_.fill(lines, QStringLiteral("Begroting 2026"));
        const auto pages = report_.pages();
        // Every budget in these tests must fit on one page.
        EXPECT_EQ(pages.size(), 1u);
        return pages.front();
    }
    AppState state_;
    TQuickReport09 report_{state_};
};

TEST_F(BudgetPrint, BalancedBudgetShowsZeroSurplusAndNoDeficit) {
    const report::Page page = print({600, 0, -100, 500}, {1000});
    const QStringList texts = reporttest::textsOf(page);
    EXPECT_TRUE(texts.contains("Begroting 2026"));
    // Zero and negative amounts take no slot; the negative one still lowers the total.
    ASSERT_EQ(report_.form().income.size(), 2u);
    EXPECT_EQ(report_.form().income[1].name, "Inkomst 4");
    EXPECT_TRUE(texts.contains("600.00"));
    EXPECT_FALSE(texts.contains("-100.00"));
    EXPECT_EQ(reporttest::lineOf(page, reporttest::only(page, "Positief Saldo (Over)")),
              QStringList({"Positief Saldo (Over)", "0.00"}));
    EXPECT_FALSE(texts.contains("Negatief Saldo (Tekort)"));
    EXPECT_EQ(reporttest::find(page, state_.numberFormat.currency(1000)).size(), 2u);
}

// Income of 800 against expense of 1000 leaves a deficit of 200. Both totals show the larger side,
// 1000.
TEST_F(BudgetPrint, DeficitShowsBesideTekortAndTheLargerTotal) {
    const report::Page page = print({800}, {1000});
    const QStringList texts = reporttest::textsOf(page);
    EXPECT_EQ(reporttest::lineOf(page, reporttest::only(page, "Negatief Saldo (Tekort)")),
              QStringList({"Negatief Saldo (Tekort)", "200.00"}));
    EXPECT_FALSE(texts.contains("Positief Saldo (Over)"));
    EXPECT_EQ(reporttest::find(page, state_.numberFormat.currency(1000)).size(), 2u);
}

TEST(BudgetPrintCommand, PrintsTheNamedStoredBudgetWithoutADisplay) {
    reporttest::ensureGuiApplication();
    FreshAdministration admin;
    {
        OpenedTables data(admin.path());
        BudgetLines lines;
        lines.lines(Side::Income)[0].budgeted = 1234.5;
        budget::storeBudget(data.begrotingtabel, lines, {"2025", "Oude begroting"}, true);
        lines.lines(Side::Expense)[33].budgeted = 1200.0;
        budget::storeBudget(data.begrotingtabel, lines, {"2026", "Nieuwe begroting"}, true);
    }
    TempDir out;
    const QString pdf = out.file("begroting.pdf");
    const CommandResult result = runCommand(
        {"print", admin.path(), "begroting", "--pdf", pdf, "--budget", "nieuwe begroting"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QString text = reporttest::pdfWords(pdf);
    EXPECT_TRUE(text.contains("Nieuwe begroting")) << text.toStdString();
    EXPECT_TRUE(text.contains("Afschrijvingen 1,200.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("1,234.50")) << text.toStdString();

    // A budget that matches no year or description gives a nonzero exit status and a Dutch error
    // message.
    const CommandResult missing =
        runCommand({"print", admin.path(), "begroting", "--pdf", pdf, "--budget", "2030"});
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(missing.err.contains("Er is geen begroting met jaar of omschrijving '2030'."));
}

} // namespace

/*
 * Tests the TForm35 budget comparison screen, which compares a stored budget chosen in a grid with
 * the actual balances of the books. init sets balances for accounts 701, 401 and 491 and stores
 * two budgets with one amount per side. Only then does it build and show the screen, so the grid
 * lists both budgets. After a build the screen holds two on-screen charts and two prints, one per
 * side, and the chart look chosen in RadioGroup1 must reach all four.
 */
#include "core/budget/budgetlines.h"
#include "core/data/databases.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/budget/vergelijk.h"
#include "ui/preview/reportpreview.h"
#include "ui/widgets/chartview.h"
#include "ui/widgets/tablegrid.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

using budget::Side;

// The budget comparison screen over a fresh administration with two stored budgets.
class Form35Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenTestbed<TForm35>> books_;
    budget::BudgetLines lines_;

    TForm35& screen() { return books_->screen(); }
    QAbstractButton* button(const char* name) {
        return screen().findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // Finds the radio button with the given caption inside RadioGroup1.
    QAbstractButton* look(const QString& caption) {
        return user::buttonLabelled(*screen().findChild<QWidget*>("RadioGroup1"), caption);
    }
    void storeBudget(const QString& year, double income, double expense) {
        budget::BudgetLines lines;
        lines.lines(Side::Income)[0].budgeted = income;
        lines.lines(Side::Expense)[0].budgeted = expense;
        budget::storeBudget(books_->data().begrotingtabel, lines, {year, "Begroting " + year},
                            true);
    }

private slots:
    void init() {
        books_ = std::make_unique<ScreenTestbed<TForm35>>();
        lines_ = budget::BudgetLines();
        // 701 is a credit balance that shows as 650 of income. 401 and 491 are the two expense
        // lines the charts show, at 120 and 1200.
        reporttest::setBalances(books_->data(), {{701, -650.0}, {401, 120.0}, {491, 1200.0}});
        storeBudget("2025", 100, 100);
        storeBudget("2026", 500, 300);
        books_->build(lines_);
        screen().show();
    }

    void cleanup() { books_.reset(); }

    void buildComparesTheChosenBudgetWithTheBooks() {
        QCOMPARE(screen().budgetGrid()->model()->rowCount(), 2);
        // Row 1 is the 2026 budget, stored second, with 500 income and 300 expense.
        user::clickCell(screen().budgetGrid(), screen().budgetGrid()->model()->index(1, 0));
        user::click(button("SRColorButton2"));

        const report::BarChart& income = screen().incomeChart()->chart();
        QCOMPARE(income.series[0].title, QString("Begroting inkomsten"));
        QCOMPARE(income.series[0].values, std::vector<double>({500.0}));
        // Series 0 holds the budgeted amounts and series 1 the actual amounts.
        QCOMPARE(income.series[1].values, std::vector<double>({650.0}));
        const report::BarChart& expense = screen().expenseChart()->chart();
        QCOMPARE(expense.categories, QStringList({"Huur zaal", "Afschrijvingen"}));
        QCOMPARE(expense.series[1].colour, QColor(213, 0, 0));
        QCOMPARE(expense.series[1].values, std::vector<double>({120.0, 1200.0}));

        // Per expense line: Huur zaal has 300 budgeted against 120 actual, so less is 180.
        // Afschrijvingen has no budget, so more is the full 1200.
        const auto& rows = screen().print(Side::Expense).rows();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].less(), std::optional(180.0));
        QCOMPARE(rows[1].more(), std::optional(1200.0));

        // The income chart is shown first. SRColorButton3 switches the stack to expense and
        // SRColorButton10 switches it back.
        QCOMPARE(screen().charts()->currentWidget(), screen().incomeChart());
        user::click(button("SRColorButton3"));
        QCOMPARE(screen().charts()->currentWidget(), screen().expenseChart());
        user::click(button("SRColorButton10"));
        QCOMPARE(screen().charts()->currentWidget(), screen().incomeChart());
    }

    void chartViewChangesScreenAndPrintsAtOnce() {
        // Builds first, so there are charts whose look can change.
        user::click(button("SRColorButton2"));
        user::click(look("3D cylinder"));
        QCOMPARE(screen().incomeChart()->chart().look, report::BarLook::Cylinder);
        QCOMPARE(screen().expenseChart()->chart().look, report::BarLook::Cylinder);
        QCOMPARE(screen().print(Side::Income).chart().look, report::BarLook::Cylinder);
        QCOMPARE(screen().print(Side::Expense).chart().look, report::BarLook::Cylinder);
        user::click(button("SRColorButton2")); // the choice stays after a new build
        QCOMPARE(screen().incomeChart()->chart().look, report::BarLook::Cylinder);
        user::click(look("Gradient"));
        QCOMPARE(screen().print(Side::Expense).chart().look, report::BarLook::Gradient);
    }

    void printShowsMoreOrLessPerLine() {
        // Contributies has 500 budgeted, 650 actual and 150 more. The 650.00 text must occur once,
        // and its whole printed line is read.
        user::clickCell(screen().budgetGrid(), screen().budgetGrid()->model()->index(1, 0));
        user::click(button("SRColorButton2"));
        user::click(button("SRColorButton1"));
        ReportPreview* preview = screen().previewer(Side::Income).preview();
        QVERIFY(preview);
        const report::Page& page = preview->pages().front();
        QCOMPARE(reporttest::lineOf(page, reporttest::only(page, "650.00")),
                 QStringList({"Contributies", "500.00", "650.00", "150.00"}));
        // The print of one side holds a single chart.
        QCOMPARE(reporttest::itemsOf<report::ChartItem>(page).size(), size_t(1));
        preview->close();
    }
};

KIWO_QTEST(Form35Test)

#include "vergelijk_test.moc"

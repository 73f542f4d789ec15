#pragma once

#include "core/budget/budgetlines.h"
#include "core/statements/voortgang.h"
#include "ui/preview/reportpreview.h"
#include "ui/shell/functionscreen.h"

class ChartView;
class DbfTableModel;
class QButtonGroup;
class QStackedWidget;
class TableCursorLink;
class TableGrid;
class TDataModule1;
struct AppState;

// "Vergelijk begroting-voortgang": a stored budget against the books in two bar charts, one for
// income and one for expenses, and the two progress prints.
class TForm35 : public FunctionScreen {
    Q_OBJECT
public:
    TForm35(TDataModule1& data, AppState& state, budget::BudgetLines& lines,
            QWidget* parent = nullptr);

    TableGrid* budgetGrid() const { return grid_; }
    ChartView* incomeChart() const { return incomeChart_; }
    ChartView* expenseChart() const { return expenseChart_; }
    QStackedWidget* charts() const { return charts_; }
    const ProgressPrint& print(budget::Side side) const;
    const ReportPreviewer& previewer(budget::Side side) const;

protected:
    void prepareForShow() override;

private:
    QWidget* buildLookChoice();
    QWidget* buildButtons();
    // "Opbouw": the selected budget against the books, into both charts and both prints.
    void build();
    void setLook(report::BarLook look);

    TDataModule1& data_;
    budget::BudgetLines& lines_;
    DbfTableModel* model_ = nullptr;
    TableGrid* grid_ = nullptr;
    TableCursorLink* link_ = nullptr;
    QStackedWidget* charts_ = nullptr;
    ChartView* incomeChart_ = nullptr;
    ChartView* expenseChart_ = nullptr;
    TQuickReport15 incomePrint_;
    TQuickReport16 expensePrint_;
    ReportPreviewer incomePreview_;
    ReportPreviewer expensePreview_;
};

#pragma once

#include "core/budget/budgetlines.h"
#include "core/statements/printbegroot.h"
#include "ui/preview/reportpreview.h"
#include "ui/shell/functionscreen.h"

#include <QWidget>
#include <vector>

class AmountEdit;
class CodePageLineEdit;
class DbfTableModel;
class QFrame;
class QLabel;
class QPushButton;
class TableCursorLink;
class TableGrid;
class TDataModule1;
struct AppState;

// "Invoer begrotinggegevens": the budgeted amount of every budget line beside the account's
// current figure, the budget's surplus or deficit and total, named budgets stored in and loaded
// from the budget table, and the budget print.
class TForm30 : public FunctionScreen {
    Q_OBJECT
public:
    TForm30(TDataModule1& data, AppState& state, budget::BudgetLines& lines,
            QWidget* parent = nullptr);

    // The input field and the actual figure of one line.
    AmountEdit* amountField(budget::Side side, int line) const;
    QLabel* actualLabel(budget::Side side, int line) const;
    QLabel* nameLabel(budget::Side side, int line) const;
    // The figures beside "Negatief Saldo (tekort)" and "Positief Saldo (over)", and the totals.
    QLabel* deficitLabel() const { return deficit_; }
    QLabel* surplusLabel() const { return surplus_; }
    QLabel* totalLabel(budget::Side side) const;
    QFrame* storePanel() const { return storePanel_; }
    TableGrid* budgetGrid() const { return grid_; }
    CodePageLineEdit* yearField() const { return year_; }
    CodePageLineEdit* descriptionField() const { return description_; }
    const ReportPreviewer& budgetPreview() const { return preview_; }

protected:
    void prepareForShow() override;

private:
    struct SidePanel {
        std::vector<QLabel*> names;
        std::vector<QLabel*> actuals;
        std::vector<AmountEdit*> amounts;
        QLabel* total = nullptr;
    };

    QWidget* buildButtonRow();
    QWidget* buildSide(budget::Side side);
    QFrame* buildStorePanel();
    SidePanel& panel(budget::Side side) {
        return side == budget::Side::Income ? income_ : expense_;
    }
    const SidePanel& panel(budget::Side side) const {
        return side == budget::Side::Income ? income_ : expense_;
    }

    void showFigures();
    // Reads the input fields into the budget lines and shows the totals; false, changing
    // nothing, when a field does not hold an amount.
    bool recalculate();
    void showAmounts(budget::Side side);
    void takeOver(budget::Side side);
    void store();
    void load();
    void newRecord();
    void refreshGrid();
    void showCurrentLabel();
    void print();

    TDataModule1& data_;
    AppState& state_;
    budget::BudgetLines& lines_;
    SidePanel income_;
    SidePanel expense_;
    QLabel* deficit_ = nullptr;
    QLabel* surplus_ = nullptr;
    QFrame* storePanel_ = nullptr;
    DbfTableModel* model_ = nullptr;
    TableGrid* grid_ = nullptr;
    TableCursorLink* link_ = nullptr;
    CodePageLineEdit* year_ = nullptr;
    CodePageLineEdit* description_ = nullptr;
    bool newRecord_ = false; // "Nieuw record" pressed: "Bewaar" adds a budget
    TQuickReport09 report_;
    ReportPreviewer preview_;
};

#pragma once

#include "core/bank/bankimport.h"
#include "ui/shell/functionscreen.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ProposalModel;
class TableGrid;
class TDataModule1;
struct AppState;

// "Bankafschrift inlezen": reads the bank's statements (CAMT.053), shows a proposed booking for
// every entry not booked before, lets the user tick the lines and correct their account or
// description, and books the ticked lines in one step; afterwards it compares the bank
// account's balance in the books with the statement's closing balance.
class BankStatementScreen : public FunctionScreen {
    Q_OBJECT
public:
    BankStatementScreen(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    // Reads the statements and shows their proposals; what was shown before is dropped.
    void readStatements(const QStringList& files);
    ProposalModel& model() const { return *model_; }

protected:
    void updateControls() override;
    void cleanUpOnClose() override;
    // Ticked lines not yet booked are dropped only when the user says so.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildEditPanel();
    void chooseFiles();
    void showSummary(const QStringList& files);
    void showCurrentLine();
    void applyAccount(int comboIndex);
    void applyDescription();
    void book();
    int currentRow() const;
    bool hasUnbookedAcceptedLines() const;

    TDataModule1& data_;
    AppState& state_;
    bank::ImportPlan plan_;
    QString lastFolder_;
    ProposalModel* model_;
    TableGrid* grid_;
    QLabel* summary_;
    QComboBox* account_;
    QLineEdit* description_;
    QPushButton* book_;
    QLabel* result_;
};

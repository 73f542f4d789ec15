#pragma once

#include "core/statements/overzichtmutrekeningen.h"
#include "ui/overviews/overviewscreen.h"

class QLineEdit;
class QPushButton;
class TDataModule1;

// "Overzicht mutaties per rekening": the user picks an account and builds its statement from the
// journal into hulp.dbf; the list shows the statement, narrowed by the filter, and "Overzicht"
// prints what it shows with the account's name and balance above it. The statement stays in
// hulp.dbf until the next build, also across runs; the name and balance fields name the account
// of a build in this run only.
class TForm32 : public OverviewScreen {
    Q_OBJECT
public:
    TForm32(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    TableGrid* accountGrid() const { return accountGrid_; }
    QPushButton* buildButton() const { return build_; }
    QLineEdit* accountName() const { return name_; }
    QLineEdit* accountBalance() const { return balance_; }

protected:
    void prepareForShow() override;

private:
    QWidget* buildAccountPanel();
    QWidget* buildStatementPanel();
    void buildStatementOfAccount();
    // The heading the print carries: what the two display fields show.
    StatementHeading shownHeading() const;

    TDataModule1& data_;
    AppState& state_;
    TQuickReport11 report_;
    TableGrid* accountGrid_ = nullptr;
    DbfTableModel* accounts_ = nullptr;
    TableCursorLink* accountLink_ = nullptr;
    QPushButton* build_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* balance_ = nullptr;
};

#pragma once

#include "ui/entry/incomeexpensescreen.h"

// "Verwerken uitgaven": books expenses from a bank account, a cash box or "Nog te betalen",
// which also records the payable, to an expense account.
class TForm15 : public IncomeExpenseScreen {
    Q_OBJECT
public:
    TForm15(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
};

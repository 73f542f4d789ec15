#pragma once

#include "ui/entry/incomeexpensescreen.h"

// "Verwerken inkomsten": books income from an income account to a bank account, a cash box or
// "Nog te ontvangen", which also records the receivable.
class TForm8 : public IncomeExpenseScreen {
    Q_OBJECT
public:
    TForm8(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
};

#pragma once

#include "ui/entry/openitemscreen.h"

// "Verwerken van nog te betalen rekeningen": settles payables as the money leaves, booking from
// the bank or cash account it left to "Nog te betalen" (201).
class TForm10 : public OpenItemScreen {
    Q_OBJECT
public:
    TForm10(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
};

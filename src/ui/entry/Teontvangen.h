#pragma once

#include "ui/entry/openitemscreen.h"

// "Verwerken van nog te ontvangen": settles receivables as the money comes in, booking from
// "Nog te ontvangen" (211) to the bank or cash account it arrived on.
class TForm11 : public OpenItemScreen {
    Q_OBJECT
public:
    TForm11(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
};

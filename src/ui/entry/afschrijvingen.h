#pragma once

#include "ui/entry/accountpairscreen.h"

// Depreciation: part of an investment's value (131-139) written off to its own depreciation
// account (491-499). The two groups move together, so an investment is always paired with its
// own depreciation account.
class TForm33 : public AccountPairScreen {
    Q_OBJECT
public:
    explicit TForm33(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

protected:
    bool bookingAllowed() const override;
    void book() override;
};

#pragma once

#include "ui/entry/accountpairscreen.h"

// Purchase of durable goods: the money leaves a bank or cash account, or becomes a payable on
// "Nog te betalen", and the value is added to one of the investment accounts 131-139.
class TForm34 : public AccountPairScreen {
    Q_OBJECT
public:
    explicit TForm34(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    AccountChoice* investmentChoice() const { return toChoice(); }
    AccountChoice* financialChoice() const { return fromChoice(); }

protected:
    bool bookingAllowed() const override;
    void book() override;
    void prepareEntryForShow() override;
};

#pragma once

#include "ui/entry/accountpairscreen.h"

// Cross postings: money moved between the association's own money accounts (bank, cash,
// deposit differences), neither income nor expense. "VAN REKENING" keeps its choice;
// "NAAR REKENING" must be chosen afresh for every booking.
class TForm9 : public AccountPairScreen {
    Q_OBJECT
public:
    explicit TForm9(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

protected:
    bool bookingAllowed() const override;
    void book() override;
    void prepareEntryForShow() override;
};

#pragma once

#include "core/ledger/declar.h"
#include "ui/entry/entryscreen.h"

#include <vector>

class AccountChoice;

// A booking screen that moves the amount from the account chosen in one group to the account
// chosen in another, and keeps the group totals of those accounts up to date.
class AccountPairScreen : public EntryScreen {
    Q_OBJECT
public:
    AccountChoice* fromChoice() const { return from_; }
    AccountChoice* toChoice() const { return to_; }

protected:
    // `totals`: the total accounts recomputed after each booking, in that order.
    AccountPairScreen(TDataModule1& data, AppState& state, const QString& caption,
                      const QStringList& instructions, std::vector<int> totals,
                      QWidget* parent = nullptr);

    // The steps of a screen whose groups are the account the money leaves and the account it
    // goes to.
    static QStringList fromToInstructions();

    // The two groups; the screen lays them out in accountArea().
    void setChoices(AccountChoice* from, AccountChoice* to);
    // The two groups, the from-account above the to-account.
    void setStackedChoices(AccountChoice* from, AccountChoice* to);
    bool bothChosen() const;
    void refreshBalances() override;

    // Books the amount with the date and description from the chosen from-account to the
    // chosen to-account together with its open-item step, recomputes the totals and clears the
    // amount.
    void bookChosenPair(declar::OpenItemAction action);

private:
    std::vector<int> totals_;
    AccountChoice* from_ = nullptr;
    AccountChoice* to_ = nullptr;
};

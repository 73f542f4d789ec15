#pragma once

#include "core/ledger/declar.h"
#include "ui/entry/entryscreen.h"

#include <QStringList>
#include <vector>

class AccountChoice;
class GroupedAccountList;

// What sets the income screen and the expense screen apart.
struct IncomeExpenseSetup {
    // Which way the money runs between the account of the list and the financial account.
    enum class Flow {
        FromListAccount, // income: the income account gives, the money account receives
        ToListAccount,   // expense: the money account gives, the expense account receives
    };

    QString caption;
    QStringList instructions;
    QString listHeading;
    std::vector<int> listGroups; // total accounts of the groups in the list, in list order
    bool negateListBalances = false;
    Flow flow = Flow::FromListAccount;
    int openItemAccount = 0; // the last financial choice, after the banks and cash boxes
    QString openItemCaption;
    declar::OpenItemAction openItemAction = declar::OpenItemAction::None;
    std::vector<int> recomputedGroups; // group totals recomputed after each booking
    QString helpTopic;
};

// Books income or expenses: a date, a description and an amount, an account picked from the
// grouped list and a financial account picked from the bank accounts, the cash boxes and the
// open-item account. After a booking the list account stays chosen for the next one; the
// financial account must be chosen afresh.
class IncomeExpenseScreen : public EntryScreen {
    Q_OBJECT
public:
    IncomeExpenseScreen(TDataModule1& data, AppState& state, IncomeExpenseSetup setup,
                        QWidget* parent = nullptr);

    GroupedAccountList* accountList() const { return list_; }
    AccountChoice* financialChoice() const { return financial_; }
    const QString& helpTopic() const { return setup_.helpTopic; }

protected:
    bool bookingAllowed() const override;
    void book() override;
    void refreshBalances() override;
    void prepareEntryForShow() override;

private:
    void bookChoice(int listAccount, int financialAccount);
    void clearForNextBooking();

    IncomeExpenseSetup setup_;
    GroupedAccountList* list_;
    AccountChoice* financial_;
};

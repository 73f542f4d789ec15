#pragma once

#include "ui/entry/entryfields.h"
#include "ui/shell/functionscreen.h"

#include <QWidget>
#include <vector>

class AccountChoice;
class BalanceLabel;
class LastJournalNumber;
class NumberFormat;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule1;
class TForm12;
struct AppState;

// One half of the opening balance screen: date, description and amount, the equity account
// every entry is booked against, the accounts to choose from, and its own "Doorboeken".
class OpeningBalancePanel : public QWidget {
    Q_OBJECT
public:
    // `totals`: the total accounts recomputed after each entry, in that order.
    OpeningBalancePanel(const QString& heading, std::vector<int> accounts, std::vector<int> totals,
                        QWidget* parent = nullptr);

    const EntryFields& fields() const { return fields_; }
    AccountChoice* accountChoice() const { return accounts_; }
    QLineEdit* equityName() const { return equityName_; }
    BalanceLabel* equityBalance() const { return equityBalance_; }
    QPushButton* bookButton() const { return book_; }

    void setNumberFormat(const NumberFormat& format);
    // Names and balances of the panel's accounts and of equity.
    void refresh(TDataModule1& data, const NumberFormat& format);
    // A non-zero amount and a chosen account.
    bool bookingAllowed() const;
    // Books the amount against equity, with the open item for 201 or 211, recomputes the
    // totals and clears the amount. The description and the date stay.
    void book(TDataModule1& data);

private:
    EntryFields fields_;
    AccountChoice* accounts_;
    QLineEdit* equityName_;
    BalanceLabel* equityBalance_;
    QPushButton* book_;
    std::vector<int> totals_;
};

// The opening balance: what the association already has in its bank accounts, cash boxes and
// fixed assets (left), and the bills still to pay or money still to receive (right), each
// booked against equity so that the ledger balances from the first entry.
class TForm5 : public FunctionScreen {
    Q_OBJECT
public:
    TForm5(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    OpeningBalancePanel* financialPanel() const { return financial_; }
    OpeningBalancePanel* openItemPanel() const { return openItems_; }
    QLabel* lastJournalNumberLabel() const;
    TForm12* popup() const { return popup_; }

protected:
    void prepareForShow() override;
    // Each panel's "Doorboeken" follows its own enable rule.
    void updateControls() override;

private:
    QWidget* buildInstructionStrip();
    void fill();
    void bookFrom(OpeningBalancePanel& panel);

    TDataModule1& data_;
    AppState& state_;
    OpeningBalancePanel* financial_;
    OpeningBalancePanel* openItems_;
    LastJournalNumber* lastJournalNumber_ = nullptr;
    TForm12* popup_;
};

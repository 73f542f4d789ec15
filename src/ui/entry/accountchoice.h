#pragma once

#include <QGroupBox>
#include <optional>
#include <vector>

class BalanceLabel;
class QButtonGroup;
class QRadioButton;
class TDataModule1;
class NumberFormat;

// A radio group of accounts with each account's balance beside it, headed "SALDO". Names and
// balances are read from the accounts table on every refresh. The group is one Tab stop: Tab
// and Shift+Tab land on the chosen account (the first or last while none is chosen), the arrow
// keys move between the accounts and Space chooses one.
class AccountChoice : public QGroupBox {
    Q_OBJECT
public:
    AccountChoice(const QString& heading, std::vector<int> accounts, QWidget* parent = nullptr);

    // Names and balances from the accounts table; balances shown as stored.
    void refresh(TDataModule1& data, const NumberFormat& format);

    std::optional<int> selectedAccount() const;
    std::optional<int> selectedIndex() const;
    void select(int index);
    void clearSelection();
    const std::vector<int>& accounts() const { return accounts_; }
    QRadioButton* item(int index) const;
    BalanceLabel* balance(int index) const;

signals:
    void itemClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<int> accounts_;
    QButtonGroup* buttons_;
    std::vector<BalanceLabel*> balances_;
};

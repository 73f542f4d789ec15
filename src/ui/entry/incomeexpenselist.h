#pragma once

#include <QGroupBox>
#include <optional>
#include <vector>

class BalanceLabel;
class NumberFormat;
class QTableWidget;
class TDataModule1;

// The list of income or expense accounts, group after group, each group closed by an empty
// separator entry. Every account entry shows its balance beside it; under each group's last
// figure stand an underline and the group total. Clicking an account entry, or moving to it with
// the arrow keys, highlights it and gives it the radio mark: the mark always shows the chosen
// account, and no entry carries it before the user picks one. Separators cannot be highlighted;
// the arrow keys pass over them. Tab and Shift+Tab leave the list.
class GroupedAccountList : public QGroupBox {
    Q_OBJECT
public:
    // `negated`: balances are shown with their sign turned, so credit balances read positive.
    GroupedAccountList(const QString& heading, const std::vector<int>& groupTotals, bool negated,
                       QWidget* parent = nullptr);

    // Names, balances and group totals from the accounts table.
    void refresh(TDataModule1& data, const NumberFormat& format);

    // The account of the highlighted entry; nothing while no entry is highlighted.
    std::optional<int> selectedAccount() const;

    int entryCount() const { return static_cast<int>(entries_.size()); }
    // The account of an entry; nothing for a separator.
    std::optional<int> accountOf(int entry) const;
    QString entryText(int entry) const;
    bool isMarked(int entry) const;
    // The balance figure of an account entry; null for a separator.
    BalanceLabel* balance(int entry) const;
    BalanceLabel* groupTotal(int group) const;
    QTableWidget* entries() const { return table_; }

private:
    struct Entry {
        int account = 0; // 0 for a separator
        BalanceLabel* figure = nullptr;
    };
    struct Group {
        int total;
        BalanceLabel* figure;
    };

    void addAccountEntry(int account, int place);
    void addSeparator(int total);
    int highlightedEntry() const;

    QTableWidget* table_;
    bool negated_;
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
};

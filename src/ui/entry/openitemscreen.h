#pragma once

#include "core/ledger/declar.h"
#include "ui/entry/entryscreen.h"

#include <optional>
#include <vector>

class AccountChoice;
class BalanceLabel;
class DbfTable;
class DbfTableModel;
class QLabel;
class TDBFilterPanel;
class TableCursorLink;
class TableGrid;

// What sets the receivables screen apart from the payables screen.
struct OpenItemScreenConfig {
    // Which way the money moves between the open-item account and the account the user picks.
    enum class Direction { FromOpenItemAccount, ToOpenItemAccount };

    QString caption;
    DbfTable TDataModule1::*openItems;
    int openItemAccount;
    Direction direction;
    declar::OpenItemAction settle;
    QString pickAccountStep;  // instruction 5
    QString lastItemText;     // the last radio item until the account names are read
    QString lastItemQuestion; // asked before booking the open-item account against itself
    QString helpTopic;
};

// Settles open items as the money arrives or leaves: the user picks an open item in the grid
// (narrowed by the filter panel), adjusts date, description and amount, picks the bank or cash
// account and books. The booking moves the amount between the open-item account and the chosen
// account and settles the item the table stands on, in one step.
class OpenItemScreen : public EntryScreen {
    Q_OBJECT
public:
    // The radio item that books the open-item account against itself.
    static constexpr int kOpenItemAccountItem = 11;

    OpenItemScreen(TDataModule1& data, AppState& state, OpenItemScreenConfig config,
                   QWidget* parent = nullptr);
    ~OpenItemScreen() override;

    const OpenItemScreenConfig& config() const { return config_; }
    TableGrid* grid() const { return grid_; }
    DbfTableModel* model() const { return model_; }
    TDBFilterPanel* filterPanel() const { return filter_; }
    AccountChoice* accountChoice() const { return accounts_; }
    QLabel* openItemAccountName() const { return openItemName_; }
    BalanceLabel* openItemAccountBalance() const { return openItemBalance_; }

protected:
    bool bookingAllowed() const override;
    void book() override;
    void refreshBalances() override;
    void prepareEntryForShow() override;
    void cleanUpOnClose() override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildOpenItemPanel(QVBoxLayout* column);
    void buildAccountPanel(QVBoxLayout* column);
    // The account chosen in the radio group; nothing when the user declines the question for
    // the open-item account itself.
    std::optional<int> confirmedAccount();
    void takeOverCurrentItem();
    void showTableState();
    void switchFilter(bool on);

    OpenItemScreenConfig config_;
    DbfTable& items_;
    TDBFilterPanel* filter_;
    TableGrid* grid_;
    DbfTableModel* model_;
    TableCursorLink* link_;
    QLabel* openItemName_;
    BalanceLabel* openItemBalance_;
    AccountChoice* accounts_;
    bool followingTable_ = false; // set while the grid follows the table, not the user
};

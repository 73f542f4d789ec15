/*
 * Shared base for settling open items. The config picks the table of open items through a member
 * pointer into TDataModule1, the open-item account and the direction of the money. The upper panel
 * is a filter panel and a grid over that table; picking a row copies its description and amount
 * into the entry fields. The lower panel is a radio group of money accounts whose last item is the
 * open-item account itself, which needs a confirmation. book() passes both accounts to
 * declar::bookWithOpenItem and reloads the grid, and followingTable_ keeps that reload from
 * refilling the fields.
 */
#include "ui/entry/openitemscreen.h"

#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"
#include "core/ledger/ledgerqueries.h"
#include "core/settings/appstate.h"
#include "ui/entry/accountchoice.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/balancelabel.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/openitemgrid.h"
#include "ui/widgets/tablegrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// The bank and cash accounts, the deposit differences and, last, the open-item account.
std::vector<int> choiceAccounts(int openItemAccount) {
    // The open-item account is passed last, so it lands behind the deposit differences, on the
    // radio item the twelfth caption of designTexts covers.
    return chart::accountsOf({chart::kBanks, chart::kCash},
                             {chart::kDepositDifferences, openItemAccount});
}

// Twelve captions laid over the radio items in order. The last one, at index 11
// (kOpenItemAccountItem), is the config's lastItemText.
QStringList designTexts(const QString& lastItem) {
    return {QStringLiteral("Bank 1"),
            QStringLiteral("bank 2"),
            QStringLiteral("bank 3"),
            QStringLiteral("Bank 4"),
            QStringLiteral("Bank 5"),
            QStringLiteral("kas 1"),
            QStringLiteral("kas 2"),
            QStringLiteral("kas 3"),
            QStringLiteral("kas 4"),
            QStringLiteral("Kas 5"),
            QStringLiteral("stortingverschillen"),
            lastItem};
}

// Only step 5 differs between screens; it comes from config.pickAccountStep.
QStringList instructions(const QString& pickAccountStep) {
    return {QStringLiteral("1. Selecteer de juiste openstaande post"),
            QStringLiteral("2. Kies de juiste datum"),
            QStringLiteral("3. Pas eventueel de omschrijving aan"),
            QStringLiteral("4. Pas eventueel het bedrag aan"),
            pickAccountStep,
            QStringLiteral("6. Klik op doorboeken")};
}

} // namespace

// The EntryScreen base is built first and reads `config` before it is moved. items_ then reads
// config_, which works because config_ is declared before items_.
OpenItemScreen::OpenItemScreen(TDataModule1& data, AppState& state, OpenItemScreenConfig config,
                               QWidget* parent)
    : EntryScreen(data, state, config.caption, instructions(config.pickAccountStep), parent)
    , config_(std::move(config))
    , items_(data.*config_.openItems) {
    auto* column = new QVBoxLayout;
    accountArea()->addLayout(column, 1);
    // The grid panel sits above the account panel in the same column.
    buildOpenItemPanel(column);
    buildAccountPanel(column);
}

OpenItemScreen::~OpenItemScreen() = default;

void OpenItemScreen::buildOpenItemPanel(QVBoxLayout* column) {
    filter_ = new TDBFilterPanel(items_, this);
    filter_->setObjectName(QStringLiteral("FilterOpenstaandePosten"));
    filter_->setHeading(QStringLiteral("FILTER OPENSTAANDE POSTEN"));
    filter_->addFields(overviewfilters::openItems());
    // Every change in the filter boxes reloads the grid as a table-driven update, so the fields
    // are not overwritten.
    connect(filter_, &TDBFilterPanel::OnEditChange, this, &OpenItemScreen::showTableState);
    column->addWidget(filter_);

    grid_ = new TableGrid(this);
    grid_->setObjectName(QStringLiteral("OpenstaandePosten"));
    model_ = new DbfTableModel(items_, openItemColumns(), this);
    link_ = new TableCursorLink(grid_, model_);
    sizeOpenItemColumns(grid_);
    // A click or Return takes the item over even when its row was already selected; moving
    // with the arrow keys takes it over too, but not the grid following the table after a
    // filter or a booking.
    connect(grid_, &QAbstractItemView::clicked, this, &OpenItemScreen::takeOverCurrentItem);
    connect(grid_, &QAbstractItemView::activated, this, &OpenItemScreen::takeOverCurrentItem);
    // Cursor moves caused by showTableState() are ignored here; only moves made by the user copy
    // the item.
    connect(link_, &TableCursorLink::currentRecordChanged, this, [this] {
        if (!followingTable_) {
            takeOverCurrentItem();
        }
    });
    column->addWidget(grid_, 1);
}

void OpenItemScreen::buildAccountPanel(QVBoxLayout* column) {
    auto* line = new QHBoxLayout;
    // The label shows lastItemText until refreshBalances() finds the account and puts its name
    // there.
    openItemName_ = new QLabel(config_.lastItemText, this);
    openItemName_->setObjectName(QStringLiteral("OpenPostRekening"));
    openItemBalance_ = new BalanceLabel(this);
    openItemBalance_->setObjectName(QStringLiteral("OpenPostSaldo"));
    line->addWidget(openItemName_);
    line->addStretch(1);
    line->addWidget(openItemBalance_);
    column->addLayout(line);

    accounts_ = new AccountChoice(QStringLiteral("Financiele rekeningen"),
                                  choiceAccounts(config_.openItemAccount), this);
    const QStringList texts = designTexts(config_.lastItemText);
    // accounts_ must hold at least twelve items, since every caption is written to the item of the
    // same index.
    for (int i = 0; i < texts.size(); ++i) {
        accounts_->item(i)->setText(texts[i]);
    }
    // The first bank is preselected, so confirmedAccount() has an index even when the user never
    // clicks a radio item.
    accounts_->select(0);
    column->addWidget(accounts_);
}

bool OpenItemScreen::bookingAllowed() const {
    // An empty items table blocks booking even with an amount entered.
    return amountIsNonZero() && !items_.isEmpty();
}

std::optional<int> OpenItemScreen::confirmedAccount() {
    const std::optional<int> index = accounts_->selectedIndex();
    if (!index) {
        return std::nullopt;
    }
    // For example, choosing index 11 shows lastItemQuestion. Answering no returns nothing, and
    // book() returns without booking or clearing anything.
    if (*index == kOpenItemAccountItem && !askConfirmation(this, config_.lastItemQuestion)) {
        return std::nullopt;
    }
    // The radio index is used directly as a position in the accounts() vector.
    return accounts_->accounts()[static_cast<size_t>(*index)];
}

void OpenItemScreen::book() {
    const std::optional<int> account = confirmedAccount();
    if (!account) {
        return;
    }
    // Example: with FromOpenItemAccount and radio index 0 chosen, the money goes from
    // config_.openItemAccount to accounts()[0]. With ToOpenItemAccount the two accounts swap
    // places.
    const bool moneyComesIn =
        config_.direction == OpenItemScreenConfig::Direction::FromOpenItemAccount;
    const int from = moneyComesIn ? config_.openItemAccount : *account;
    const int to = moneyComesIn ? *account : config_.openItemAccount;
    declar::bookWithOpenItem(data(), from, to, descriptionField()->text(), dateField()->date(),
                             amount(), config_.settle, {chart::kBanks, chart::kCash});
    // The grid is reloaded before the fields are cleared. Because the reload runs under
    // followingTable_, it cannot refill the fields that the next lines empty.
    showTableState();
    amountField()->clearAmount();
    descriptionField()->clear();
    finishBooking();
}

void OpenItemScreen::refreshBalances() {
    accounts_->refresh(data(), state().numberFormat);
    const auto openItemAccount =
        ledgerquery::account(data().rekeningtabel, config_.openItemAccount);
    if (openItemAccount) {
        openItemName_->setText(openItemAccount->name);
    }
    // A missing account shows a balance of 0.0, and the name label keeps its previous text.
    openItemBalance_->setAmount(openItemAccount ? openItemAccount->balance : 0.0,
                                state().numberFormat);
}

// A row the user picks lends its description and amount to the booking.
void OpenItemScreen::takeOverCurrentItem() {
    // A recNo of 0 means the table stands on no record, so the fields are left as they are.
    if (items_.recNo() == 0) {
        return;
    }
    descriptionField()->setText(items_.asString(field::kOmschrijving));
    amountField()->setValue(items_.asFloat(field::kBedrag));
}

// The grid shows the table's rows as they are now and selects the row the table stands on.
void OpenItemScreen::showTableState() {
    // The rollback puts followingTable_ back to its earlier value on leaving, also when reload()
    // throws, so nested calls keep it true.
    const QScopedValueRollback following(followingTable_, true);
    model_->reload();
}

void OpenItemScreen::prepareEntryForShow() {
    // The number format is set before the filter goes on, so the reload it causes already uses the
    // current format.
    model_->setNumberFormat(state().numberFormat);
    switchFilter(true);
}

void OpenItemScreen::cleanUpOnClose() {
    // Clearing the boxes runs inside guarded, so a failure there does not stop the filter from
    // being switched off.
    guarded([this] { filter_->clearEntries(); });
    switchFilter(false);
}

// While the screen is away the shared table is not narrowed by boxes nobody sees; the boxes
// keep their text and apply again when the screen returns.
void OpenItemScreen::hideEvent(QHideEvent* event) {
    EntryScreen::hideEvent(event);
    // Spontaneous hides, such as the system minimizing the window, keep the filter on; only hides
    // caused by the program switch it off.
    if (!event->spontaneous()) {
        switchFilter(false);
    }
}

void OpenItemScreen::switchFilter(bool on) {
    // Switching off an inactive filter does nothing. Switching on always goes to the panel.
    if (!on && !filter_->filterActive()) {
        return;
    }
    // The table's new rows arrive through OnEditChange.
    if (!guarded([this, on] { filter_->setFilterActive(on); })) {
        // When guarded reports a failure, OnEditChange may not have come, so the grid is reloaded
        // here instead.
        showTableState();
    }
}

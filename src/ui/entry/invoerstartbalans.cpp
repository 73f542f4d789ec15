/*
 * Builds the opening-balance screen TForm5 from two OpeningBalancePanel halves: financial accounts
 * (banks, cash, inventory) on the left, payables and receivables on the right. Each panel has its
 * own fields, its own display of equity, its own account choice and its own book button. Each
 * button calls bookFrom for its own panel. bookFrom books against equity using openingEntryFor,
 * marks the financial data as changed, refills both panels and the last journal number, and shows
 * the popup. updateControls then enables each button by its own panel's bookingAllowed.
 */
#include "ui/entry/invoerstartbalans.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/help/helptopics.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/ledger/ledgerqueries.h"
#include "core/settings/appstate.h"
#include "ui/entry/accountchoice.h"
#include "ui/entry/lastjournalnumber.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/balancelabel.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/verwerkt.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown at the top of each panel.
const QString kAgainstEquity = QStringLiteral("Er wordt geboekt t.o.v. het eigen vermogen");

// How an opening item is booked against equity: a payable lowers 201 and is kept as an open
// item, a receivable raises 211 and is kept likewise, any other account rises.
struct OpeningEntry {
    int from;
    int to;
    declar::OpenItemAction action;
};

// Choosing the receivables account books from equity to receivables with AppendReceivable;
// choosing a bank account books from equity to that bank with no open item.
OpeningEntry openingEntryFor(int account) {
    switch (account) {
    case chart::kPayables:
        return {chart::kPayables, chart::kEquity, declar::OpenItemAction::AppendPayable};
    case chart::kReceivables:
        return {chart::kEquity, chart::kReceivables, declar::OpenItemAction::AppendReceivable};
    default:
        return {chart::kEquity, account, declar::OpenItemAction::None};
    }
}

} // namespace

OpeningBalancePanel::OpeningBalancePanel(const QString& heading, std::vector<int> accounts,
                                         std::vector<int> totals, QWidget* parent)
    : QWidget(parent)
    , totals_(std::move(totals)) {
    auto* box = new QGroupBox(heading, this);
    auto* inside = new QVBoxLayout(box);
    inside->addWidget(new QLabel(kAgainstEquity, box));
    auto* entryRow = new QGridLayout;
    fields_ = EntryFields::addTo(*entryRow, box);
    fields_.description->setMinimumWidth(160);
    inside->addLayout(entryRow);

    auto* equityRow = new QHBoxLayout;
    equityName_ = new QLineEdit(QStringLiteral("Eigen vermogen"), box);
    equityName_->setObjectName(QStringLiteral("EigenVermogen"));
    equityName_->setReadOnly(true);
    // Shown, never typed into: Tab passes it by.
    equityName_->setFocusPolicy(Qt::ClickFocus);
    equityBalance_ = new BalanceLabel(box);
    equityBalance_->setObjectName(QStringLiteral("SaldoEigenVermogen"));
    equityBalance_->setMinimumWidth(90);
    equityRow->addWidget(equityName_);
    equityRow->addWidget(equityBalance_);
    inside->addLayout(equityRow);

    // The choice has no heading of its own; the panel's group box heading covers it.
    accounts_ = new AccountChoice(QString(), std::move(accounts), box);
    inside->addWidget(accounts_);
    inside->addStretch(1);

    // The button is parented to the panel, outside the group box, below it on the left.
    book_ = EntryFields::makeBookButton(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box, 1);
    outer->addWidget(book_, 0, Qt::AlignLeft);
}

void OpeningBalancePanel::setNumberFormat(const NumberFormat& format) {
    fields_.amount->setNumberFormat(format);
}

void OpeningBalancePanel::refresh(TDataModule1& data, const NumberFormat& format) {
    accounts_->refresh(data, format);
    const auto equity = ledgerquery::account(data.rekeningtabel, chart::kEquity);
    if (equity) {
        equityName_->setText(equity->name);
    }
    // If equity is not found, the name keeps "Eigen vermogen" and the balance shows 0.
    equityBalance_->setAmount(equity ? equity->balance : 0.0, format);
}

bool OpeningBalancePanel::bookingAllowed() const {
    // An empty amount counts as zero, so booking needs a typed non-zero amount and a chosen
    // account.
    return fields_.amount->value().value_or(0.0) != 0.0 && accounts_->selectedAccount();
}

void OpeningBalancePanel::book(TDataModule1& data) {
    // Both dereferences rely on bookingAllowed having passed, which bookFrom checks first.
    const OpeningEntry entry = openingEntryFor(*accounts_->selectedAccount());
    declar::bookWithOpenItem(data, entry.from, entry.to, fields_.description->text(),
                             fields_.date->date(), *fields_.amount->value(), entry.action, totals_);
    // Only the amount is cleared, so the next entry keeps the same date and description.
    fields_.amount->clearAmount();
}

TForm5::TForm5(TDataModule1& data, AppState& state, QWidget* parent)
    : FunctionScreen(QStringLiteral("Invoer start balans"), parent)
    , data_(data)
    , state_(state)
    , financial_(new OpeningBalancePanel(
          QStringLiteral("INVOER FINANCIELE REKENINGEN"),
          chart::accountsOf({chart::kBanks, chart::kCash, chart::kInventory}),
          {chart::kBanks, chart::kCash, chart::kInventory}, this))
    , openItems_(new OpeningBalancePanel(QStringLiteral("INVOER NOG TE BETALEN/ONTVANGEN"),
                                         {chart::kPayables, chart::kReceivables}, {}, this))
    , popup_(new TForm12(this)) {
    setHelpTopic(help::topic::openingBalance);
    financial_->setObjectName(QStringLiteral("FinancieleRekeningen"));
    openItems_->setObjectName(QStringLiteral("NogTeBetalenOntvangen"));
    // Default description for the financial panel; the user can change it.
    financial_->fields().description->setText(QStringLiteral("Beginbalans"));

    // The instructions stand under the short open-item panel, beside the long list of financial
    // accounts, so the screen fits a 768-pixel-high display.
    auto* side = new QVBoxLayout;
    side->addWidget(openItems_);
    side->addWidget(buildInstructionStrip(), 1);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(financial_, 1);
    outer->addLayout(side, 1);

    // Each lambda captures its own panel, so a button books only from the panel it belongs to.
    for (OpeningBalancePanel* panel : {financial_, openItems_}) {
        connect(panel->bookButton(), &QPushButton::clicked, this,
                [this, panel] { bookFrom(*panel); });
    }
}

QWidget* TForm5::buildInstructionStrip() {
    auto* strip = new QWidget(this);
    auto* column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* steps = new QVBoxLayout;
    for (const char* step :
         {"1. Kies de juiste datum", "2. Pas de omschrijving aan", "3. Vul het bedrag in",
          "4. Klik je juiste rekening aan", "5. Klik op doorboeken"}) {
        steps->addWidget(new QLabel(QString::fromLatin1(step), strip));
    }
    row->addLayout(steps);
    lastJournalNumber_ = new LastJournalNumber(strip);
    row->addWidget(lastJournalNumber_, 0, Qt::AlignTop);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(strip));
    buttons->addWidget(makeCloseButton(strip));
    column->addLayout(buttons);
    return strip;
}

QLabel* TForm5::lastJournalNumberLabel() const {
    return lastJournalNumber_->figure();
}

void TForm5::fill() {
    financial_->refresh(data_, state_.numberFormat);
    openItems_->refresh(data_, state_.numberFormat);
    // The journal number comes from the journal table, read afresh after each booking.
    lastJournalNumber_->refresh(data_.journaaltabel);
}

void TForm5::bookFrom(OpeningBalancePanel& panel) {
    // Without a non-zero amount and a chosen account nothing is booked and the buttons are not
    // updated.
    if (!panel.bookingAllowed()) {
        return;
    }
    guarded([this, &panel] {
        panel.book(data_);
        state_.financialDataChanged = true;
        fill();
        // Shown after fill, so the figures behind the popup are already current.
        popup_->showOver(this);
        // Ready for the panel's next entry.
        panel.fields().date->setFocus();
    });
    // Runs after guarded returns, so the cleared amount disables that panel's button.
    updateControls();
}

void TForm5::updateControls() {
    for (OpeningBalancePanel* panel : {financial_, openItems_}) {
        panel->bookButton()->setEnabled(panel->bookingAllowed());
    }
}

void TForm5::prepareForShow() {
    // The amount fields take the current number format before the panels are filled.
    financial_->setNumberFormat(state_.numberFormat);
    openItems_->setNumberFormat(state_.numberFormat);
    guarded([this] { fill(); });
}

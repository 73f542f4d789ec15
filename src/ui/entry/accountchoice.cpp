/*
 * Builds a grid with one radio button per account number and a balance label beside each. Each
 * button's id in the group is its index in accounts_, so selectedIndex(), select(), item() and
 * balance() all use the same index. selectedAccount() maps that index back to the account number.
 * refresh() fills in names and balances from the ledger.
 */
#include "ui/entry/accountchoice.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/ledger/declar.h"
#include "core/ledger/ledgerqueries.h"
#include "ui/widgets/balancelabel.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

AccountChoice::AccountChoice(const QString& heading, std::vector<int> accounts, QWidget* parent)
    : QGroupBox(heading, parent)
    , accounts_(std::move(accounts))
    , buttons_(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    auto* saldo = new QLabel(QStringLiteral("SALDO"), this);
    saldo->setAlignment(Qt::AlignRight);
    grid->addWidget(saldo, 0, 1);
    // Row 0 holds the heading, so account i sits in row i+1. The group id i ties each button to
    // accounts_[i] and balances_[i].
    for (size_t i = 0; i < accounts_.size(); ++i) {
        auto* button = new QRadioButton(QString::number(accounts_[i]), this);
        auto* figure = new BalanceLabel(this);
        figure->setMinimumWidth(90);
        buttons_->addButton(button, static_cast<int>(i));
        button->installEventFilter(this);
        balances_.push_back(figure);
        grid->addWidget(button, static_cast<int>(i) + 1, 0);
        grid->addWidget(figure, static_cast<int>(i) + 1, 1);
    }
    connect(buttons_, &QButtonGroup::idClicked, this, &AccountChoice::itemClicked);
}

bool AccountChoice::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QAbstractButton* chosen = buttons_->checkedButton();
        // Tab or Shift+Tab can land on an unchecked button while another is checked. In that case
        // focus moves to the checked button and the event is consumed, so the group acts as one
        // Tab stop.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && chosen &&
            chosen != watched) {
            chosen->setFocus(reason);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void AccountChoice::refresh(TDataModule1& data, const NumberFormat& format) {
    for (size_t i = 0; i < accounts_.size(); ++i) {
        const auto figures = ledgerquery::account(data.rekeningtabel, accounts_[i]);
        // An account missing from the table keeps its current caption, which is the number until a
        // name has been found, and shows a balance of 0.
        if (figures) {
            item(static_cast<int>(i))->setText(figures->name);
        }
        balances_[i]->setAmount(figures ? figures->balance : 0.0, format);
    }
}

std::optional<int> AccountChoice::selectedIndex() const {
    const int id = buttons_->checkedId();
    // checkedId() returns -1 while no button is checked, and that becomes an empty result.
    return id < 0 ? std::nullopt : std::optional<int>(id);
}

std::optional<int> AccountChoice::selectedAccount() const {
    const std::optional<int> index = selectedIndex();
    return index ? std::optional<int>(accounts_[static_cast<size_t>(*index)]) : std::nullopt;
}

void AccountChoice::select(int index) {
    item(index)->setChecked(true);
}

void AccountChoice::clearSelection() {
    // An exclusive group never unchecks its last button by itself.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) {
        button->setChecked(false);
    }
    buttons_->setExclusive(true);
}

QRadioButton* AccountChoice::item(int index) const {
    return static_cast<QRadioButton*>(buttons_->button(index));
}

BalanceLabel* AccountChoice::balance(int index) const {
    return balances_.at(static_cast<size_t>(index));
}

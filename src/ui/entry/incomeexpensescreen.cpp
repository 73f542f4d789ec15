/*
 * Builds the shared income and expense entry screen from an IncomeExpenseSetup: a
 * GroupedAccountList of the setup's groups beside an AccountChoice of the banks, the cash boxes
 * and the setup's open-item account. bookingAllowed needs a non-zero amount and a choice in both
 * panels. book hands the pair to bookChoice, which orders the two accounts by the setup's flow and
 * adds the setup's open-item action only when the financial choice is the open-item account.
 * clearForNextBooking then clears the amount, the description and the financial choice, but leaves
 * the list choice in place.
 */
#include "ui/entry/incomeexpensescreen.h"

#include "core/ledger/chart.h"
#include "core/settings/appstate.h"
#include "ui/entry/accountchoice.h"
#include "ui/entry/incomeexpenselist.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/codepagelineedit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Captions for the first ten financial choices; the setup's open-item caption is appended after
// them.
const QStringList kMoneyCaptions = {QStringLiteral("Bank 1"), QStringLiteral("bank 2"),
                                    QStringLiteral("bank 3"), QStringLiteral("bank 4"),
                                    QStringLiteral("bank 5"), QStringLiteral("kas 1"),
                                    QStringLiteral("kas 2"),  QStringLiteral("kas 3"),
                                    QStringLiteral("kas 4"),  QStringLiteral("kas 5")};

// The bank accounts, the cash boxes and the open-item account, in that order.
std::vector<int> financialAccounts(int openItemAccount) {
    return chart::accountsOf({chart::kBanks, chart::kCash}, {openItemAccount});
}

} // namespace

IncomeExpenseScreen::IncomeExpenseScreen(TDataModule1& data, AppState& state,
                                         IncomeExpenseSetup setup, QWidget* parent)
    : EntryScreen(data, state, setup.caption, setup.instructions, parent)
    , setup_(std::move(setup))
    , list_(new GroupedAccountList(setup_.listHeading, setup_.listGroups, setup_.negateListBalances,
                                   this))
    , financial_(new AccountChoice(QStringLiteral("Financiele rekeningen"),
                                   financialAccounts(setup_.openItemAccount), this)) {
    // Captions replace the choice texts by position, so the order of kMoneyCaptions must follow
    // the order from financialAccounts.
    const QStringList captions = kMoneyCaptions + QStringList{setup_.openItemCaption};
    for (int i = 0; i < captions.size(); ++i) {
        financial_->item(i)->setText(captions[i]);
    }
    auto* financialColumn = new QVBoxLayout;
    financialColumn->addWidget(financial_);
    financialColumn->addStretch(1);
    // Stretch factor 1 gives the list the spare width, and the stretch under the financial choice
    // keeps that panel at the top.
    accountArea()->addWidget(list_, 1);
    accountArea()->addLayout(financialColumn);
    // Two account panels beside the entry fields need more width than the frame's default.
    resize(sizeHint().expandedTo(size()));
}

bool IncomeExpenseScreen::bookingAllowed() const {
    // The two optionals are tested only for holding an account, not for its value.
    return amountIsNonZero() && list_->selectedAccount() && financial_->selectedAccount();
}

void IncomeExpenseScreen::book() {
    // Both choices must hold an account here, which is exactly what bookingAllowed tests.
    bookChoice(*list_->selectedAccount(), *financial_->selectedAccount());
    clearForNextBooking();
}

void IncomeExpenseScreen::bookChoice(int listAccount, int financialAccount) {
    // FromListAccount books from the list account to the financial account; ToListAccount swaps
    // the two.
    const bool fromList = setup_.flow == IncomeExpenseSetup::Flow::FromListAccount;
    const declar::OpenItemAction action = financialAccount == setup_.openItemAccount
                                              ? setup_.openItemAction
                                              : declar::OpenItemAction::None;
    declar::bookWithOpenItem(data(), fromList ? listAccount : financialAccount,
                             fromList ? financialAccount : listAccount, descriptionField()->text(),
                             dateField()->date(), amount(), action, setup_.recomputedGroups);
}

void IncomeExpenseScreen::clearForNextBooking() {
    amountField()->clearAmount();
    descriptionField()->clear();
    // The list's selection is left as it is, so the same list account stays chosen for the next
    // booking.
    finishBooking();
    financial_->clearSelection();
    dateField()->setFocus();
}

void IncomeExpenseScreen::refreshBalances() {
    list_->refresh(data(), state().numberFormat);
    financial_->refresh(data(), state().numberFormat);
}

void IncomeExpenseScreen::prepareEntryForShow() {
    // Every showing starts with no financial account chosen.
    financial_->clearSelection();
}

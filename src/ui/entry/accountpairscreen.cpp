/*
 * Holds the two account groups of a screen that moves an amount from one account to another. A
 * subclass must pass both groups through setChoices() or setStackedChoices() before use, because
 * bothChosen(), refreshBalances() and bookChosenPair() dereference them. The total accounts given
 * at construction go to every booking.
 */
#include "ui/entry/accountpairscreen.h"

#include "core/settings/appstate.h"
#include "ui/entry/accountchoice.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/codepagelineedit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>

AccountPairScreen::AccountPairScreen(TDataModule1& data, AppState& state, const QString& caption,
                                     const QStringList& instructions, std::vector<int> totals,
                                     QWidget* parent)
    : EntryScreen(data, state, caption, instructions, parent)
    , totals_(std::move(totals)) {
}

QStringList AccountPairScreen::fromToInstructions() {
    return {QStringLiteral("1. Kies de juiste datum"),
            QStringLiteral("2. Pas eventueel de omschrijving aan"),
            QStringLiteral("3. Vul het bedrag in"),
            QStringLiteral("4. Klik op de rekening waar het vanaf is gegaan"),
            QStringLiteral("5. Klik op de rekening waar het naartoe is gegaan"),
            QStringLiteral("6. Klik op doorboeken")};
}

void AccountPairScreen::setChoices(AccountChoice* from, AccountChoice* to) {
    from_ = from;
    to_ = to;
}

void AccountPairScreen::setStackedChoices(AccountChoice* from, AccountChoice* to) {
    auto* column = new QVBoxLayout;
    column->addWidget(from);
    column->addWidget(to);
    column->addStretch(1);
    accountArea()->addLayout(column);
    setChoices(from, to);
}

bool AccountPairScreen::bothChosen() const {
    return from_->selectedAccount() && to_->selectedAccount();
}

void AccountPairScreen::refreshBalances() {
    from_->refresh(data(), state().numberFormat);
    to_->refresh(data(), state().numberFormat);
}

void AccountPairScreen::bookChosenPair(declar::OpenItemAction action) {
    // Both selections are dereferenced without a check, so bothChosen() must hold before this
    // runs.
    declar::bookWithOpenItem(data(), *from_->selectedAccount(), *to_->selectedAccount(),
                             descriptionField()->text(), dateField()->date(), amount(), action,
                             totals_);
    // Only the amount is cleared; the date, description and both choices remain for the next
    // booking.
    amountField()->clearAmount();
}

/*
 * Books purchases of investments on an AccountPairScreen, from a chosen financial account to a
 * chosen investment account. Both choices start on their first entry. After each booking the
 * description and the financial choice are cleared, while the investment choice stays. Choosing
 * the payables account adds a payable open item.
 */
#include "ui/entry/inkoopinvest.h"

#include "core/help/helptopics.h"
#include "core/ledger/chart.h"
#include "ui/entry/accountchoice.h"
#include "ui/widgets/codepagelineedit.h"

#include <QDateEdit>
#include <QHBoxLayout>

TForm34::TForm34(TDataModule1& data, AppState& state, QWidget* parent)
    : AccountPairScreen(data, state, QStringLiteral("Verwerken inkoop investeringen"),
                        {QStringLiteral("1. Kies de juiste datum"),
                         QStringLiteral("2. Vul de omschrijving in"),
                         QStringLiteral("3. Vul het bedrag in"),
                         QStringLiteral("4. Klik op wat voor uitgave het is"),
                         QStringLiteral("5. Klik op de juiste financiele rekening"),
                         QStringLiteral("6. Klik op doorboeken")},
                        {chart::kBanks, chart::kCash, chart::kInventory}, parent) {
    setHelpTopic(help::topic::investments);
    auto* investments = new AccountChoice(QStringLiteral("Investering rekeningen"),
                                          chart::accountsOf({chart::kInventory}), this);
    investments->setObjectName(QStringLiteral("InvesteringRekeningen"));
    // Banks, cash boxes, and "Nog te betalen" for a purchase still to be paid.
    auto* financial = new AccountChoice(
        QStringLiteral("Financiele rekeningen"),
        chart::accountsOf({chart::kBanks, chart::kCash}, {chart::kPayables}), this);
    financial->setObjectName(QStringLiteral("FinancieleRekeningen"));
    accountArea()->addWidget(investments, 0, Qt::AlignTop);
    accountArea()->addWidget(financial, 0, Qt::AlignTop);
    // The financial choice is the giving side and the investment choice the receiving side, which
    // matches fromChoice and toChoice in the header.
    setChoices(financial, investments);
    // Each choice starts on its first entry, so a new screen already has one account chosen on
    // each side.
    investments->select(0);
    financial->select(0);
}

bool TForm34::bookingAllowed() const {
    return amountIsNonZero() && bothChosen();
}

void TForm34::book() {
    // Comparing the optional with the account is false when nothing is chosen, so no open item is
    // added then.
    const bool onCredit = financialChoice()->selectedAccount() == chart::kPayables;
    bookChosenPair(onCredit ? declar::OpenItemAction::AppendPayable : declar::OpenItemAction::None);
    descriptionField()->clear();
    // Only the financial choice is cleared; the investment choice stays for the next purchase.
    financialChoice()->clearSelection();
    finishBooking();
    dateField()->setFocus();
}

void TForm34::prepareEntryForShow() {
    financialChoice()->clearSelection();
}

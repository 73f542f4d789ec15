/*
 * Sets up the depreciation screen with a group of inventory accounts stacked above a group of
 * depreciation accounts. A click in either group selects the same position in the other. A booking
 * is allowed only with a nonzero amount and the same index chosen in both groups. The totals
 * kInventory and kDepreciation are recomputed after each booking.
 */
#include "ui/entry/afschrijvingen.h"

#include "core/help/helptopics.h"
#include "core/ledger/chart.h"
#include "ui/entry/accountchoice.h"
#include "ui/widgets/codepagelineedit.h"

namespace {

// Clicking an item of one group selects the item at the same place in the other.
void couple(AccountChoice* one, AccountChoice* other) {
    // select() only calls setChecked, and idClicked fires only on a real click, so these two
    // connections cannot bounce back and forth.
    QObject::connect(one, &AccountChoice::itemClicked, other, &AccountChoice::select);
    QObject::connect(other, &AccountChoice::itemClicked, one, &AccountChoice::select);
}

} // namespace

TForm33::TForm33(TDataModule1& data, AppState& state, QWidget* parent)
    : AccountPairScreen(data, state, QStringLiteral("Verwerken afschrijvingen"),
                        fromToInstructions(), {chart::kInventory, chart::kDepreciation}, parent) {
    setHelpTopic(help::topic::depreciation);
    auto* investments = new AccountChoice(QStringLiteral("VAN BALANS REKENING"),
                                          chart::accountsOf({chart::kInventory}), this);
    investments->setObjectName(QStringLiteral("VanBalansRekening"));
    auto* depreciations = new AccountChoice(QStringLiteral("NAAR AFSCHRIJVING REKENING"),
                                            chart::accountsOf({chart::kDepreciation}), this);
    depreciations->setObjectName(QStringLiteral("NaarAfschrijvingRekening"));
    setStackedChoices(investments, depreciations);
    couple(investments, depreciations);
    // Both groups start on their first account, so they are aligned before any click.
    investments->select(0);
    depreciations->select(0);
    descriptionField()->setText(QStringLiteral("Afschrijvingen"));
}

bool TForm33::bookingAllowed() const {
    // Equal indexes are required as well as two choices, because the pairing of an investment with
    // its depreciation account rests on position.
    return amountIsNonZero() && bothChosen() &&
           fromChoice()->selectedIndex() == toChoice()->selectedIndex();
}

void TForm33::book() {
    // Description and both choices stay for the next write-off.
    bookChosenPair(declar::OpenItemAction::None);
    finishBooking();
}

/*
 * Moves money between the association's money accounts on top of AccountPairScreen. Two
 * AccountChoice lists are built over one account vector, so the same index in both means the same
 * account. Booking is refused when both lists point at one account. Only the "to" choice is
 * cleared after each booking and each time the screen is shown.
 */
#include "ui/entry/kruisposten.h"

#include "core/help/helptopics.h"
#include "core/ledger/chart.h"
#include "ui/entry/accountchoice.h"
#include "ui/widgets/codepagelineedit.h"

TForm9::TForm9(TDataModule1& data, AppState& state, QWidget* parent)
    : AccountPairScreen(data, state, QStringLiteral("Verwerken kruisposten"), fromToInstructions(),
                        {chart::kBanks, chart::kCash}, parent) {
    setHelpTopic(help::topic::crossPostings);
    // Banks, cash boxes and the deposit differences.
    const std::vector<int> accounts =
        chart::accountsOf({chart::kBanks, chart::kCash}, {chart::kDepositDifferences});
    auto* from = new AccountChoice(QStringLiteral("VAN REKENING"), accounts, this);
    from->setObjectName(QStringLiteral("VanRekening"));
    auto* to = new AccountChoice(QStringLiteral("NAAR REKENING"), accounts, this);
    to->setObjectName(QStringLiteral("NaarRekening"));
    setStackedChoices(from, to);
    // The "from" list starts on its first account, while "to" stays unchosen, so bothChosen()
    // keeps booking off until the user picks a target.
    from->select(0);
    descriptionField()->setText(QStringLiteral("kruispost"));
}

// Comparing indices is enough because both lists were built from the same `accounts` vector.
bool TForm9::bookingAllowed() const {
    // A booking from an account to itself is refused.
    return amountIsNonZero() && bothChosen() &&
           fromChoice()->selectedIndex() != toChoice()->selectedIndex();
}

void TForm9::book() {
    // The description stays for the next cross posting.
    bookChosenPair(declar::OpenItemAction::None);
    // Clearing the target turns booking off again until a new target is chosen. The source and the
    // description stay as they were.
    toChoice()->clearSelection();
    finishBooking();
}

void TForm9::prepareEntryForShow() {
    // A target left over from an earlier visit never carries into a new one.
    toChoice()->clearSelection();
}

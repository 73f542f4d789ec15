/*
 * Configures the shared open-item screen for payables. The open items come from betalentabel and
 * the counter-account is chart::kPayables. Bookings run to that account and are settled with
 * SettlePayable.
 */
#include "ui/entry/Tebetalen.h"

#include "core/data/databases.h"
#include "core/help/helptopics.h"
#include "core/ledger/chart.h"

namespace {

// This config is built for each screen and handed to the base constructor as one value carrying
// the tables, texts and booking direction.
OpenItemScreenConfig payables() {
    return {
        .caption = QStringLiteral("Verwerken van nog te betalen rekeningen"),
        .openItems = &TDataModule1::betalentabel,
        .openItemAccount = chart::kPayables,
        .direction = OpenItemScreenConfig::Direction::ToOpenItemAccount,
        .settle = declar::OpenItemAction::SettlePayable,
        .pickAccountStep = QStringLiteral("5. Klik op de rekening waar het vanaf is gegaan"),
        .lastItemText = QStringLiteral("Nog te betalen"),
        .lastItemQuestion = QStringLiteral("U boekt te betalen t.o.v. te betalen, is dit correct?"),
        .helpTopic = QStringLiteral("1.4 TE BETALEN"),
    };
}

} // namespace

TForm10::TForm10(TDataModule1& data, AppState& state, QWidget* parent)
    : OpenItemScreen(data, state, payables(), parent) {
    setHelpTopic(help::topic::payablesEntry);
}

/*
 * Configures the shared open-item screen for receivables. The open items come from ontvangentabel
 * and the counter-account is chart::kReceivables. Bookings run from that account and are settled
 * with SettleReceivable.
 */
#include "ui/entry/Teontvangen.h"

#include "core/data/databases.h"
#include "core/help/helptopics.h"
#include "core/ledger/chart.h"

namespace {

// This is the payables setup with the direction reversed: FromOpenItemAccount instead of
// ToOpenItemAccount.
OpenItemScreenConfig receivables() {
    return {
        .caption = QStringLiteral("Verwerken van nog te ontvangen"),
        .openItems = &TDataModule1::ontvangentabel,
        .openItemAccount = chart::kReceivables,
        .direction = OpenItemScreenConfig::Direction::FromOpenItemAccount,
        .settle = declar::OpenItemAction::SettleReceivable,
        .pickAccountStep = QStringLiteral("5. Klik op de rekening waar het op is binnengekomen"),
        .lastItemText = QStringLiteral("Nog te ontvangen"),
        .lastItemQuestion =
            QStringLiteral("U boekt te ontvangen t.o.v. te ontvangen, is dit correct?"),
        .helpTopic = QStringLiteral("1.2 TE ONTVANGEN"),
    };
}

} // namespace

TForm11::TForm11(TDataModule1& data, AppState& state, QWidget* parent)
    : OpenItemScreen(data, state, receivables(), parent) {
    setHelpTopic(help::topic::receivablesEntry);
}

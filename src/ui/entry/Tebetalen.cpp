#include "ui/entry/Tebetalen.h"

#include "core/data/databases.h"

namespace {

OpenItemScreenConfig payables() {
    using Function = TForm1::Function;
    return {
        .caption = QStringLiteral("Verwerken van nog te betalen rekeningen"),
        .openItems = &TDataModule1::betalentabel,
        .openItemAccount = 201,
        .direction = OpenItemScreenConfig::Direction::ToOpenItemAccount,
        .settle = declar::OpenItemAction::SettlePayable,
        .pickAccountStep = QStringLiteral("5. Klik op de rekening waar het vanaf is gegaan"),
        .lastItemText = QStringLiteral("Nog te betalen"),
        .lastItemQuestion = QStringLiteral("U boekt te betalen t.o.v. te betalen, is dit correct?"),
        .helpTopic = QStringLiteral("1.4 TE BETALEN"),
        .shortcuts = {{QStringLiteral("Uitgaven"), Function::Uitgaven},
                      {QStringLiteral("Inkomsten"), Function::Inkomsten},
                      {QStringLiteral("Te ontvangen"), Function::VerwerkenTeOntvangen},
                      {QStringLiteral("Kruisposten"), Function::Kruisposten}},
    };
}

} // namespace

TForm10::TForm10(TDataModule1& data, AppState& state, QWidget* parent)
    : OpenItemScreen(data, state, payables(), parent) {
}

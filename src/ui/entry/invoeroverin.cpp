/*
 * Fills an IncomeExpenseSetup for income and hands it to IncomeExpenseScreen. The list shows the
 * income groups, the flow runs from the income account to the financial account, and "Nog te
 * ontvangen" is the open-item choice that records a receivable. TForm8 itself sets only a help
 * topic and its object name.
 */
#include "ui/entry/invoeroverin.h"

#include "core/help/helptopics.h"
#include "core/ledger/chart.h"
namespace {

IncomeExpenseSetup incomeSetup() {
    IncomeExpenseSetup setup;
    setup.caption = QStringLiteral("Verwerken inkomsten");
    setup.instructions = {QStringLiteral("1. Kies de juiste datum"),
                          QStringLiteral("2. Vul de omschrijving in"),
                          QStringLiteral("3. Vul het bedrag in"),
                          QStringLiteral("4. Klik op wat voor inkomst het is"),
                          QStringLiteral("5. Klik op de juiste financiele rekening"),
                          QStringLiteral("6. Klik op doorboeken")};
    setup.listHeading = QStringLiteral("Inkomsten rekeningen");
    setup.listGroups = chart::kIncomeGroups;
    // Income is held as credit (negative) balances; shown turned, it reads as a positive figure.
    setup.negateListBalances = true;
    // The income account gives and the chosen financial account receives.
    setup.flow = IncomeExpenseSetup::Flow::FromListAccount;
    setup.openItemAccount = chart::kReceivables;
    setup.openItemCaption = QStringLiteral("Nog te ontvangen");
    // Applied only when "Nog te ontvangen" is the financial account chosen; other financial
    // choices book with no open item.
    setup.openItemAction = declar::OpenItemAction::AppendReceivable;
    // After each booking the bank, cash and income group totals are recomputed.
    setup.recomputedGroups = chart::totalsOf({chart::kBanks, chart::kCash}, chart::kIncomeGroups);
    setup.helpTopic = QStringLiteral("1.1 INKOMSTEN");
    return setup;
}

} // namespace

TForm8::TForm8(TDataModule1& data, AppState& state, QWidget* parent)
    : IncomeExpenseScreen(data, state, incomeSetup(), parent) {
    setHelpTopic(help::topic::income);
    setObjectName(QStringLiteral("TForm8"));
}

/*
 * Builds the settings for the expense screen and passes them to IncomeExpenseScreen, which lays
 * out the screen and books the entries. TForm15 itself only adds its help topic and its object
 * name.
 */
#include "ui/entry/invoeruitgaven.h"

#include "core/help/helptopics.h"
#include "core/ledger/chart.h"
namespace {

// Money flows to the account picked in the list of expense accounts. When "Nog te betalen" is the
// source, the setup asks declar to append a payable item.
IncomeExpenseSetup expenseSetup() {
    IncomeExpenseSetup setup;
    setup.caption = QStringLiteral("Verwerken uitgaven");
    setup.instructions = {QStringLiteral("1. Kies de juiste datum"),
                          QStringLiteral("2. Vul de omschrijving in"),
                          QStringLiteral("3. Vul het bedrag in"),
                          QStringLiteral("4. Klik op wat voor uitgave het is"),
                          QStringLiteral("5. Klik op de juiste financiele rekening"),
                          QStringLiteral("6. Klik op doorboeken")};
    setup.listHeading = QStringLiteral("Uitgave rekeningen");
    setup.listGroups = chart::kExpenseGroups;
    // Expense balances are shown with their stored sign, not negated.
    setup.negateListBalances = false;
    setup.flow = IncomeExpenseSetup::Flow::ToListAccount;
    setup.openItemAccount = chart::kPayables;
    setup.openItemCaption = QStringLiteral("Nog te betalen");
    setup.openItemAction = declar::OpenItemAction::AppendPayable;
    // The groups named for recomputation are what chart::totalsOf returns for banks and cash
    // against the expense groups, with the depreciation group appended after them.
    setup.recomputedGroups = chart::totalsOf({chart::kBanks, chart::kCash}, chart::kExpenseGroups);
    setup.recomputedGroups.push_back(chart::kDepreciation);
    setup.helpTopic = QStringLiteral("1.3 UITGAVEN");
    return setup;
}

} // namespace

TForm15::TForm15(TDataModule1& data, AppState& state, QWidget* parent)
    : IncomeExpenseScreen(data, state, expenseSetup(), parent) {
    setHelpTopic(help::topic::expenses);
    setObjectName(QStringLiteral("TForm15"));
}

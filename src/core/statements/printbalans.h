#pragma once

#include "core/report/reportitems.h"

#include <optional>
#include <vector>

class TDataModule1;
struct AppState;

namespace report {
struct ReportSettings;
}

// One line slot of a column of the profit-and-loss statement.
struct ProfitLossSlot {
    QString name;
    std::optional<double> detail;     // a member account, in the inner amount column
    std::optional<double> groupTotal; // a total account, in the outer column under a sum rule
};

struct ProfitLossResultLine {
    QString name;
    double amount = 0.0;
};

struct ProfitLossColumn {
    std::vector<ProfitLossSlot> lines;
    std::optional<ProfitLossResultLine> depositDifferences; // first result line: account 901
    std::optional<ProfitLossResultLine> result;             // second result line
    double total = 0.0; // the group totals and account 901, before the result
};

// What the statement shows; everything else of the form stays blank.
struct ProfitLossForm {
    ProfitLossColumn income;
    ProfitLossColumn expense;
    double grandTotal = 0.0; // both "TOTAAL" fields
};

// The profit-and-loss statement "WINST & VERLIES", filled from the current account balances.
class TQuickReport05 {
public:
    static constexpr int kIncomeSlots = 40;
    static constexpr int kExpenseSlots = 50;

    TQuickReport05(TDataModule1& data, const AppState& state);

    // Fills the whole form afresh from the balances.
    void toonsaldo();
    // Places one account on the next free line of the income or the expense column.
    void vulinveldinkomst(int account, bool isTotal);
    void vulinvelduitgave(int account, bool isTotal);

    const ProfitLossForm& form() const { return form_; }
    // The last fill laid out with the settings in force now.
    std::vector<report::Page> pages() const;

private:
    void place(ProfitLossColumn& column, int account, bool isTotal, double sign);
    void placeDepositDifferences();
    void placeResult();

    TDataModule1& data_;
    const AppState& state_;
    ProfitLossForm form_;
};

std::vector<report::Page> layOutProfitAndLoss(const ProfitLossForm& form,
                                              const report::ReportSettings& settings);

#pragma once

#include "core/report/reportitems.h"

#include <optional>
#include <vector>

class TDataModule1;
struct AppState;

namespace report {
struct ReportSettings;
}

// One place of the balance sheet's list. A hidden account leaves its place blank: no name and
// no amount.
struct BalanceLine {
    QString name;
    std::optional<double> debit;
    std::optional<double> credit;
};

struct BalanceSection {
    QString heading;
    std::vector<BalanceLine> lines; // one per account of the section, in number order
};

struct BalanceSummaryLine {
    QString text;
    double amount = 0.0;
};

// What the balance sheet shows.
struct BalanceSheetForm {
    BalanceLine equity; // place 1: the old equity
    std::vector<BalanceSection> sections;
    BalanceLine result;
    double debitTotal = 0.0;
    double creditTotal = 0.0;
    double grandTotal = 0.0;                 // both "TOTALEN" fields
    std::vector<BalanceSummaryLine> summary; // the six lines under the list
};

// The balance sheet "BALANS", filled from the current account balances.
class TQuickReport12 {
public:
    TQuickReport12(TDataModule1& data, const AppState& state);

    // Fills the whole form afresh from the balances.
    void Toonsaldo();

    const BalanceSheetForm& form() const { return form_; }
    // The last fill laid out with the settings in force now.
    std::vector<report::Page> pages() const;

private:
    BalanceLine accountLine(int account);

    TDataModule1& data_;
    const AppState& state_;
    BalanceSheetForm form_;
};

std::vector<report::Page> layOutBalanceSheet(const BalanceSheetForm& form,
                                             const report::ReportSettings& settings);

#pragma once

#include "core/report/reportitems.h"

#include <vector>

class DbfTable;
class TDataModule1;
struct AppState;

namespace report {
struct ReportSettings;
}

struct AccountListRow {
    int number = 0;
    QString name;
    double saldo = 0.0;
};

// Every account of the table in number order, a group's total account with the sum of its
// members. The table's cursor is left where it was.
std::vector<AccountListRow> readAccountList(DbfTable& accounts);

// The account list print "Rekeningoverzicht van …": every account, also those at zero.
class TQuickReport02 {
public:
    TQuickReport02(TDataModule1& data, const AppState& state);

    // Reads the accounts as they are now and lays out the list.
    std::vector<report::Page> pages() const;

private:
    TDataModule1& data_;
    const AppState& state_;
};

std::vector<report::Page> layOutAccountList(const std::vector<AccountListRow>& rows,
                                            const report::ReportSettings& settings);

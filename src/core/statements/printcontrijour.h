#pragma once

#include "core/report/amountlist.h"

class DbfTable;
class TDataModule1;
struct AppState;

// The journal rows the table shows (its filter applied), in stored order, as lines of the
// journal print: booking number, date, description, the names of both accounts, amount. The
// table's cursor does not move.
std::vector<report::ListRow> journalLines(const DbfTable& journal, const DbfTable& accounts);

// "Overzicht journaal van …": the journal rows that pass the overview's filter, with the total
// of their amounts.
class TQuickReport04 {
public:
    TQuickReport04(TDataModule1& data, const AppState& state);

    // Reads the rows as they are now and lays out the print; the total starts at 0 each time.
    std::vector<report::Page> pages() const;

private:
    TDataModule1& data_;
    const AppState& state_;
};

std::vector<report::Page> layOutJournal(std::vector<report::ListRow> rows,
                                        const report::ReportSettings& settings);

#pragma once

#include "core/report/amountlist.h"

class DbfTable;
class TDataModule1;
struct AppState;

// The open items the table shows (its filter applied), in stored order: date, description and
// the amount still open. The table's cursor does not move.
std::vector<report::ListRow> openItemLines(const DbfTable& items);

// The print of the open items still to be received or paid, with their total; configured by
// TQuickReport06 and TQuickReport07.
class OpenItemList {
public:
    // Reads the rows as they are now and lays out the print; the total starts at 0 each time.
    std::vector<report::Page> pages() const;

protected:
    OpenItemList(DbfTable& items, QString titleWords, const AppState& state);

private:
    DbfTable& items_;
    QString titleWords_;
    const AppState& state_;
};

// "Overzicht nog te ontvangen posten van : …"
class TQuickReport06 : public OpenItemList {
public:
    TQuickReport06(TDataModule1& data, const AppState& state);
};

// "Overzicht nog te betalen posten van : …"
class TQuickReport07 : public OpenItemList {
public:
    TQuickReport07(TDataModule1& data, const AppState& state);
};

std::vector<report::Page> layOutOpenItems(std::vector<report::ListRow> rows,
                                          const QString& titleWords,
                                          const report::ReportSettings& settings);

#pragma once

#include <QString>
#include <optional>

class DbfTable;

// What the screens show of the books, read without moving a table's cursor, so that reading
// never disturbs a row being edited or the row a grid stands on.
namespace ledgerquery {

struct AccountFigures {
    QString name;
    double balance = 0.0;
};

// The name and balance of an account; nothing when the accounts table does not hold it.
std::optional<AccountFigures> account(const DbfTable& accounts, int number);
// JrNr of the journal's last row, 0 for an empty journal.
int lastJournalNumber(const DbfTable& journal);

} // namespace ledgerquery

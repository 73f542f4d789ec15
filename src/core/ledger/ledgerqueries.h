#pragma once

#include <QString>
#include <optional>
#include <vector>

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
// The sum of the balances of the accounts the table holds, numbers of 0 or less skipped: what a
// group's total account stands for.
double sumOfBalances(const DbfTable& accounts, const std::vector<int>& numbers);
// The balance of the account on the table's current row. A group's total account reads as the
// sum of its members, so that it is right whether or not its stored total is up to date.
double currentBalance(const DbfTable& accounts);
// JrNr of the journal's last row, 0 for an empty journal.
int lastJournalNumber(const DbfTable& journal);

} // namespace ledgerquery

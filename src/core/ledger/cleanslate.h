#pragma once

class DbfTable;
class TDataModule1;

// Starting the books afresh: the journal and both open-item tables are emptied and every
// balance set to zero, in one durable step. Account names, the always-show flags, the members,
// the budget and the mail log stay. Throws DataError, changing nothing, when a table is in use
// or a write fails.
namespace cleanslate {

void wipe(TDataModule1& data);

// Sets the balance of every row of the accounts table to zero, totals and equity included.
void zeroBalances(DbfTable& accounts);

} // namespace cleanslate

/*
 * Wipes the ledger on staged copies: the journal and both open-item tables are emptied and every
 * balance is zeroed. TableSwap then moves the copies over the originals in one step.
 */
#include "core/ledger/cleanslate.h"

#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/data/tableswap.h"

namespace cleanslate {

void zeroBalances(DbfTable& accounts) {
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        accounts.edit();
        accounts.setFloat(field::kSaldo, 0.0);
        accounts.post();
    }
    accounts.first();
}

void wipe(TDataModule1& data) {
    TableSwap swap(
        data, {&data.journaaltabel, &data.rekeningtabel, &data.betalentabel, &data.ontvangentabel});
    swap.empty(data.journaaltabel);
    swap.empty(data.betalentabel);
    swap.empty(data.ontvangentabel);
    DbfTable& accounts = swap.staged(data.rekeningtabel);
    // The zeroed balances are committed to the staged copy before swap.commit() syncs and moves
    // the copies.
    AtomicWrite write({&accounts});
    zeroBalances(accounts);
    write.commit();
    swap.commit();
}

} // namespace cleanslate

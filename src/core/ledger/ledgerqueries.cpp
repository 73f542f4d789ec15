/*
 * Read-only lookups on the accounts and journal tables through keyed and stored-record views; only
 * currentBalance reads the table's current row.
 */
#include "core/ledger/ledgerqueries.h"

#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"

namespace ledgerquery {

std::optional<AccountFigures> account(const DbfTable& accounts, int number) {
    const std::optional<RecordView> row = accounts.keyView(number);
    if (!row) {
        return std::nullopt;
    }
    return AccountFigures{row->asString(field::kNaam), row->asFloat(field::kSaldo)};
}

double sumOfBalances(const DbfTable& accounts, const std::vector<int>& numbers) {
    double sum = 0.0;
    for (int number : numbers) {
        // Numbers of 0 or less skip the lookup and numbers the table lacks add nothing, so an
        // empty list sums to 0.
        if (const std::optional<RecordView> row =
                number > 0 ? accounts.keyView(number) : std::nullopt) {
            sum += row->asFloat(field::kSaldo);
        }
    }
    return sum;
}

double currentBalance(const DbfTable& accounts) {
    const int number = accounts.asInteger(field::kNummer);
    // A total account is summed from its members' stored balances, not read from its own field;
    // members of 1200.50 and -200.50 give 1000.00.
    return chart::isTotalAccount(number) ? sumOfBalances(accounts, chart::group(number).members)
                                         : accounts.asFloat(field::kSaldo);
}

int lastJournalNumber(const DbfTable& journal) {
    // Taken from the last stored record, so it equals the highest JrNr only while rows are stored
    // in numbering order.
    const std::optional<RecordView> last = journal.lastStoredRecord();
    return last ? last->asInteger(field::kJrNr) : 0;
}

} // namespace ledgerquery

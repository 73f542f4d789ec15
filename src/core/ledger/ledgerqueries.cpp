#include "core/ledger/ledgerqueries.h"

#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"

namespace ledgerquery {

std::optional<AccountFigures> account(const DbfTable& accounts, int number) {
    const std::optional<RecordView> row = accounts.keyView(number);
    if (!row) {
        return std::nullopt;
    }
    return AccountFigures{row->asString(field::kNaam), row->asFloat(field::kSaldo)};
}

int lastJournalNumber(const DbfTable& journal) {
    const int rows = journal.recordCount();
    return rows == 0 ? 0 : journal.rowView(rows).asInteger(field::kJrNr);
}

} // namespace ledgerquery

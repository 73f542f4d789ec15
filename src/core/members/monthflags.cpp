/*
 * Reads and writes the 36 payment marks of the member a table stands on. MonthFlags year index 0
 * to 2 maps onto the previous, current and next year's field lists from the schema.
 */
#include "core/members/monthflags.h"

#include "core/data/atomicwrite.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/tableschemas.h"

namespace {

// The field names of the three years, previous year first.
const std::array<const std::vector<QString>*, MonthFlags::kYears>& yearFields() {
    static const std::array<const std::vector<QString>*, MonthFlags::kYears> fields = {
        &schemas::previousYearMonths(), &schemas::currentYearMonths(), &schemas::nextYearMonths()};
    return fields;
}

} // namespace

MonthFlags monthFlags(const DbfTable& members) {
    MonthFlags flags;
    // No open table or no current record (recNo 0) gives the all-false default without reading any
    // field.
    if (!members.active() || members.recNo() == 0) {
        return flags;
    }
    for (int year = 0; year < MonthFlags::kYears; ++year) {
        for (int month = 0; month < MonthFlags::kMonths; ++month) {
            flags.at(year, month) = members.asBoolean((*yearFields()[size_t(year)])[size_t(month)]);
        }
    }
    return flags;
}

void storeMonthFlags(DbfTable& members, const MonthFlags& flags) {
    // Checked before AtomicWrite and edit, so nothing is touched when no member is current.
    if (!members.active() || members.recNo() == 0) {
        throw DataError(QStringLiteral("Er is geen lid gekozen; er is niets vastgelegd."));
    }
    AtomicWrite write({&members});
    members.edit();
    for (int year = 0; year < MonthFlags::kYears; ++year) {
        for (int month = 0; month < MonthFlags::kMonths; ++month) {
            members.setBoolean((*yearFields()[size_t(year)])[size_t(month)], flags.at(year, month));
        }
    }
    members.post();
    write.commit();
}

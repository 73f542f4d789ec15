#pragma once

#include <array>
#include <cstddef>

class DbfTable;

// The contribution marks of one member: for the previous, the current and the next year, one
// flag per month that says the month is paid. Index 12 * year + month, year 0 the previous one,
// month 0 January.
struct MonthFlags {
    static constexpr int kYears = 3;
    static constexpr int kMonths = 12;

    std::array<bool, kYears * kMonths> paid{};

    bool& at(int year, int month) { return paid[std::size_t(year * kMonths + month)]; }
    bool at(int year, int month) const { return paid[std::size_t(year * kMonths + month)]; }
};

// The marks of the member the table stands on; all false without a current member.
MonthFlags monthFlags(const DbfTable& members);

// Stores the marks into the member the table stands on, as one durable write. Throws DataError,
// changing nothing, when there is no current member: marks never make a new one.
void storeMonthFlags(DbfTable& members, const MonthFlags& flags);

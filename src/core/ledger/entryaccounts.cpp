/*
 * Flattens an account choice into one list: the members of each given group, in the order the
 * groups are given, then the single accounts appended unchanged.
 */
#include "core/ledger/entryaccounts.h"

#include "core/ledger/chart.h"

std::vector<int> accountsOf(std::initializer_list<int> groupTotals,
                            std::initializer_list<int> singleAccounts) {
    std::vector<int> accounts;
    for (int total : groupTotals) {
        const std::vector<int>& members = chart::group(total).members;
        accounts.insert(accounts.end(), members.begin(), members.end());
    }
    accounts.insert(accounts.end(), singleAccounts.begin(), singleAccounts.end());
    return accounts;
}

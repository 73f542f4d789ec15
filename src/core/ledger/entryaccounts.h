#pragma once

#include <initializer_list>
#include <vector>

// The members of the groups with these total accounts, in order, followed by the single
// accounts: the items of an account choice.
std::vector<int> accountsOf(std::initializer_list<int> groupTotals,
                            std::initializer_list<int> singleAccounts = {});

#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

// The fixed chart of accounts: numbers, groups and the default names of a fresh administration.
namespace chart {

constexpr int kEquity = 70;
// Total accounts of the groups the booking screens offer.
constexpr int kBanks = 100;
constexpr int kCash = 110;
constexpr int kInventory = 130;
constexpr int kDepreciation = 490;
// The expense and income groups, in the order of the statements.
inline const std::vector<int> kExpenseGroups = {400, 410, 420, 430, 440, 450, 460};
inline const std::vector<int> kIncomeGroups = {700, 710, 720, 730, 740, 750, 760};

constexpr int kPayables = 201;
constexpr int kReceivables = 211;
constexpr int kDepositDifferences = 901;

struct Account {
    int number;
    bool isTotal;
    QString defaultName;
    bool alwaysShow;
};

// A total account and its members, consecutive rows in number order.
struct AccountGroup {
    int total;
    std::vector<int> members;
};

// The 116 accounts in ascending number order.
const std::vector<Account>& accounts();
// The 18 groups in ascending order of their total account.
const std::vector<AccountGroup>& groups();
const AccountGroup& group(int total);
// The total accounts of the 18 groups, ascending.
const std::vector<int>& groupTotals();
// The 98 detail accounts in the order of the ledger balance check.
const std::vector<int>& detailAccounts();

// The members of the groups with these total accounts, in order, followed by the single
// accounts: the items of an account choice.
std::vector<int> accountsOf(std::initializer_list<int> groupTotals,
                            std::initializer_list<int> singleAccounts = {});
// The totals given followed by the totals of `groups`: the group totals a booking recomputes.
std::vector<int> totalsOf(std::initializer_list<int> totals, const std::vector<int>& groups = {});

bool isDetailAccount(int number);
bool isTotalAccount(int number);

} // namespace chart

#pragma once

#include <QString>
#include <vector>

// The fixed chart of accounts: numbers, groups and the default names of a fresh administration.
namespace chart {

constexpr int kEquity = 70;
constexpr int kPayables = 201;
constexpr int kReceivables = 211;
constexpr int kDepositDifferences = 901;
// Read by the budget as its depreciation line; not part of the chart, so it may be missing.
constexpr int kBudgetDepreciation = 470;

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
// The 98 detail accounts in the order of the ledger balance check.
const std::vector<int>& detailAccounts();

bool isDetailAccount(int number);
bool isTotalAccount(int number);

} // namespace chart

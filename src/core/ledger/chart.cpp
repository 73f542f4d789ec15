/*
 * Builds the fixed chart of accounts from one table of group definitions. Each group has a total
 * account, and its members are numbered one after another behind it. The account list, the group
 * list and the detail-account list are all derived from that table. Each list is built once, on
 * first use, in a function-local static, so the references handed out stay valid. group() looks a
 * group up by its total and throws for any other number, so the builders and accountsOf must be
 * given only the totals defined here.
 */
#include "core/ledger/chart.h"

#include <algorithm>
#include <stdexcept>

namespace chart {

namespace {

// One group as written in the table below: its total account, the total's name, and member names
// whose position decides each member's number.
struct GroupDefinition {
    int total;
    QString totalName;
    std::vector<QString> memberNames;
};

// Default names of a fresh administration, group by group.
const std::vector<GroupDefinition>& groupDefinitions() {
    // A member's number is its total plus one plus its position. So Inventaris 1 to 9 become 131
    // to 139, and Afschrijving inventaris 1 to 9 become 491 to 499. The gap between totals limits
    // a group's size: ten members under 100 would give 110, the cash total.
    static const std::vector<GroupDefinition> definitions = {
        {100, "Banken", {"Bank 1", "Bank 2", "Bank 3", "Bank 4", "Bank 5"}},
        {110, "Kassen", {"kas 1", "Kas 2", "Kas 3", "Kas 4", "Kas 5"}},
        {130,
         "Inventaris",
         {"Inventaris 1", "Inventaris 2", "Inventaris 3", "Inventaris 4", "Inventaris 5",
          "Inventaris 6", "Inventaris 7", "Inventaris 8", "Inventaris 9"}},
        {400,
         "Huisvesting",
         {"Huur zaal", "Energie", "Schoonmaak", "Onderhoud gebouw", "Opstalverzekering"}},
        {410,
         "Organisatie",
         {"Bestuurskosten", "Vergaderkosten", "Ledenadministratie", "Afdracht bond",
          "Verzekeringen"}},
        {420,
         "Activiteiten",
         {"Activiteiten", "Toernooien", "Uitstapjes", "Prijzen en bekers", "Jeugdactiviteiten"}},
        {430, "Communicatie", {"Drukwerk", "Porto", "Clubblad", "Website", "Telefoon en internet"}},
        {440,
         "Materialen",
         {"Materiaal", "Kleding", "Kantoorartikelen", "Inkoop kantine", "Klein inventaris"}},
        {450,
         "Vrijwilligers en trainers",
         {"Trainers", "Vrijwilligersvergoeding", "Reiskosten", "Opleidingen", "Attenties"}},
        {460, "Financiële lasten", {"Bankkosten", "Rentelasten", "Diverse kosten"}},
        {490,
         "Afschrijvingen",
         {"Afschrijving inventaris 1", "Afschrijving inventaris 2", "Afschrijving inventaris 3",
          "Afschrijving inventaris 4", "Afschrijving inventaris 5", "Afschrijving inventaris 6",
          "Afschrijving inventaris 7", "Afschrijving inventaris 8", "Afschrijving inventaris 9"}},
        {700,
         "Contributies en donaties",
         {"Contributies", "Donaties", "Entreegelden", "Inschrijfgelden", "Sponsoring"}},
        {710,
         "Opbrengst activiteiten",
         {"Activiteiten", "Toernooien", "Loterij", "Verkoop", "Advertenties"}},
        {720,
         "Kantine en verhuur",
         {"Omzet kantine", "Bar", "Verhuur zaal", "Verhuur materiaal", "Recettes"}},
        {730,
         "Subsidies en giften",
         {"Subsidie gemeente", "Subsidie provincie", "Fondsen", "Giften", "Legaten"}},
        {740,
         "Financiële baten",
         {"Rente", "Dividend", "Koersresultaat", "Restituties", "Teruggave belasting"}},
        {750, "Acties", {"Acties", "Collectes", "Vergoedingen", "Oud papier", "Incidentele baten"}},
        {760, "Overige baten", {"Buitengewone baten", "Boekwinst", "Diverse baten"}},
    };
    return definitions;
}

std::vector<Account> makeAccounts() {
    // These four single accounts belong to no group. Of them, only equity, payables and
    // receivables are always shown.
    std::vector<Account> accounts = {{kEquity, false, "Eigen vermogen", true},
                                     {kPayables, false, "Nog te betalen", true},
                                     {kReceivables, false, "Nog te ontvangen", true},
                                     {kDepositDifferences, false, "stortingverschillen", false}};
    for (const GroupDefinition& definition : groupDefinitions()) {
        // The total row is marked isTotal and is not always shown.
        accounts.push_back({definition.total, true, definition.totalName, false});
        for (size_t i = 0; i < definition.memberNames.size(); ++i) {
            const int number = definition.total + 1 + static_cast<int>(i);
            // The first bank and the first cash box are always shown on the statements.
            const bool alwaysShow = number == kBanks + 1 || number == kCash + 1;
            accounts.push_back({number, false, definition.memberNames[i], alwaysShow});
        }
    }
    // The singles were put first, so sorting moves 201 and 211 between 139 and 400, and 901 to the
    // end. The result is ascending, with equity 70 first.
    std::sort(accounts.begin(), accounts.end(),
              [](const Account& a, const Account& b) { return a.number < b.number; });
    return accounts;
}

std::vector<AccountGroup> makeGroups() {
    std::vector<AccountGroup> groups;
    for (const GroupDefinition& definition : groupDefinitions()) {
        // Members are in number order, just as makeAccounts numbers them; for example, 100 gets
        // 101 to 105.
        AccountGroup group{definition.total, {}};
        for (size_t i = 0; i < definition.memberNames.size(); ++i) {
            group.members.push_back(definition.total + 1 + static_cast<int>(i));
        }
        groups.push_back(group);
    }
    return groups;
}

std::vector<int> makeDetailAccounts() {
    // Equity, the balance groups, payables and receivables, expenses, depreciation, income,
    // deposit differences: the order the balance check adds them in.
    std::vector<int> numbers = {kEquity};
    // group() throws for an unknown total, so only totals from the definitions may be passed here.
    auto addGroup = [&](int total) {
        const AccountGroup& members = group(total);
        numbers.insert(numbers.end(), members.members.begin(), members.members.end());
    };
    for (int total : {kBanks, kCash, kInventory}) {
        addGroup(total);
    }
    numbers.push_back(kPayables);
    numbers.push_back(kReceivables);
    for (int total : kExpenseGroups) {
        addGroup(total);
    }
    addGroup(kDepreciation);
    for (int total : kIncomeGroups) {
        addGroup(total);
    }
    numbers.push_back(kDepositDifferences);
    return numbers;
}

} // namespace

const std::vector<Account>& accounts() {
    // Built on the first call, so it does not depend on the order in which statics of different
    // files are initialised.
    static const std::vector<Account> all = makeAccounts();
    return all;
}

const std::vector<AccountGroup>& groups() {
    static const std::vector<AccountGroup> all = makeGroups();
    return all;
}

const AccountGroup& group(int total) {
    for (const AccountGroup& candidate : groups()) {
        if (candidate.total == total) {
            return candidate;
        }
    }
    // Reached for any number that is not one of the 18 group totals, including members and single
    // accounts.
    throw std::out_of_range("no account group with this total account");
}

const std::vector<int>& groupTotals() {
    // Taken from groups(), so the totals come in the same ascending order.
    static const std::vector<int> totals = [] {
        std::vector<int> numbers;
        for (const AccountGroup& each : groups()) {
            numbers.push_back(each.total);
        }
        return numbers;
    }();
    return totals;
}

const std::vector<int>& detailAccounts() {
    static const std::vector<int> numbers = makeDetailAccounts();
    return numbers;
}

// Example: accountsOf({kBanks, kCash}, {kPayables}) gives 101–105, then 111–115, then 201.
std::vector<int> accountsOf(std::initializer_list<int> groupTotals,
                            std::initializer_list<int> singleAccounts) {
    std::vector<int> accounts;
    for (int total : groupTotals) {
        const std::vector<int>& members = group(total).members;
        accounts.insert(accounts.end(), members.begin(), members.end());
    }
    accounts.insert(accounts.end(), singleAccounts.begin(), singleAccounts.end());
    return accounts;
}

// Example: totalsOf({kBanks}, kExpenseGroups) gives 100, then 400, 410 … 460. Duplicates are not
// removed.
std::vector<int> totalsOf(std::initializer_list<int> totals, const std::vector<int>& groups) {
    std::vector<int> all(totals);
    all.insert(all.end(), groups.begin(), groups.end());
    return all;
}

bool isDetailAccount(int number) {
    // A linear search through the detail list. Totals and unknown numbers give false.
    const std::vector<int>& numbers = detailAccounts();
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

bool isTotalAccount(int number) {
    // True only for the 18 group totals; the four single accounts give false.
    return std::any_of(groups().begin(), groups().end(),
                       [number](const AccountGroup& g) { return g.total == number; });
}

} // namespace chart

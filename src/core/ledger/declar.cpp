/*
 * Books entries on the open administration. Each booking moves an amount from one account's
 * balance to another's and appends a numbered journal row; it may also add or settle a payable or
 * receivable and recompute group totals. The checks that can refuse a booking run before the first
 * change. The table changes are grouped in AtomicWrite scopes whose commit is reached only after
 * every step succeeds. Each booking subtracts and adds the same amount, so the detail balances
 * keep the same sum, which checkLedger compares with zero.
 */
#include "core/ledger/declar.h"

#include "core/data/atomicwrite.h"
#include "core/data/cp1252.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/ledger/ledgerqueries.h"
#include "core/settings/numberformat.h"

#include <algorithm>
#include <cmath>

namespace declar {

namespace {

// Refuses, before anything changes, what the tables must never hold.
void requireBookable(const QString& description, double amount) {
    // A non-empty reason from refusal becomes a DataError with the note that nothing was booked.
    const QString why = refusal(description, amount, NumberFormat());
    if (!why.isEmpty()) {
        throw DataError(why + QStringLiteral(" Er is niets geboekt."));
    }
}

// The number after the highest JrNr. Rows are appended in number order, so the highest is that
// of the last row; a row marked deleted counts while the file holds it, so its number is not
// given out again either.
int nextJournalNumber(const DbfTable& journal) {
    const int last = ledgerquery::lastJournalNumber(journal);
    // Takes the larger of the last number and the physical row count, plus one. Example: last row
    // numbered 40 in a file of 42 physical rows gives 43.
    return std::max(last, static_cast<int>(journal.physicalCount())) + 1;
}

void requireAccount(DbfTable& accounts, int number) {
    // findKey also leaves the table on the found row, which addToBalance then reads and edits.
    if (!accounts.findKey(number)) {
        throw DataError(QStringLiteral("Rekening %1 staat niet in de rekeningentabel; er is niets "
                                       "geboekt.")
                            .arg(number));
    }
}

void addToBalance(DbfTable& accounts, int number, double amount) {
    requireAccount(accounts, number);
    // The balance is read and written on the row that requireAccount found; a negative amount
    // lowers it.
    const double balance = accounts.asFloat(field::kSaldo) + amount;
    accounts.edit();
    accounts.setFloat(field::kSaldo, balance);
    accounts.post();
}

void appendOpenItem(DbfTable& items, const QString& description, QDate date, double amount) {
    // The check runs before append(), so a refusal leaves no half-filled row.
    requireBookable(description, amount);
    items.append();
    items.setDate(field::kDatum, date);
    items.setString(field::kOmschrijving, description);
    items.setFloat(field::kBedrag, amount);
    items.post();
}

void settleOpenItem(DbfTable& items, double amount) {
    requireBookable(QString(), amount);
    // The row settled is the table's current one, the item that was chosen. An empty table has
    // none, so it is refused.
    if (items.isEmpty()) {
        throw DataError(QStringLiteral("Er is geen openstaande post gekozen."));
    }
    const double open = items.asFloat(field::kBedrag);
    // Paying the whole open amount removes the item; otherwise the rest stays open. With 100.00
    // open, paying 40.00 leaves 60.00, and paying 100.00 deletes the row.
    if (amountsEqual(amount, open)) {
        items.deleteRecord();
        return;
    }
    items.edit();
    items.setFloat(field::kBedrag, open - amount);
    items.post();
}

} // namespace

bool amountsEqual(double a, double b) {
    // Compared at the four decimals amounts are stored with, so that a difference of exactly
    // one cent never slips under the limit through binary rounding.
    return std::llround(std::fabs(a - b) * 10000.0) < 100;
}

std::vector<DbfTable*> ledgerTables(TDataModule1& data) {
    // The four tables that a booking with an open item may change.
    return {&data.rekeningtabel, &data.journaaltabel, &data.ontvangentabel, &data.betalentabel};
}

QString refusal(const QString& description, double amount, const NumberFormat& format) {
    if (const QString refused = cp1252::firstRefusedInLine(description); !refused.isEmpty()) {
        return QStringLiteral("Het teken %1 in de omschrijving kan niet worden opgeslagen.")
            .arg(cp1252::characterName(refused));
    }
    // Characters are checked before the amount, so a description problem is reported first. An
    // empty result means bookable.
    return isBookableAmount(amount) ? QString() : format.amountLimitMessage();
}

void changeJournalDescription(TDataModule1& data, uint32_t record, const QString& description) {
    DbfTable& journal = data.journaaltabel;
    if (const QString refused = cp1252::firstRefusedInLine(description); !refused.isEmpty()) {
        throw DataError(QStringLiteral("Het teken %1 in de omschrijving kan niet worden "
                                       "opgeslagen. Er is niets gewijzigd.")
                            .arg(cp1252::characterName(refused)));
    }
    const int fieldNo = journal.fieldIndex(field::kOmschrijving);
    // A missing field gives a width of 0, which refuses any non-empty description.
    const int width = fieldNo < 0 ? 0 : journal.fields()[size_t(fieldNo)].def.length;
    if (description.size() > width) {
        throw DataError(QStringLiteral("De omschrijving is %1 tekens lang; er passen er %2 in. "
                                       "Er is niets gewijzigd.")
                            .arg(description.size())
                            .arg(width));
    }
    // The current row is remembered and returned to after the write. A record that cannot be
    // reached throws before any change.
    const std::optional<uint32_t> current = journal.storedRecord();
    if (!journal.moveToStoredRecord(record)) {
        throw DataError(QStringLiteral("Deze journaalregel is niet meer te vinden. Er is niets "
                                       "gewijzigd."));
    }
    AtomicWrite write({&journal});
    journal.edit();
    journal.setString(field::kOmschrijving, description);
    journal.post();
    write.commit();
    if (current) {
        journal.moveToStoredRecord(*current);
    }
}

int book(TDataModule1& data, int fromAccount, int toAccount, const QString& description, QDate date,
         double amount) {
    DbfTable& accounts = data.rekeningtabel;
    DbfTable& journal = data.journaaltabel;
    // All three checks run before the AtomicWrite begins, so a refusal changes nothing.
    requireBookable(description, amount);
    requireAccount(accounts, fromAccount);
    requireAccount(accounts, toAccount);

    AtomicWrite write({&accounts, &journal});
    // The same amount leaves one account and enters the other. For example, 25.00 from 101 to 401
    // lowers 101 and raises 401 by 25.00, so the sum of the balances stays the same.
    addToBalance(accounts, fromAccount, -amount);
    addToBalance(accounts, toAccount, amount);
    // Taken before append(), because afterwards physicalCount would include the new row.
    const int journalNumber = nextJournalNumber(journal);
    journal.append();
    journal.setInteger(field::kJrNr, journalNumber);
    journal.setDate(field::kDatum, date);
    journal.setString(field::kOmschrijving, description);
    journal.setInteger(field::kVanrekening, fromAccount);
    journal.setInteger(field::kNaarrekening, toAccount);
    journal.setFloat(field::kBedrag, amount);
    journal.post();
    write.commit();
    // Leaves the accounts table on the receiving account after the commit.
    accounts.findKey(toAccount);
    return journalNumber;
}

int bookWithOpenItem(TDataModule1& data, int fromAccount, int toAccount, const QString& description,
                     QDate date, double amount, OpenItemAction action,
                     const std::vector<int>& groupTotals) {
    // This outer write covers all four ledger tables, including those book() writes. Its commit is
    // reached only after the open item and the group totals are done.
    AtomicWrite write(ledgerTables(data));
    const int journalNumber = book(data, fromAccount, toAccount, description, date, amount);
    switch (action) {
    case OpenItemAction::None:
        break;
    case OpenItemAction::AppendReceivable:
        appendReceivable(data, description, date, amount);
        break;
    case OpenItemAction::AppendPayable:
        appendPayable(data, description, date, amount);
        break;
    case OpenItemAction::SettleReceivable:
        settleReceivable(data, amount);
        break;
    case OpenItemAction::SettlePayable:
        settlePayable(data, amount);
        break;
    }
    // Totals are recomputed from the new member balances inside the same write.
    computeGroupTotals(data, groupTotals);
    write.commit();
    return journalNumber;
}

void computeGroupTotal(TDataModule1& data, int totalAccount, const std::vector<int>& members) {
    DbfTable& accounts = data.rekeningtabel;
    // The sum is taken before requireAccount moves the table to the total row, so the edit lands
    // on that row whatever row the sum left current.
    const double sum = ledgerquery::sumOfBalances(accounts, members);
    requireAccount(accounts, totalAccount);
    accounts.edit();
    accounts.setFloat(field::kSaldo, sum);
    accounts.post();
    // Returns the table to its first row afterwards.
    accounts.first();
}

void computeGroupTotal(TDataModule1& data, const chart::AccountGroup& group) {
    computeGroupTotal(data, group.total, group.members);
}

void computeAllGroupTotals(TDataModule1& data) {
    computeGroupTotals(data, chart::groupTotals());
}

void computeGroupTotals(TDataModule1& data, const std::vector<int>& totalAccounts) {
    // Each total must be a group total; chart::group throws std::out_of_range otherwise. Totals
    // earlier in the list have already been written by then.
    for (int total : totalAccounts) {
        computeGroupTotal(data, chart::group(total));
    }
}

void appendPayable(TDataModule1& data, const QString& description, QDate date, double amount) {
    appendOpenItem(data.betalentabel, description, date, amount);
}

void appendReceivable(TDataModule1& data, const QString& description, QDate date, double amount) {
    appendOpenItem(data.ontvangentabel, description, date, amount);
}

void settlePayable(TDataModule1& data, double amount) {
    settleOpenItem(data.betalentabel, amount);
}

void settleReceivable(TDataModule1& data, double amount) {
    settleOpenItem(data.ontvangentabel, amount);
}

void packAndReindex(DbfTable& table) {
    table.pack();
}

void packExclusively(DbfTable& table) {
    // The table is reopened exclusively for the pack. If that open or the pack throws, the table
    // is opened shared again before the error is passed on.
    table.close();
    table.setExclusive(true);
    try {
        table.open();
        packAndReindex(table);
    } catch (...) {
        table.close();
        table.setExclusive(false);
        table.open();
        throw;
    }
    table.close();
    table.setExclusive(false);
    table.open();
}

LedgerCheck checkLedger(TDataModule1& data) {
    LedgerCheck check;
    // Only detail accounts are summed. Accounts that are not found are listed and add nothing.
    for (int account : chart::detailAccounts()) {
        if (data.rekeningtabel.findKey(account)) {
            check.difference += data.rekeningtabel.asFloat(field::kSaldo);
        } else {
            check.missingAccounts.push_back(account);
        }
    }
    // The ledger is balanced when the sum differs from zero by less than one cent after rounding.
    check.balanced = amountsEqual(check.difference, 0.0);
    return check;
}

QString ledgerCheckMessage(const LedgerCheck& check, const NumberFormat& format) {
    if (check.balanced) {
        return QStringLiteral("Grootboek is in BALANS (OK)");
    }
    // The sign word comes from the difference, and the amount is shown without a sign: −12.50
    // reads NEGATIEF followed by 12.50.
    return QStringLiteral("Grootboek is NIET in BALANS verschil = ") +
           (check.difference >= 0 ? QStringLiteral("POSITIEF ") : QStringLiteral("NEGATIEF ")) +
           format.currency(std::fabs(check.difference));
}

double balanceOf(const TDataModule1& data, int account) {
    const auto figures = ledgerquery::account(data.rekeningtabel, account);
    // An account that is not found counts as a balance of 0.
    return figures ? figures->balance : 0.0;
}

} // namespace declar

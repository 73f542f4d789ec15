#pragma once

#include "core/ledger/chart.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

class DbfTable;
class NumberFormat;
class TDataModule1;

// The ledger operations: every change of a balance and every journal row goes through here.
namespace declar {

// Two amounts are the same when they differ by less than 0.01.
bool amountsEqual(double a, double b);

// Why a booking with this description and amount cannot be made, empty when it can: a
// character a one-line text cannot hold, or an amount beyond kMaxAmount.
QString refusal(const QString& description, double amount, const NumberFormat& format);

// Moves the amount from one account to the other and appends a journal row numbered after the
// highest JrNr; returns that number. The three writes reach the files together or not at all.
// Throws DataError, changing nothing, when an account is not in the accounts table or the
// description or amount is refused.
int book(TDataModule1& data, int fromAccount, int toAccount, const QString& description, QDate date,
         double amount);

// Replaces the description of one journal row, the stored record `record` of the journal, as
// one durable write; its number, date, accounts and amount stay as they are. Throws DataError,
// changing nothing, for a character a one-line text cannot hold, a text longer than the field or
// a record the journal does not show.
void changeJournalDescription(TDataModule1& data, uint32_t record, const QString& description);

// What a booking screen does with an open item together with its booking.
enum class OpenItemAction {
    None,
    AppendReceivable,
    AppendPayable,
    SettleReceivable,
    SettlePayable
};

// A booking with its open-item step and the group totals the screen recomputes afterwards,
// written together or not at all: the calling order of every booking screen. Returns the
// booking's JrNr.
int bookWithOpenItem(TDataModule1& data, int fromAccount, int toAccount, const QString& description,
                     QDate date, double amount, OpenItemAction action,
                     const std::vector<int>& groupTotals = {});

// Sets the total account to the sum of its members (numbers of 0 or less are skipped) and
// leaves the accounts table on its first row.
void computeGroupTotal(TDataModule1& data, int totalAccount, const std::vector<int>& members);
void computeGroupTotal(TDataModule1& data, const chart::AccountGroup& group);
void computeAllGroupTotals(TDataModule1& data);
// Recomputes the groups of the given total accounts, in the order given.
void computeGroupTotals(TDataModule1& data, const std::vector<int>& totalAccounts);

void appendPayable(TDataModule1& data, const QString& description, QDate date, double amount);
void appendReceivable(TDataModule1& data, const QString& description, QDate date, double amount);
// Settles the current open item by the amount: deleted when paid within 0.01, otherwise the
// rest stays open (negative when more was paid).
void settlePayable(TDataModule1& data, double amount);
void settleReceivable(TDataModule1& data, double amount);

// Removes deleted rows of an exclusively opened table and rebuilds its indexes; fails with
// "Table must be opened exclusive to pack" otherwise.
void packAndReindex(DbfTable& table);
// Closes the table, opens it exclusively, packs and reindexes it, and opens it shared again,
// also when packing fails (whose error is thrown after).
void packExclusively(DbfTable& table);

struct LedgerCheck {
    double difference = 0.0;
    bool balanced = true;
    std::vector<int> missingAccounts; // detail accounts not in the table, counted as 0
};
LedgerCheck checkLedger(TDataModule1& data);
// "Grootboek is in BALANS (OK)", or the difference with its sign word in currency format.
QString ledgerCheckMessage(const LedgerCheck& check, const NumberFormat& format);

// The tables a booking with its open item touches, for grouping several operations into one
// atomic write.
std::vector<DbfTable*> ledgerTables(TDataModule1& data);

// The balance of an account, 0 when the table has no such account (as for 470).
double balanceOf(const TDataModule1& data, int account);

} // namespace declar

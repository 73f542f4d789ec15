#pragma once

#include "core/bank/statement.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

// Bank statements written as a Dutch bank exports them, for tests of the statement import.
namespace camttest {

enum class Version { V02, V08 }; // camt.053.001.02 and camt.053.001.08

// A CAMT.053 document (BkToCstmrStmt with GrpHdr and one Stmt per statement): the account's IBAN,
// the opening (OPBD) and closing (CLBD) balance in the statement's currency ("EUR" when empty),
// and per entry a booked Ntry with its counterparty (the debtor of a credit, the creditor of a
// debit), end-to-end id, the bank's reference (when not empty) and the remittance text, each of
// its lines (separated by '\n') an Ustrd of its own. Balances below zero are written as DBIT.
QByteArray document(const std::vector<bank::Statement>& statements, Version version = Version::V08);

// Writes the document to directory/name and returns the path.
QString writeFile(const QString& directory, const QString& name,
                  const std::vector<bank::Statement>& statements, Version version = Version::V08);

// An entry as the bank books it, for building statements in tests.
bank::Entry entry(qint64 cents, bool credit, QDate date, const QString& name, const QString& iban,
                  const QString& remittance, const QString& reference = QString());

// A statement whose closing balance is opening plus entries (handy for tests), both on `date`.
bank::Statement balancedStatement(const QString& iban, qint64 openingCents,
                                  std::vector<bank::Entry> entries, QDate date);

} // namespace camttest

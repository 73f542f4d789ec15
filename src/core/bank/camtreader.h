#pragma once

#include "core/bank/statement.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Reads bank statements in the ISO 20022 CAMT.053 format (bank-to-customer statement, the
// versions .001.02 up to .001.13).
namespace bank {

// Every statement of the document, in the file's order. Throws DataError in Dutch, naming the
// file, for a document that is not a CAMT.053 statement, a statement without an account, an
// opening or closing balance, an entry without amount, direction or booking date, a currency
// other than euro, or balances that do not add up (opening balance plus the booked entries
// must give the closing balance).
std::vector<Statement> parseStatements(const QByteArray& xml, const QString& fileName);

// The same for a file; throws DataError when it cannot be read.
std::vector<Statement> readStatements(const QString& path);

} // namespace bank

#pragma once

#include <QString>
#include <array>
#include <optional>

// Which of the bank accounts Bank 1 to Bank 5 (101 to 105) holds which IBAN, kept in the data
// directory's "kiwo.ini" beside the settings the fixed-size settings files have no room for.
namespace bank {

inline constexpr int kFirstBankAccount = 101;
inline constexpr int kBankAccounts = 5;

struct BankIbans {
    // Index 0 is Bank 1 (account 101). Capitals, no blanks; empty when not set.
    std::array<QString, kBankAccounts> iban;
};

// Reads them from the directory; a missing file or key gives empty IBANs.
BankIbans loadBankIbans(const QString& directory);
// Writes them, keeping whatever else the file holds; throws DataError when it cannot.
void saveBankIbans(const QString& directory, const BankIbans& ibans);

// The IBAN as stored: capitals, blanks removed. Throws DataError in Dutch, naming `what` (e.g.
// "IBAN bank 2"), for a text that is not an IBAN with the right check digits; empty stays empty.
QString normalizedIban(const QString& text, const QString& what);
// Throws DataError in Dutch when two bank accounts carry the same IBAN.
void checkDistinct(const BankIbans& ibans);

// The bank account (101 to 105) that carries the IBAN, in any spelling; nothing when none.
std::optional<int> accountOf(const BankIbans& ibans, const QString& iban);

} // namespace bank

#pragma once

#include <QString>

// International bank account numbers (ISO 13616) as members' bank accounts hold them.
namespace iban {

enum class Verdict {
    NotAnIban,        // some other account number, e.g. an old Dutch bank or giro number
    Valid,            // an IBAN whose check digits are right
    WrongCheckDigits, // looks like an IBAN, but the check digits do not fit
};

// Blanks are ignored and letters may be small: "nl91 abna 0417 1643 00" is an IBAN. A text
// looks like one when it is two letters, two digits and 11 to 30 letters and digits.
Verdict check(const QString& text);

// The IBAN of a national account number (BBAN) in the country, with its check digits: "NL",
// "ABNA0417164300" gives "NL91ABNA0417164300". The BBAN holds capital letters and digits.
QString withCheckDigits(const QString& countryCode, const QString& bban);

// The warning to show the user for an account number whose check digits are wrong; empty when
// there is nothing to warn about. The user may still store the number.
QString warning(const QString& text);

} // namespace iban

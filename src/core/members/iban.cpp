/*
 * Checks and builds international bank account numbers with the mod-97 rule. check compacts the
 * text, tests its shape, then wants a remainder of 1; withCheckDigits picks the two digits that
 * give that remainder, and warning words a wrong-digit verdict in Dutch.
 */
#include "core/members/iban.h"

#include <algorithm>

namespace iban {

namespace {

constexpr qsizetype kMinimumLength = 15; // Norway
constexpr qsizetype kMaximumLength = 34;

bool isAsciiLetter(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Drops blanks and uppercases the rest, so "nl91 abna" becomes "NL91ABNA"; any other character
// stays and then fails looksLikeIban.
QString compact(const QString& text) {
    QString result;
    for (const QChar c : text) {
        if (!c.isSpace()) {
            result += c.toUpper();
        }
    }
    return result;
}

bool looksLikeIban(const QString& text) {
    if (text.size() < kMinimumLength || text.size() > kMaximumLength) {
        return false;
    }
    if (!isAsciiLetter(text[0]) || !isAsciiLetter(text[1]) || !isAsciiDigit(text[2]) ||
        !isAsciiDigit(text[3])) {
        return false;
    }
    return std::all_of(text.begin() + 4, text.end(),
                       [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c); });
}

// The remainder modulo 97 of the number made of the text with its first four characters moved
// to the end and every letter written as two digits (A = 10 ... Z = 35).
int remainder97(const QString& text) {
    const QString rearranged = text.mid(4) + text.left(4);
    int remainder = 0;
    for (const QChar c : rearranged) {
        const int value = isAsciiDigit(c) ? c.unicode() - '0' : c.unicode() - 'A' + 10;
        // Working step by step keeps the number from overflowing. A letter adds two digits, so
        // remainder 5 followed by an A (10) gives (5 * 100 + 10) % 97 = 25.
        remainder = (remainder * (value >= 10 ? 100 : 10) + value) % 97;
    }
    return remainder;
}

} // namespace

Verdict check(const QString& text) {
    const QString account = compact(text);
    if (!looksLikeIban(account)) {
        return Verdict::NotAnIban;
    }
    return remainder97(account) == 1 ? Verdict::Valid : Verdict::WrongCheckDigits;
}

QString withCheckDigits(const QString& countryCode, const QString& bban) {
    // With "00" as check digits the remainder r is 0 to 96, so 98 - r is 2 to 98, padded to two
    // digits: r = 96 gives "02". Nothing here compacts or uppercases the inputs.
    const int checkDigits = 98 - remainder97(countryCode + QStringLiteral("00") + bban);
    return countryCode + QStringLiteral("%1").arg(checkDigits, 2, 10, QLatin1Char('0')) + bban;
}

QString warning(const QString& text) {
    if (check(text) != Verdict::WrongCheckDigits) {
        return QString();
    }
    return QStringLiteral("Het rekeningnummer %1 lijkt een IBAN, maar de controlecijfers kloppen "
                          "niet. Controleer het nummer; u kunt het toch opslaan.")
        .arg(text.trimmed());
}

} // namespace iban

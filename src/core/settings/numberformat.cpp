/*
 * Formats amounts with the program's own separators and decides how many decimals a stored amount
 * shows. digits builds the unsigned text; signedDigits and currency add a minus sign only when the
 * rounded text is not zero; storedDecimals picks two to four decimals.
 */
#include "core/settings/numberformat.h"

#include <cmath>

namespace {
const QString kCurrencySymbol = QStringLiteral("€");
}

NumberFormat NumberFormat::withDecimalComma(bool decimalComma) {
    NumberFormat format;
    if (decimalComma) {
        format.thousands_ = QLatin1Char('.');
        format.decimal_ = QLatin1Char(',');
    }
    return format;
}

QString NumberFormat::digits(double magnitude, int decimals) const {
    const QString plain = QString::number(magnitude, 'f', decimals);
    // Every call passes two to four decimals, so the text of a finite number has a point.
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString whole = plain.left(point);
    // Separators go in from the right every three digits: "1234567" becomes "1234,567", then
    // "1,234,567".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) {
        whole.insert(at, thousands_);
    }
    return whole + decimal_ + plain.mid(point + 1);
}

QString NumberFormat::signedDigits(double value, int decimals) const {
    const QString text = digits(std::fabs(value), decimals);
    // A value that rounds to zero shows no minus sign.
    const bool negative = value < 0 && text != digits(0.0, decimals);
    return negative ? QLatin1Char('-') + text : text;
}

QString NumberFormat::amount(double value) const {
    return signedDigits(value, 2);
}

QString NumberFormat::storedAmount(double value) const {
    return signedDigits(value, storedDecimals(value));
}

QString NumberFormat::currency(double value) const {
    const QString text = digits(std::fabs(value));
    const bool negative = value < 0 && text != digits(0.0);
    return (negative ? QStringLiteral("-") : QString()) + kCurrencySymbol + QLatin1Char(' ') + text;
}

QString NumberFormat::amountLimitMessage() const {
    return QStringLiteral("Een bedrag mag hoogstens %1 zijn (positief of negatief).")
        .arg(amount(kMaxAmount));
}

bool isBookableAmount(double amount) {
    return std::isfinite(amount) && std::fabs(amount) <= kMaxAmount;
}

int storedDecimals(double amount) {
    // From 10^14 on, a double holds no fourth decimal.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e14) {
        return 2;
    }
    // 12.5 gives 125000, a multiple of 100, so two decimals; 0.004 gives 40, which is not a
    // multiple of 100 but is one of 10, so three.
    const long long tenThousandths = std::llround(std::fabs(amount) * 10000.0);
    if (tenThousandths % 100 == 0) {
        return 2;
    }
    return tenThousandths % 10 == 0 ? 3 : 4;
}

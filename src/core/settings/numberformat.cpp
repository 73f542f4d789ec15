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

QString NumberFormat::digits(double magnitude) const {
    const QString plain = QString::number(magnitude, 'f', 2);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString whole = plain.left(point);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) {
        whole.insert(at, thousands_);
    }
    return whole + decimal_ + plain.mid(point + 1);
}

QString NumberFormat::amount(double value) const {
    const QString text = digits(std::fabs(value));
    // A value that rounds to zero shows no minus sign.
    const bool negative = value < 0 && text != digits(0.0);
    return negative ? QLatin1Char('-') + text : text;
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

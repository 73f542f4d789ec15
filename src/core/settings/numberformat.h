#pragma once

#include <QChar>
#include <QString>

// The largest amount, positive or negative, the program books or stores: the ledger's sums of
// such amounts stay exact to the cent, however many bookings there are.
inline constexpr double kMaxAmount = 999'999'999.99;
// True for a finite amount within the limit.
bool isBookableAmount(double amount);
// The decimals that show an amount as the ledger stores it, to four: two, or three or four when
// those digits are not zero (0.004 needs three, 12.5 two).
int storedDecimals(double amount);

// The program's own number formatting, independent of the system locale: thousands separator
// ",", decimal separator "." (swapped when the administration asks for a decimal comma), two
// decimals, and the currency format with the minus sign before the symbol ("-€ 12.50").
class NumberFormat {
public:
    NumberFormat() = default;
    static NumberFormat withDecimalComma(bool decimalComma);

    QChar thousandsSeparator() const { return thousands_; }
    QChar decimalSeparator() const { return decimal_; }

    // ",0.00": thousands separators, two decimals, minus sign in front.
    QString amount(double value) const;
    // As amount(), with the third and fourth decimal when the stored amount has them.
    QString storedAmount(double value) const;
    // Currency with two decimals: "€ 1,234.50", negative "-€ 1,234.50".
    QString currency(double value) const;
    // Why an amount beyond kMaxAmount is refused, with the limit in this format.
    QString amountLimitMessage() const;

private:
    QString digits(double magnitude, int decimals = 2) const;
    QString signedDigits(double value, int decimals) const;

    QChar thousands_ = QLatin1Char(',');
    QChar decimal_ = QLatin1Char('.');
};

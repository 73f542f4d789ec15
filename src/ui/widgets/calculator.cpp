/*
 * Pocket-calculator arithmetic kept as a text entry plus an accumulator and one pending operation.
 * Digits and the point edit the entry. An operation first settles any pending one, so 2 + 3 ×
 * gives 5 before the ×. A result is shown as the new entry, and the next digit replaces it.
 */
#include "ui/widgets/calculator.h"

#include <algorithm>
#include <cmath>

namespace {

double apply(Calculator::Operation op, double left, double right) {
    switch (op) {
    case Calculator::Operation::Add:
        return left + right;
    case Calculator::Operation::Subtract:
        return left - right;
    case Calculator::Operation::Multiply:
        return left * right;
    case Calculator::Operation::Divide:
        return left / right;
    }
    // Reached only for a value outside the four operations; the right operand is kept.
    return right;
}

// The shortest text that gives the number back, without an exponent for ordinary amounts.
QString numberText(double value) {
    // Ten fixed decimals, then trailing zeros and a bare point are cut: 0.1 + 0.2 gives
    // "0.3000000000" and then "0.3", and 100 gives "100.0000000000" and then "100".
    QString text = QString::number(value, 'f', 10);
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    // A tiny negative such as -1e-12 rounds to "-0", which is shown as "0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

} // namespace

void Calculator::digit(int value) {
    if (error_ || value < 0 || value > 9) {
        return;
    }
    if (startsNewEntry_) {
        entry_ = QStringLiteral("0");
        startsNewEntry_ = false;
    }
    // Only digits count toward kMaxDigits; the sign and the point do not.
    const auto digits =
        std::count_if(entry_.begin(), entry_.end(), [](QChar c) { return c.isDigit(); });
    if (digits >= kMaxDigits) {
        return;
    }
    // Replacing a lone "0" avoids a leading zero, so typing 7 gives "7" and not "07".
    if (entry_ == QStringLiteral("0")) {
        entry_.clear();
    } else if (entry_ == QStringLiteral("-0")) {
        entry_ = QStringLiteral("-");
    }
    entry_ += QChar('0' + value);
}

void Calculator::decimalPoint() {
    if (error_) {
        return;
    }
    if (startsNewEntry_) {
        entry_ = QStringLiteral("0");
        startsNewEntry_ = false;
    }
    if (!entry_.contains(QLatin1Char('.'))) {
        entry_ += QLatin1Char('.');
    }
}

void Calculator::operation(Operation op) {
    if (error_) {
        return;
    }
    // An operation pressed twice in a row only replaces the pending one.
    if (pending_ && !startsNewEntry_) {
        equals();
        if (error_) {
            return;
        }
    } else if (!pending_) {
        accumulator_ = entryValue();
    }
    pending_ = op;
    startsNewEntry_ = true;
}

void Calculator::equals() {
    if (error_ || !pending_) {
        return;
    }
    // With no new entry the shown result is reused: 5 + = gives 10.
    const double right = entryValue();
    if (*pending_ == Operation::Divide && right == 0.0) {
        error_ = true;
        return;
    }
    showResult(apply(*pending_, accumulator_, right));
    pending_.reset();
}

void Calculator::negate() {
    if (error_) {
        return;
    }
    // After an operation, ± starts a fresh "-0" so the digits typed next form a negative number. A
    // shown result is negated in place.
    if (startsNewEntry_ && pending_) {
        entry_ = QStringLiteral("0");
        startsNewEntry_ = false;
    }
    entry_ = entry_.startsWith(QLatin1Char('-')) ? entry_.mid(1) : QStringLiteral("-") + entry_;
}

void Calculator::backspace() {
    // A result cannot be shortened; "-5" or "0." shortened to "-" or "0" becomes "0".
    if (error_ || startsNewEntry_) {
        return;
    }
    entry_.chop(1);
    if (entry_.isEmpty() || entry_ == QStringLiteral("-")) {
        entry_ = QStringLiteral("0");
    }
}

// Assigning a default Calculator resets every member, error included.
void Calculator::clear() {
    *this = Calculator();
}

void Calculator::start(double value) {
    clear();
    showResult(value);
}

QString Calculator::display() const {
    return error_ ? QStringLiteral("Fout") : entry_;
}

std::optional<double> Calculator::value() const {
    if (error_) {
        return std::nullopt;
    }
    return entryValue();
}

void Calculator::showResult(double result) {
    // Overflow, such as a huge product, puts the calculator in error just as dividing by zero
    // does.
    if (!std::isfinite(result)) {
        error_ = true;
        return;
    }
    accumulator_ = result;
    entry_ = numberText(result);
    startsNewEntry_ = true;
}

double Calculator::entryValue() const {
    return entry_.toDouble();
}

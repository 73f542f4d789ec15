#pragma once

#include <QString>
#include <optional>

// The arithmetic of a pocket calculator: digits build the entry, an operation combines it with
// what came before from left to right, "=" gives the result. Dividing by zero puts the
// calculator in error until it is cleared.
class Calculator {
public:
    enum class Operation { Add, Subtract, Multiply, Divide };

    void digit(int value);
    void decimalPoint();
    void operation(Operation op);
    void equals();
    void negate();
    void backspace();
    void clear();
    // Starts over with the number shown, as when the calculator opens on an amount.
    void start(double value);

    // What the display shows, with "." as decimal point; "Fout" after an error.
    QString display() const;
    // The number shown; nothing after an error.
    std::optional<double> value() const;

private:
    static constexpr int kMaxDigits = 15;

    void showResult(double result);
    double entryValue() const;

    QString entry_ = QStringLiteral("0");
    double accumulator_ = 0.0;
    std::optional<Operation> pending_;
    bool startsNewEntry_ = true;
    bool error_ = false;
};

#pragma once

#include <QLabel>

class NumberFormat;

// A right-aligned amount: red when the figure shown is negative, grey otherwise.
class BalanceLabel : public QLabel {
    Q_OBJECT
public:
    explicit BalanceLabel(QWidget* parent = nullptr);

    void setAmount(double value, const NumberFormat& format);
};

#pragma once

#include "core/settings/numberformat.h"
#include "ui/widgets/calculator.h"

#include <QFrame>
#include <functional>

class QLabel;

// The calculator that drops down from an amount field: buttons and keys work it, "OK" or
// Enter hands the result to the field, Escape or a click elsewhere closes it without.
class CalculatorPopup : public QFrame {
    Q_OBJECT
public:
    explicit CalculatorPopup(QWidget* parent = nullptr);

    // Opens under the given widget, starting from the amount it holds.
    void openBelow(QWidget* anchor, double amount, const NumberFormat& format);
    QString displayText() const;

signals:
    void accepted(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addButton(const QString& text, const QString& name, int row, int column,
                   std::function<void()> action);
    void press(const std::function<void()>& action);
    void accept();
    void updateDisplay();

    Calculator calculator_;
    NumberFormat format_;
    QLabel* display_;
};

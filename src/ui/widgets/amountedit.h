#pragma once

#include "core/settings/numberformat.h"

#include <QLineEdit>
#include <optional>

class CalculatorPopup;

// An amount field with a calculator to drop down: takes amounts as the user types them with the
// separators in force ("1,234.50", "-75", or "1.234,50" with the decimal comma), refuses, saying
// why, a key that cannot belong in an amount and an amount beyond kMaxAmount, hints while a
// text is not (yet) an amount, and shows the amount as ",0.00" while it does not have the
// focus. Return moves on to the next control. Up to four decimals are kept, so "100.004" stays
// 100.004 though it shows as 100.00.
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    void setNumberFormat(const NumberFormat& format);
    // The amount typed; 0 for an empty field, nothing while the text is not a whole amount.
    std::optional<double> value() const;
    void setValue(double value);
    void clearAmount();

    // Parses text written with the given separators; nothing when it is not an amount or one
    // beyond kMaxAmount.
    static std::optional<double> parse(const QString& text, const NumberFormat& format);

    // Drops the calculator down under the field, starting from the amount typed.
    void openCalculator();
    CalculatorPopup* calculator() const { return calculator_; }

    // Wide enough to show the widest amount of a booking, -9,999,999.99 in the format in force,
    // beside the calculator button.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFormatted();
    void updateValidity();
    void hintWhileTyping(bool valid);
    void explainRefusal();
    void showTip(const QString& text);
    void takeCalculated(double result);

    NumberFormat format_;
    CalculatorPopup* calculator_;
    QString shownTip_; // the last text shown beside the field
};

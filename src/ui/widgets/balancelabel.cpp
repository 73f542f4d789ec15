#include "ui/widgets/balancelabel.h"

#include "core/report/wincolor.h"
#include "core/settings/numberformat.h"

namespace {
const QColor kNegative = winColor(255);
const QColor kNormal(170, 170, 170);
} // namespace

BalanceLabel::BalanceLabel(QWidget* parent)
    : QLabel(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void BalanceLabel::setAmount(double value, const NumberFormat& format) {
    const QString text = format.amount(value);
    // Judged on the text, so a value that rounds to 0.00 is not shown as negative.
    const bool negative = text.startsWith(QLatin1Char('-'));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, negative ? kNegative : kNormal);
    setPalette(colours);
    setText(text);
}

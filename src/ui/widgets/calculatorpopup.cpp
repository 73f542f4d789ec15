/*
 * Builds a popup grid of buttons around a Calculator and turns each button and key into a
 * calculator action. press runs the action and refreshes the display. openBelow takes the number
 * format and the starting amount and places the popup under its anchor. accept settles any pending
 * operation, then hides the popup and emits accepted, unless the calculator is in error.
 */
#include "ui/widgets/calculatorpopup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

using Op = Calculator::Operation;

struct OperationKey {
    int key;
    Op operation;
};

constexpr OperationKey kOperationKeys[] = {{Qt::Key_Plus, Op::Add},
                                           {Qt::Key_Minus, Op::Subtract},
                                           {Qt::Key_Asterisk, Op::Multiply},
                                           {Qt::Key_Slash, Op::Divide}};

} // namespace

// The Qt::Popup flag makes the frame its own window, which closes when the user clicks outside it.
CalculatorPopup::CalculatorPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , display_(new QLabel(this)) {
    setObjectName(QStringLiteral("Rekenmachine"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    display_->setObjectName(QStringLiteral("Uitkomst"));
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display_->setMinimumHeight(24);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->addWidget(display_, 0, 0, 1, 4);

    // The lambdas hold a reference to the member calculator_, and the buttons that keep them are
    // children of the popup.
    Calculator& c = calculator_;
    addButton(QStringLiteral("C"), QStringLiteral("Wissen"), 1, 0, [&c] { c.clear(); });
    addButton(QStringLiteral("←"), QStringLiteral("Terug"), 1, 1, [&c] { c.backspace(); });
    addButton(QStringLiteral("±"), QStringLiteral("Teken"), 1, 2, [&c] { c.negate(); });
    addButton(QStringLiteral("÷"), QStringLiteral("Delen"), 1, 3,
              [&c] { c.operation(Op::Divide); });
    // The digits fill rows 2 to 4 with 7 8 9 on top, like a keypad, leaving column 3 for the
    // operations.
    const int digitRows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int digit = digitRows[row][column];
            addButton(QString::number(digit), QStringLiteral("Cijfer%1").arg(digit), row + 2,
                      column, [&c, digit] { c.digit(digit); });
        }
    }
    addButton(QStringLiteral("×"), QStringLiteral("Maal"), 2, 3,
              [&c] { c.operation(Op::Multiply); });
    addButton(QStringLiteral("−"), QStringLiteral("Min"), 3, 3,
              [&c] { c.operation(Op::Subtract); });
    addButton(QStringLiteral("+"), QStringLiteral("Plus"), 4, 3, [&c] { c.operation(Op::Add); });
    addButton(QStringLiteral("0"), QStringLiteral("Cijfer0"), 5, 0, [&c] { c.digit(0); });
    // Its text is replaced in openBelow by the format's decimal separator. The calculator itself
    // always uses ".".
    addButton(QStringLiteral(","), QStringLiteral("Komma"), 5, 1, [&c] { c.decimalPoint(); });
    addButton(QStringLiteral("="), QStringLiteral("Is"), 5, 2, [&c] { c.equals(); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, &CalculatorPopup::accept);
    grid->addWidget(ok, 5, 3);
}

// Depends on the constructor having installed the QGridLayout before the first call; layout() is
// cast to it without a check.
void CalculatorPopup::addButton(const QString& text, const QString& name, int row, int column,
                                std::function<void()> action) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus); // keys stay with the calculator
    button->setMinimumWidth(34);
    connect(button, &QPushButton::clicked, this, [this, action] { press(action); });
    static_cast<QGridLayout*>(layout())->addWidget(button, row, column);
}

void CalculatorPopup::openBelow(QWidget* anchor, double amount, const NumberFormat& format) {
    format_ = format;
    // Finds the button by the object name given in the constructor, so the two names must stay
    // equal.
    findChild<QPushButton*>(QStringLiteral("Komma"))->setText(format_.decimalSeparator());
    calculator_.start(amount);
    updateDisplay();
    adjustSize();
    // Aligns the right edges and puts the popup just below the anchor: an anchor 200 wide and a
    // popup 150 wide give an x offset of 50.
    move(anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height())));
    show();
    // Focus is needed because the buttons take none, so every key reaches keyPressEvent here.
    setFocus();
}

QString CalculatorPopup::displayText() const {
    return display_->text();
}

void CalculatorPopup::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    Calculator& c = calculator_;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The Qt key codes for 0 to 9 are consecutive, so key - Qt::Key_0 gives the digit.
        press([&c, key] { c.digit(key - Qt::Key_0); });
        return;
    }
    for (const OperationKey& operation : kOperationKeys) {
        if (key == operation.key) {
            press([&c, operation] { c.operation(operation.operation); });
            return;
        }
    }
    // Both keys give the decimal point whatever separator the format uses.
    if (key == Qt::Key_Period || key == Qt::Key_Comma) {
        press([&c] { c.decimalPoint(); });
    } else if (key == Qt::Key_Equal) {
        press([&c] { c.equals(); });
    } else if (key == Qt::Key_Backspace) {
        press([&c] { c.backspace(); });
    } else if (key == Qt::Key_Delete) {
        press([&c] { c.clear(); });
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
    } else {
        QFrame::keyPressEvent(event); // Escape closes the popup
    }
}

void CalculatorPopup::press(const std::function<void()>& action) {
    action();
    updateDisplay();
}

void CalculatorPopup::accept() {
    // Settles a pending operation first, so 2 + 3 followed by OK hands over 5.
    calculator_.equals();
    updateDisplay();
    const std::optional<double> result = calculator_.value();
    if (!result) {
        return; // "Fout" stays on the display until the user clears it
    }
    hide();
    emit accepted(*result);
}

void CalculatorPopup::updateDisplay() {
    QString text = calculator_.display();
    // Shows the calculator's "." as the format's separator. "Fout" holds no point and is left as
    // it is.
    text.replace(QLatin1Char('.'), format_.decimalSeparator());
    display_->setText(text);
}

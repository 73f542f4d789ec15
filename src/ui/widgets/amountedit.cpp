#include "ui/widgets/amountedit.h"

#include "core/data/cp1252.h"
#include "ui/widgets/calculatorpopup.h"

#include <QAction>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <cmath>

namespace {

QString escaped(QChar c) {
    return QRegularExpression::escape(QString(c));
}

// The whole-amount pattern for a format: digits, optionally grouped by thousands separators,
// and up to four decimals.
QRegularExpression amountPattern(const NumberFormat& format) {
    const QString thousands = escaped(format.thousandsSeparator());
    const QString decimal = escaped(format.decimalSeparator());
    return QRegularExpression(
        QStringLiteral("^-?(\\d{1,3}(%1\\d{3})+|\\d+)(%2\\d{0,4})?$|^-?%2\\d{1,4}$")
            .arg(thousands, decimal));
}

// The amount the text spells with the separators of the format, however large; nothing when it
// is not an amount. An empty text is 0.
std::optional<double> spelledAmount(const QString& text, const NumberFormat& format) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return 0.0;
    }
    if (!amountPattern(format).match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    QString plain = trimmed;
    plain.remove(format.thousandsSeparator());
    plain.replace(format.decimalSeparator(), QLatin1Char('.'));
    bool ok = false;
    const double amount = plain.toDouble(&ok);
    return ok && std::isfinite(amount) ? std::optional<double>(amount) : std::nullopt;
}

bool tooLarge(const std::optional<double>& amount) {
    return amount && !isBookableAmount(*amount);
}

// Refuses characters that can never be part of an amount and amounts beyond the limit, and says
// why; leaves half-typed amounts alone.
class AmountValidator : public QValidator {
public:
    AmountValidator(const NumberFormat& format, QObject* parent)
        : QValidator(parent)
        , format_(format) {}

    State validate(QString& input, int&) const override {
        refusal_ = refusalOf(input);
        if (!refusal_.isEmpty()) {
            return Invalid;
        }
        return spelledAmount(input, format_) ? Acceptable : Intermediate;
    }

    // Why the last text was refused; empty when it was not.
    const QString& refusal() const { return refusal_; }

private:
    QString refusalOf(const QString& input) const {
        const QString allowed = QStringLiteral("-0123456789") + format_.thousandsSeparator() +
                                format_.decimalSeparator();
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (!allowed.contains(input[i])) {
                return QStringLiteral("Een bedrag bestaat uit cijfers, met %1 voor de centen en "
                                      "%2 tussen de duizendtallen; het teken %3 is geweigerd.")
                    .arg(quoted(format_.decimalSeparator()), quoted(format_.thousandsSeparator()),
                         cp1252::characterName(input.mid(i, input[i].isHighSurrogate() ? 2 : 1)));
            }
            if (input[i] == QLatin1Char('-') && i > 0) {
                return QStringLiteral("Het minteken staat alleen vooraan in een bedrag.");
            }
        }
        if (input.count(format_.decimalSeparator()) > 1) {
            return QStringLiteral("Een bedrag heeft maar één %1 voor de centen.")
                .arg(quoted(format_.decimalSeparator()));
        }
        return tooLarge(spelledAmount(input, format_)) ? format_.amountLimitMessage() : QString();
    }

    static QString quoted(QChar c) { return QLatin1Char('\'') + c + QLatin1Char('\''); }

    NumberFormat format_;
    mutable QString refusal_;
};

} // namespace

AmountEdit::AmountEdit(QWidget* parent)
    : QLineEdit(parent)
    , calculator_(new CalculatorPopup(this)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    drop->setObjectName(QStringLiteral("RekenmachineOpenen"));
    drop->setToolTip(QStringLiteral("Rekenmachine"));
    connect(drop, &QAction::triggered, this, &AmountEdit::openCalculator);
    connect(calculator_, &CalculatorPopup::accepted, this, &AmountEdit::takeCalculated);
    setNumberFormat(NumberFormat());
    connect(this, &QLineEdit::textChanged, this, &AmountEdit::updateValidity);
    connect(this, &QLineEdit::inputRejected, this, &AmountEdit::explainRefusal);
}

void AmountEdit::setNumberFormat(const NumberFormat& format) {
    const std::optional<double> current = text().isEmpty() ? std::nullopt : value();
    format_ = format;
    delete validator();
    setValidator(new AmountValidator(format_, this));
    setToolTip(QStringLiteral("Bedrag, bijvoorbeeld %1").arg(format_.amount(1234.5)));
    updateGeometry();
    if (current) {
        setValue(*current);
    }
}

std::optional<double> AmountEdit::parse(const QString& text, const NumberFormat& format) {
    const std::optional<double> amount = spelledAmount(text, format);
    return tooLarge(amount) ? std::nullopt : amount;
}

std::optional<double> AmountEdit::value() const {
    return parse(text(), format_);
}

void AmountEdit::setValue(double amount) {
    if (hasFocus()) {
        QString plain = QString::number(amount, 'f', 4);
        while (plain.endsWith(QLatin1Char('0'))) {
            plain.chop(1);
        }
        if (plain.endsWith(QLatin1Char('.'))) {
            plain.chop(1);
        }
        setText(plain.replace(QLatin1Char('.'), format_.decimalSeparator()));
        return;
    }
    // Shown as ",0.00", but the typed precision must survive: keep extra decimals visible.
    const bool wholeCents = std::fabs(amount * 100 - std::round(amount * 100)) < 1e-7;
    if (wholeCents) {
        setText(format_.amount(amount));
    } else {
        QString precise = QString::number(amount, 'f', 4);
        while (precise.endsWith(QLatin1Char('0'))) {
            precise.chop(1);
        }
        setText(precise.replace(QLatin1Char('.'), format_.decimalSeparator()));
    }
}

QSize AmountEdit::minimumSizeHint() const {
    // QLineEdit's own hint makes room for 17 'x' beside the frame, margins and the calculator
    // button; room for the widest amount instead, and for the cursor behind it.
    const QFontMetrics metrics(font());
    const int widest = metrics.horizontalAdvance(format_.amount(-9999999.99)) + 1;
    QSize hint = QLineEdit::sizeHint();
    hint.rwidth() += widest - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    return hint.expandedTo(QLineEdit::minimumSizeHint());
}

QSize AmountEdit::sizeHint() const {
    return minimumSizeHint().expandedTo(QLineEdit::sizeHint());
}

void AmountEdit::openCalculator() {
    calculator_->openBelow(this, value().value_or(0.0), format_);
}

// The result goes in as money: rounded to whole cents.
void AmountEdit::takeCalculated(double result) {
    setFocus();
    setValue(std::round(result * 100.0) / 100.0);
}

void AmountEdit::clearAmount() {
    clear();
}

void AmountEdit::focusInEvent(QFocusEvent* event) {
    if (const std::optional<double> amount = value(); amount && !text().isEmpty()) {
        QLineEdit::focusInEvent(event);
        setValue(*amount);
        selectAll();
        return;
    }
    QLineEdit::focusInEvent(event);
}

// Return takes the amount and moves on to the next control, as Tab does.
void AmountEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        focusNextChild();
    }
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    showFormatted();
    if (!value()) {
        // Leaving a refused amount behind: say so where the user looks, not only on hover. The
        // tip waits for the focus change to finish, which would hide it at once.
        QTimer::singleShot(0, this, [this] { showTip(toolTip()); });
    }
}

void AmountEdit::showTip(const QString& text) {
    shownTip_ = text;
    QToolTip::showText(mapToGlobal(QPoint(0, height())), text, this);
}

void AmountEdit::explainRefusal() {
    if (const QString& refusal = static_cast<const AmountValidator*>(validator())->refusal();
        !refusal.isEmpty()) {
        showTip(refusal);
    }
}

void AmountEdit::showFormatted() {
    if (const std::optional<double> amount = value(); amount && !text().isEmpty()) {
        setValue(*amount);
    }
}

void AmountEdit::updateValidity() {
    const bool valid = value().has_value();
    setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { background: #ffd6d6; }"));
    if (valid) {
        setToolTip(QStringLiteral("Bedrag, bijvoorbeeld %1").arg(format_.amount(1234.5)));
    } else if (tooLarge(spelledAmount(text(), format_))) {
        setToolTip(format_.amountLimitMessage());
    } else {
        setToolTip(QStringLiteral("Dit is geen geldig bedrag; schrijf het als %1")
                       .arg(format_.amount(1234.5)));
    }
    if (hasFocus()) {
        hintWhileTyping(valid);
    }
}

// While the user types, a text that is no amount (yet) says so beside the field; the hint goes
// once the text is an amount again.
void AmountEdit::hintWhileTyping(bool valid) {
    if (!valid) {
        showTip(toolTip());
    } else if (QToolTip::isVisible() && QToolTip::text() == shownTip_) {
        QToolTip::hideText();
    }
}

#include "ui/widgets/codepagelineedit.h"

#include "core/data/cp1252.h"

#include <QToolTip>
#include <QValidator>
#include <utility>

namespace {

// Refuses a text with a character the tables cannot hold, and remembers which it was.
class LineTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        refused_ = cp1252::firstRefusedInLine(input);
        return refused_.isEmpty() ? Acceptable : Invalid;
    }
    // The character refused since the last call; empty when none was.
    QString takeRefused() const { return std::exchange(refused_, QString()); }

private:
    mutable QString refused_;
};

} // namespace

QString CodePageLineEdit::refusedMessage(const QString& character) {
    return QStringLiteral("Het teken %1 kan niet worden opgeslagen en is geweigerd.")
        .arg(cp1252::characterName(character));
}

QString CodePageLineEdit::tooLongMessage(int maxLength) {
    return QStringLiteral("De tekst mag hoogstens %1 tekens bevatten; dit teken is geweigerd.")
        .arg(maxLength);
}

CodePageLineEdit::CodePageLineEdit(QWidget* parent)
    : QLineEdit(parent) {
    auto* validator = new LineTextValidator(this);
    setValidator(validator);
    // The field refuses input for two reasons: a character the validator refused, or a text
    // that would grow past the maximum length, which the validator never sees.
    connect(this, &QLineEdit::inputRejected, this, [this, validator] {
        const QString refused = validator->takeRefused();
        QToolTip::showText(
            mapToGlobal(QPoint(0, height())),
            refused.isEmpty() ? tooLongMessage(maxLength()) : refusedMessage(refused), this);
    });
}

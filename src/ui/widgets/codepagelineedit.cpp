#include "ui/widgets/codepagelineedit.h"

#include "core/data/cp1252.h"

#include <QToolTip>
#include <QValidator>

namespace {

// Refuses a text with a character the tables cannot hold, and remembers which it was.
class LineTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        refused_ = cp1252::firstRefusedInLine(input);
        return refused_.isEmpty() ? Acceptable : Invalid;
    }
    const QString& refused() const { return refused_; }

private:
    mutable QString refused_;
};

} // namespace

QString CodePageLineEdit::refusedMessage(const QString& character) {
    return QStringLiteral("Het teken %1 kan niet worden opgeslagen en is geweigerd.")
        .arg(cp1252::characterName(character));
}

CodePageLineEdit::CodePageLineEdit(QWidget* parent)
    : QLineEdit(parent) {
    auto* validator = new LineTextValidator(this);
    setValidator(validator);
    connect(this, &QLineEdit::inputRejected, this, [this, validator] {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), refusedMessage(validator->refused()),
                           this);
    });
}

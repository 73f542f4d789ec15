#include "ui/widgets/codepagelineedit.h"

#include "core/data/cp1252.h"

#include <QToolTip>
#include <QValidator>

namespace {

class CodePageValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return cp1252::canEncode(input) ? Acceptable : Invalid;
    }
};

} // namespace

const QString CodePageLineEdit::kRefusedMessage =
    QStringLiteral("Dit teken kan niet worden opgeslagen en is geweigerd.");

CodePageLineEdit::CodePageLineEdit(QWidget* parent)
    : QLineEdit(parent) {
    setValidator(new CodePageValidator(this));
    connect(this, &QLineEdit::inputRejected, this, [this] {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), kRefusedMessage, this);
    });
}

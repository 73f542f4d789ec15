/*
 * A borderless confirmation popup that appears centred over its owner and hides itself when a
 * single-shot timer runs out. The constructor connects the timer to hide(). popUp() restarts the
 * timer on each call. The event filter on the label hides the popup early.
 */
#include "ui/correspondence/verzonderok.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Three seconds, restarted in full by every popUp().
constexpr int kShownMs = 3000;

} // namespace

TForm24::TForm24(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
    , text_(new QLabel(QStringLiteral("Brief is verzonden per e-mail"), this)) {
    setObjectName(QStringLiteral("VerzondenOk"));
    // The popup is shown without being activated, so keyboard focus stays in the owner window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 100, 26));
    colours.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(colours);
    setAutoFillBackground(true);
    QFont bold = text_->font();
    bold.setPointSize(bold.pointSize() + 4);
    bold.setBold(true);
    text_->setFont(bold);
    text_->setAlignment(Qt::AlignCenter);
    // Mouse tracking makes the label report MouseMove with no button held, which the event filter
    // needs to hide the popup early.
    text_->setMouseTracking(true);
    text_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(text_);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kShownMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void TForm24::popUp() {
    // Hiding first lets a popup that is still on screen be resized and moved before it appears
    // again.
    hide();
    adjustSize();
    if (const QWidget* owner = parentWidget()) {
        const QRect around = owner->frameGeometry();
        // This aligns the two centres. For example, an owner frame centred at (500,400) and a
        // popup rect centred at (100,30) put the popup's top-left at (400,370).
        move(around.center() - rect().center());
    }
    show();
    hideTimer_.start();
}

bool TForm24::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::MouseMove) {
        hideTimer_.stop();
        hide();
    }
    return QWidget::eventFilter(watched, event);
}

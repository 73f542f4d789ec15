/*
 * A frameless tool-tip window that never takes the keyboard focus shows one bold line, yellow on
 * green. showOver places and shows it and restarts a single-shot timer; the timeout and the mouse
 * entering both lead to dismiss, which stops the timer and hides the window.
 */
#include "ui/widgets/verwerkt.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QColor kBackground(0, 100, 26);
const QColor kText(Qt::yellow);
constexpr QSize kSize(337, 38);
} // namespace

TForm12::TForm12(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSize);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, kText);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* text = new QLabel(QStringLiteral("Gegevens verwerkt in de administratie"), this);
    text->setAlignment(Qt::AlignCenter);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);

    timer_.setSingleShot(true);
    timer_.setInterval(kDisplayMs);
    connect(&timer_, &QTimer::timeout, this, &TForm12::dismiss);
}

void TForm12::showOver(QWidget* area) {
    const QRect target = targetArea(area);
    // Centres by the fixed 337×38 size: over a 1000×600 area at the origin, center() is (499,
    // 299), so the popup moves to (499 − 168, 299 − 19) = (331, 280).
    move(target.center() - QPoint(width() / 2, height() / 2));
    show();
    timer_.start();
}

void TForm12::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    dismiss();
}

void TForm12::dismiss() {
    // Stopping the timer makes remainingMs() return -1 once the mouse has closed the popup.
    timer_.stop();
    hide();
}

QRect TForm12::targetArea(QWidget* area) const {
    if (area) {
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kSize);
}

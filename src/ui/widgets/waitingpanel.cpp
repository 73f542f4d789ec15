/*
 * A framed panel with two centred lines, hidden when built. showCentred puts it in the middle of
 * its parent and paints it; hideSoon hides it kLingerMs later.
 */
#include "ui/widgets/waitingpanel.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

WaitingPanel::WaitingPanel(QWidget* screen)
    : QFrame(screen) {
    setObjectName(QStringLiteral("Wachtpaneel"));
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    auto* lines = new QVBoxLayout(this);
    for (const QString& line :
         {QStringLiteral("Herindexeren van de indexen"), QStringLiteral("Even geduld a.u.b.")}) {
        auto* label = new QLabel(line, this);
        label->setAlignment(Qt::AlignCenter);
        lines->addWidget(label);
    }
    resize(360, 90);
    hide();
}

void WaitingPanel::showCentred() {
    const QWidget* screen = parentWidget();
    move((screen->width() - width()) / 2, (screen->height() - height()) / 2);
    show();
    raise();
    // repaint() paints at once, where update() would wait for an event loop that the coming work
    // blocks.
    repaint();
}

void WaitingPanel::hideSoon() {
    QTimer::singleShot(kLingerMs, this, &QWidget::hide);
}

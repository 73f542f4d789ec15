/*
 * Builds a fixed-size, frameless splash window: a picture filling it and a textless progress bar
 * near the bottom, centred on the primary screen when one exists. advance calls repaint, which
 * paints at once rather than waiting for the event loop.
 */
#include "ui/shell/startscherm.h"

#include "ui/shell/emblems.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TForm28::TForm28(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form28"));
    setFixedSize(360, 257);
    auto* picture = new QLabel(this);
    picture->setPixmap(splashPixmap(size()));
    picture->setGeometry(rect());
    gauge_ = new QProgressBar(this);
    gauge_->setRange(0, kGaugeMaximum);
    gauge_->setValue(0);
    gauge_->setTextVisible(false);
    gauge_->setGeometry(20, height() - 40, width() - 40, 16);
    if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TForm28::advance(int step) {
    // Clamped at the maximum: from 37 with the default step of 2, the gauge shows 38, not 39.
    gauge_->setValue(std::min(kGaugeMaximum, gauge_->value() + step));
    repaint();
}

int TForm28::progress() const {
    return gauge_->value();
}

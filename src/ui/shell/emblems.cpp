/*
 * Draws the emblems and the start-up picture with QPainter instead of loading image files. lookOf
 * gives each Emblem a background and an accent colour; emblemPixmap paints a ringed disc in those
 * colours and puts on it either the program's name, for the default emblem, or a star figure from
 * drawFigure. splashPixmap lays the default emblem, the name, a subtitle and the version over a
 * vertical gradient.
 */
#include "ui/shell/emblems.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

struct EmblemLook {
    QColor background;
    QColor accent;
};

// Default, and any value not listed, falls through to the dark blue and white look after the
// switch.
EmblemLook lookOf(Emblem emblem) {
    switch (emblem) {
    case Emblem::Spring:
        return {QColor(120, 190, 90), QColor(255, 235, 120)};
    case Emblem::Summer:
        return {QColor(70, 150, 220), QColor(255, 200, 40)};
    case Emblem::Autumn:
        return {QColor(170, 90, 40), QColor(240, 160, 60)};
    case Emblem::Winter:
        return {QColor(40, 60, 120), QColor(235, 245, 255)};
    case Emblem::Default:
        break;
    }
    return {QColor(0, 0, 164), QColor(255, 255, 255)};
}

// Five petals round a heart, a sun, a leaf or a star: one simple figure per season.
void drawFigure(QPainter& painter, Emblem emblem, const QPointF& centre, double radius) {
    const EmblemLook look = lookOf(emblem);
    painter.setBrush(look.accent);
    painter.setPen(Qt::NoPen);
    // Summer gets 12 rays, Winter 6, and Spring and Autumn 5.
    const int points = emblem == Emblem::Summer ? 12 : (emblem == Emblem::Winter ? 6 : 5);
    QPainterPath path;
    // The path alternates outer and inner points, 2 × points in all, starting straight up at -π/2:
    // with 5 points each step is 36°, tips lie at radius and valleys at 0.55 × radius; Winter's
    // 0.35 valleys give a thinner star.
    for (int i = 0; i < points * 2; ++i) {
        const double angle = M_PI * i / points - M_PI / 2;
        const double r = (i % 2 == 0) ? radius : radius * (emblem == Emblem::Winter ? 0.35 : 0.55);
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    painter.drawPath(path);
}

} // namespace

QPixmap emblemPixmap(Emblem emblem, int size) {
    QPixmap pixmap(size, size);
    // Transparent first, so the corners outside the circle stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const EmblemLook look = lookOf(emblem);
    painter.setBrush(look.background);
    painter.setPen(QPen(look.accent, 3));
    // Inset by 3 so the 3-pixel ring fits inside the pixmap: at size 100 the circle spans 3 to 97.
    painter.drawEllipse(QRectF(3, 3, size - 6, size - 6));
    if (emblem == Emblem::Default) {
        QFont font(QStringLiteral("Arial"), 1, QFont::Bold);
        font.setPixelSize(size / 4);
        painter.setFont(font);
        painter.setPen(look.accent);
        painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Kiwo+"));
    } else {
        // The figure's radius is 0.3 of the size: 30 pixels on a 100-pixel emblem, well inside the
        // ring.
        drawFigure(painter, emblem, QPointF(size / 2.0, size / 2.0), size * 0.3);
    }
    return pixmap;
}

QPixmap splashPixmap(QSize size) {
    QPixmap pixmap(size);
    // The gradient covers the whole rectangle, so the pixmap needs no fill before it.
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0, 0, 164));
    gradient.setColorAt(1, QColor(39, 40, 80));
    painter.fillRect(pixmap.rect(), gradient);
    // The 96-pixel emblem sits at 20,30; the texts start at x 130, just to its right.
    painter.drawPixmap(20, 30, emblemPixmap(Emblem::Default, 96));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
    painter.drawText(QRect(130, 40, size.width() - 140, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Kiwo+"));
    painter.setFont(QFont(QStringLiteral("Arial"), 11));
    painter.drawText(QRect(130, 80, size.width() - 140, 60), Qt::AlignLeft | Qt::TextWordWrap,
                     QStringLiteral("Administratie voor verenigingen"));
    painter.drawText(QRect(20, size.height() - 70, size.width() - 40, 20), Qt::AlignLeft,
                     QStringLiteral("Versie " KIWO_VERSION " — even geduld a.u.b."));
    return pixmap;
}

#include "core/report/textfit.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {

// Texts are measured at a printer's resolution, where rounding to whole pixels is negligible.
constexpr int kMeasureDpi = 1200;
constexpr double kMillimetresPerInch = 25.4;
// A little room for the differences between the measuring and the printing device.
constexpr double kSlack = 0.98;

const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(kMeasureDpi / kMillimetresPerInch * 1000.0);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// The longest start of the text that fits the width.
QString clipped(const QString& text, const TextStyle& style, double width) {
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (textWidth(text.left(middle), style) <= width) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    return text.left(fits);
}

} // namespace

QFont fontOf(const TextStyle& style) {
    QFont font(style.family);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double textWidth(const QString& text, const TextStyle& style) {
    const QFontMetricsF metrics(fontOf(style), &measuringDevice());
    return metrics.horizontalAdvance(text) / kMeasureDpi * kMillimetresPerInch;
}

TextItem fitted(TextItem item) {
    const double room = item.rect.width() * kSlack;
    const double width = textWidth(item.text, item.style);
    if (width <= room || item.text.isEmpty()) {
        return item;
    }
    if (item.style.fit == Fit::Clip) {
        item.text = clipped(item.text, item.style, room);
        return item;
    }
    item.style.pointSize *= room / width;
    // Glyph widths do not scale exactly with the size; step down until the text fits.
    while (textWidth(item.text, item.style) > room && item.style.pointSize > 1.0) {
        item.style.pointSize *= 0.97;
    }
    return item;
}

} // namespace report

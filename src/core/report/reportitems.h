#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <variant>
#include <vector>

class QPainter;

// Laid-out report pages as data: positioned items in millimetres from the top-left corner of
// their band or page. The band engine produces them, one painter draws them (preview, printer,
// PDF) and tests read them.
namespace report {

// How a text wider than its field is made to fit.
enum class Fit {
    Clip,   // cut after the last whole character that fits
    Shrink, // smaller type until the whole text fits: amounts never lose a digit
};

struct TextStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    QColor colour = QColor(Qt::black);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Fit fit = Fit::Clip;
};

// One line of text in its field; the engine fits it to the field's width.
struct TextItem {
    QRectF rect;
    QString text;
    TextStyle style;
};

struct LineItem {
    QLineF line;
    QColor colour = QColor(Qt::black);
    double width = 0.2; // mm
    Qt::PenStyle style = Qt::SolidLine;
};

// A rectangle, filled and/or framed; an invalid colour leaves that part out.
struct BoxItem {
    QRectF rect;
    QColor fill;
    QColor frame;
    double frameWidth = 0.2; // mm
};

// A picture stretched to its rectangle.
struct PictureItem {
    QRectF rect;
    QImage image;
};

// A chart drawn by its producer into the rectangle, given in device coordinates of the painter.
struct ChartItem {
    QRectF rect;
    QString title;
    std::function<void(QPainter&, const QRectF&)> render;
};

// Formatted text (HTML as Qt's rich text understands it), laid out to the rectangle's width.
struct RichTextItem {
    QRectF rect;
    QString html;
};

using Item = std::variant<TextItem, LineItem, BoxItem, PictureItem, ChartItem, RichTextItem>;

Item translated(const Item& item, QPointF offset);

// One printed page: its paper size in millimetres and what is on it.
struct Page {
    int number = 1;
    QSizeF size;
    std::vector<Item> items;
};

} // namespace report

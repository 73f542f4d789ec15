/*
 * Draws a bar and line chart with a QPainter into a given rectangle. paintChart cuts the rectangle
 * down step by step (title, legend, room for category labels, room for value labels) until only
 * the plot area is left. It then maps values to heights through the range from valueRange, draws
 * the grid and axes, hands each bar to paintBar and draws each line series as a polyline. Sizes
 * are multiplied by pixel(), so the chart keeps its proportions on a screen, a printer or a PDF.
 * chartItem wraps a copy of the chart in a report item, so the chart can be drawn again later.
 */
#include "core/report/barchart.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Device pixels per pixel of a 96 dpi screen: line widths and gaps scale with the device.
double pixel(const QPainter& painter) {
    // Without a device the factor is 1.0. A 1200 dpi PDF writer gives 12.5, so a "2 px" gap there
    // is 25 device pixels.
    return painter.device() ? painter.device()->logicalDpiY() / 96.0 : 1.0;
}

struct Range {
    double low = 0.0;
    double high = 1.0;
};

// The value axis: from 0 (or the lowest value) to a round step above the highest value.
Range valueRange(const BarChart& chart, double* step) {
    // Both ends start at 0, so the axis always includes zero, even when every value is positive.
    // Hidden series do not widen it.
    double low = 0.0;
    double high = 0.0;
    for (const ChartSeries& series : chart.series) {
        if (!series.shown) {
            continue;
        }
        for (double value : series.values) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    // The step is a fifth of the span, rounded up to 2, 5 or 10 times a power of ten. Example:
    // values from 0 to 37 give a span of 37 and a rough step of 7.4, with magnitude 1. Since 7.4
    // is above 5, the step becomes 10 and the range 0..40. From -12 to 37, the span is 49 and the
    // step is 10, so the range is -20..40.
    const double span = high - low > 0.0 ? high - low : 1.0;
    const double rough = span / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    *step = magnitude * (rough / magnitude <= 2 ? 2 : rough / magnitude <= 5 ? 5 : 10);
    return {std::floor(low / *step) * *step, std::ceil(high / *step) * *step};
}

void paintLegend(QPainter& painter, const QRectF& area, const BarChart& chart, bool inRow) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double box = metrics.height() * 0.7;
    QPointF at = area.topLeft();
    for (const ChartSeries& series : chart.series) {
        if (!series.inLegend || !series.shown) {
            continue;
        }
        painter.fillRect(QRectF(at.x(), at.y() + (metrics.height() - box) / 2, box, box),
                         series.colour);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(at.x() + box * 1.5, at.y() + metrics.ascent()), series.title);
        if (inRow) {
            at.rx() += box * 3 + metrics.horizontalAdvance(series.title);
        } else {
            at.ry() += metrics.height() * 1.3;
        }
    }
}

// A bar of zero height draws nothing. The flat looks fill the front face with plain colour or with
// a vertical gradient from lighter at the top.
void paintBar(QPainter& painter, QRectF bar, const QColor& colour, BarLook look, double depth) {
    if (bar.height() <= 0.0) {
        return;
    }
    const bool threeD = look == BarLook::Normal3D || look == BarLook::Gradient3D;
    const bool gradient = look == BarLook::Gradient || look == BarLook::Gradient3D;
    if (look == BarLook::Cylinder) {
        // The cap height is the smaller of 30% of the width and twice the depth: a 20 px wide bar
        // with depth 2 gets a cap 4 px high. The bottom ellipse uses the side's brush and rounds
        // the foot. The lighter top ellipse is drawn last, over the side.
        const double cap = std::min(bar.width() * 0.3, depth * 2);
        QLinearGradient side(bar.topLeft(), bar.topRight());
        side.setColorAt(0, colour.darker(130));
        side.setColorAt(0.4, colour.lighter(140));
        side.setColorAt(1, colour.darker(150));
        painter.setPen(Qt::NoPen);
        painter.setBrush(side);
        painter.drawRect(bar);
        painter.drawEllipse(QRectF(bar.left(), bar.bottom() - cap / 2, bar.width(), cap));
        painter.setBrush(colour.lighter(120));
        painter.drawEllipse(QRectF(bar.left(), bar.top() - cap / 2, bar.width(), cap));
        return;
    }
    // The top and right faces are shifted right and up by the depth. They are drawn before the
    // front, so the front covers their inner edges.
    if (threeD) {
        const QPointF shift(depth, -depth);
        QPolygonF top(
            {bar.topLeft(), bar.topLeft() + shift, bar.topRight() + shift, bar.topRight()});
        QPolygonF right(
            {bar.topRight(), bar.topRight() + shift, bar.bottomRight() + shift, bar.bottomRight()});
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.lighter(130));
        painter.drawPolygon(top);
        painter.setBrush(colour.darker(140));
        painter.drawPolygon(right);
    }
    if (gradient) {
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, colour.lighter(160));
        fill.setColorAt(1, colour);
        painter.fillRect(bar, fill);
    } else {
        painter.fillRect(bar, colour);
    }
}

} // namespace

void paintChart(QPainter& painter, const QRectF& rect, const BarChart& chart) {
    // The caller's font, pen, brush and render hints come back unchanged after restore() at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double px = pixel(painter);
    QRectF plot = rect.adjusted(2 * px, 2 * px, -2 * px, -2 * px);

    if (!chart.title.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        bold.setPointSizeF(9);
        painter.setFont(bold);
        const QFontMetricsF titleMetrics(bold, painter.device());
        // The frame is centred on the plot, with 4 px padding either side of the text. The plot
        // then starts 4 px below the frame.
        const QRectF titleRect(plot.center().x() - titleMetrics.horizontalAdvance(chart.title) / 2 -
                                   4 * px,
                               plot.top(), titleMetrics.horizontalAdvance(chart.title) + 8 * px,
                               titleMetrics.height() + 4 * px);
        painter.setPen(QPen(QColor(Qt::blue), px));
        painter.drawRect(titleRect);
        painter.drawText(titleRect, Qt::AlignCenter, chart.title);
        painter.setFont(font);
        plot.setTop(titleRect.bottom() + 4 * px);
    }
    if (chart.legend == LegendPlace::Top) {
        // A top legend is one row, starting 40 px in from the left. The plot moves down 1.6 lines
        // to leave room for it.
        paintLegend(painter,
                    QRectF(plot.left() + 40 * px, plot.top(), plot.width(), metrics.height()),
                    chart, true);
        plot.setTop(plot.top() + metrics.height() * 1.6);
    } else if (chart.legend == LegendPlace::Right) {
        // A right legend takes a quarter of the plot width, at most 110 px, and starts a third of
        // the way down. The plot loses that width plus 4 px.
        const double width = std::min(plot.width() * 0.25, 110 * px);
        paintLegend(painter, QRectF(plot.right() - width, plot.top() + plot.height() / 3, width, 0),
                    chart, false);
        plot.setRight(plot.right() - width - 4 * px);
    }

    double labelWidth = 0.0;
    for (const QString& label : chart.categories) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    }
    // Because the labels stand upright, the space under the plot is the longest label's width plus
    // 4 px. That space is never more than 40% of the plot height.
    plot.setBottom(plot.bottom() - std::min(labelWidth + 4 * px, plot.height() * 0.4));
    double step = 1.0;
    const Range range = valueRange(chart, &step);
    // The left margin is the width of the top value, printed as a whole number, plus 6 px.
    plot.setLeft(plot.left() + metrics.horizontalAdvance(QString::number(range.high, 'f', 0)) +
                 6 * px);
    // This maps range.low to the plot bottom and range.high to the top, in a straight line.
    // Example: with range 0..40 and a plot 200 px high, the value 10 sits 50 px above the bottom.
    const auto y = [&](double value) {
        return plot.bottom() - (value - range.low) / (range.high - range.low) * plot.height();
    };

    // Value axis, whole numbers without separators, and its grid.
    painter.setPen(QPen(QColor(200, 200, 200), px * 0.5));
    // The limit of high plus half a step keeps the top line even if adding the steps drifts
    // slightly past high. With 0..40 in steps of 10, this gives five lines. The pen switches to
    // black for each label and back to grey for the next grid line.
    for (double value = range.low; value <= range.high + step / 2; value += step) {
        painter.drawLine(QPointF(plot.left(), y(value)), QPointF(plot.right(), y(value)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), y(value) - metrics.height() / 2,
                                plot.left() - rect.left() - 3 * px, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value, 'f', 0));
        painter.setPen(QPen(QColor(200, 200, 200), px * 0.5));
    }
    painter.setPen(QPen(Qt::black, px));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // The zero line is drawn solid over the grid. Bars stand on it, or hang below it for negative
    // values.
    painter.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));

    const int categories = int(chart.categories.size());
    if (categories > 0) {
        // Each category gets an equal slot. The bars share the middle 70% of it, leaving 15% on
        // each side. Example: with a 50 px slot and two shown bar series, each bar is 17.5 px
        // wide. The first starts 7.5 px into the slot and the second at 25 px.
        const double slot = plot.width() / categories;
        int barSeries = 0;
        for (const ChartSeries& series : chart.series) {
            barSeries += series.shown && series.kind == SeriesKind::Bars ? 1 : 0;
        }
        // The depth is 5% of the slot for the 3D and cylinder looks, and 0 for the flat ones.
        const double depth =
            chart.look == BarLook::Normal || chart.look == BarLook::Gradient ? 0.0 : slot * 0.05;
        const double barWidth = barSeries > 0 ? slot * 0.7 / barSeries : 0.0;
        int barIndex = 0;
        for (const ChartSeries& series : chart.series) {
            if (!series.shown) {
                continue;
            }
            if (series.kind == SeriesKind::Bars) {
                // Values past the last category are ignored. A series with fewer values leaves the
                // later categories empty.
                for (int k = 0; k < categories && k < int(series.values.size()); ++k) {
                    const double left = plot.left() + k * slot + slot * 0.15 + barIndex * barWidth;
                    const double value = series.values[size_t(k)];
                    // Taking the max and min against zero makes the rectangle run from the zero
                    // line to the value in either direction, so its height is never negative.
                    QRectF bar(QPointF(left, y(std::max(value, 0.0))),
                               QPointF(left + barWidth, y(std::min(value, 0.0))));
                    paintBar(painter, bar, series.colour, chart.look, depth);
                }
                // barIndex counts only shown bar series. Bars of hidden series leave no gap, and
                // line series take no bar position.
                ++barIndex;
                continue;
            }
            QPen pen(series.colour, 2 * px);
            pen.setStyle(series.kind == SeriesKind::DashedLine ? Qt::DashLine : Qt::SolidLine);
            painter.setPen(pen);
            QPolygonF points;
            for (int k = 0; k < categories && k < int(series.values.size()); ++k) {
                // Line points sit at the centre of each category slot, not at a bar position.
                points << QPointF(plot.left() + (k + 0.5) * slot, y(series.values[size_t(k)]));
            }
            painter.drawPolyline(points);
        }
        // Category labels, turned a quarter turn, reading upwards.
        painter.setPen(Qt::black);
        for (int k = 0; k < categories; ++k) {
            painter.save();
            // After the 270-degree turn, the text's x axis points up the page. The label rectangle
            // lies below the origin, and right alignment ends every label 2 px under the origin,
            // so the labels line up just below the plot. The ascent/2 shift centres each label on
            // its slot.
            painter.translate(plot.left() + (k + 0.5) * slot + metrics.ascent() / 2,
                              plot.bottom() + 3 * px);
            painter.rotate(270);
            painter.drawText(
                QRectF(-labelWidth - 2 * px, -metrics.height(), labelWidth, metrics.height()),
                Qt::AlignRight | Qt::AlignVCenter, chart.categories[k]);
            painter.restore();
        }
    }
    painter.restore();
}

ChartItem chartItem(const QRectF& rect, const BarChart& chart) {
    // The lambda holds its own copy of the chart, so the item can still draw after the original
    // chart is gone. It draws into the rectangle the painter passes in, not into rect.
    return ChartItem{rect, chart.title, [chart](QPainter& painter, const QRectF& target) {
                         paintChart(painter, target, chart);
                     }};
}

} // namespace report

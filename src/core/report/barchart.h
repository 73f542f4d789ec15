#pragma once

#include "core/report/reportitems.h"

#include <QColor>
#include <QStringList>
#include <vector>

// Bar and line charts as data, drawn by one painter function: on screen, in the preview, on
// paper and in PDF alike, without a display.
namespace report {

enum class SeriesKind { Bars, Line, DashedLine };

struct ChartSeries {
    QString title;
    SeriesKind kind = SeriesKind::Bars;
    QColor colour;
    bool inLegend = true;
    bool shown = true;
    std::vector<double> values = {}; // one per category
};

// The look of the bars: flat or with a colour gradient, in 3D with a depth of 5 percent, or as
// cylinders.
enum class BarLook { Normal, Gradient, Normal3D, Gradient3D, Cylinder };

enum class LegendPlace { None, Top, Right };

struct BarChart {
    QString title; // drawn blue, bold and framed above the plot when set
    QStringList categories;
    std::vector<ChartSeries> series;
    LegendPlace legend = LegendPlace::None;
    BarLook look = BarLook::Normal;
};

// Draws the chart into the rectangle: the value axis from 0 (or below, for negative values) up
// to what the data needs, category labels turned a quarter turn under the plot.
void paintChart(QPainter& painter, const QRectF& rect, const BarChart& chart);

// A report item that draws the chart into its rectangle.
ChartItem chartItem(const QRectF& rect, const BarChart& chart);

} // namespace report

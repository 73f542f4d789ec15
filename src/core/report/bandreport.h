#pragma once

#include "core/report/reportitems.h"

#include <QMarginsF>
#include <QPageLayout>
#include <functional>
#include <vector>

// The band engine: a report described as bands, laid out into pages.
namespace report {

// A horizontal strip of a page. Its items are placed relative to its top-left corner, which
// lies on the left margin.
struct Band {
    double height = 0.0; // mm
    std::vector<Item> items;

    Band& text(const QRectF& rect, const QString& text, const TextStyle& style = {});
    Band& line(const QLineF& line, const QColor& colour = QColor(Qt::black), double width = 0.2);
    Band& box(const QRectF& rect, const QColor& fill, const QColor& frame = QColor(),
              double frameWidth = 0.2);
    Band& picture(const QRectF& rect, const QImage& image);
    Band& add(Item item);
};

// A report as bands: on every page the page header, the column header and the page footer at
// the bottom; between them the detail bands, one per row, as many as fit; after the last row
// the summary. A report without rows still prints one page.
struct BandReport {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0}; // mm
    std::function<Band(int page)> pageHeader;
    Band columnHeader;
    int rowCount = 0;
    std::function<Band(int row)> detail;
    // Backgrounds the detail bands take in turn, starting with the first colour at the first
    // row; none when empty.
    std::vector<QColor> rowBackgrounds;
    Band summary;
    std::function<Band(int page)> pageFooter;
};

// A4 in millimetres, in the orientation asked.
QSizeF a4(QPageLayout::Orientation orientation);

// The width of the bands: the page between its left and right margins.
double bandWidth(const BandReport& report);

std::vector<Page> layOut(const BandReport& report);

} // namespace report

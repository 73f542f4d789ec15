/*
 * Keeps a report::BarChart and repaints it on a white background with report::paintChart whenever
 * the chart or only its look changes.
 */
#include "ui/widgets/chartview.h"

#include <QPainter>

ChartView::ChartView(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    setMinimumSize(400, 250);
}

void ChartView::setChart(report::BarChart chart) {
    chart_ = std::move(chart);
    update();
}

void ChartView::setLook(report::BarLook look) {
    // Keeps the chart's data and changes only how it is drawn.
    chart_.look = look;
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    report::paintChart(painter, QRectF(rect()), chart_);
}

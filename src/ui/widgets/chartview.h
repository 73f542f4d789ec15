#pragma once

#include "core/report/barchart.h"

#include <QWidget>

// A chart on screen, drawn by the same function that draws it in the prints.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void setChart(report::BarChart chart);
    const report::BarChart& chart() const { return chart_; }
    void setLook(report::BarLook look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    report::BarChart chart_;
};

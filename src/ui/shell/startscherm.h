#pragma once

#include <QWidget>

class QProgressBar;

// The start-up window: a borderless picture with a progress gauge that advances as the
// program creates its screens.
class TForm28 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGaugeMaximum = 38;

    explicit TForm28(QWidget* parent = nullptr);

    // Advances the gauge by the step, stopping at its maximum, and paints at once.
    void advance(int step = 2);
    int progress() const;

private:
    QProgressBar* gauge_;
};

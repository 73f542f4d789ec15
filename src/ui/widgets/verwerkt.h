#pragma once

#include <QTimer>
#include <QWidget>

class QEnterEvent;

// The short confirmation "Gegevens verwerkt in de administratie" shown after data has been saved.
// It appears over the screen that saved, leaves the keyboard focus there, and disappears by
// itself after a moment or as soon as the mouse moves over it.
class TForm12 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDisplayMs = 1500;

    explicit TForm12(QWidget* parent = nullptr);

    // Shows the popup centred over the area (the screen when null) without blocking; showing it
    // again while visible starts the countdown afresh.
    void showOver(QWidget* area);
    // Milliseconds until the popup hides itself, -1 when it is not counting down.
    int remainingMs() const { return timer_.remainingTime(); }

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    void dismiss();
    QRect targetArea(QWidget* area) const;

    QTimer timer_;
};

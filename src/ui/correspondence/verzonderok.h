#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The popup "Brief is verzonden per e-mail": a borderless dark green window centred on its
// owner. It hides itself after three seconds, or at once when the mouse moves over the text.
class TForm24 : public QWidget {
    Q_OBJECT

public:
    explicit TForm24(QWidget* owner);

    QLabel* text() const { return text_; }
    // Shows the popup again over its owner, for another three seconds.
    void popUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* text_;
    QTimer hideTimer_;
};

#pragma once

#include <QFrame>

// "Herindexeren van de indexen" / "Even geduld a.u.b.": the panel a screen shows over itself
// while it packs and re-indexes a table, which blocks the screen for a moment.
class WaitingPanel : public QFrame {
public:
    static constexpr int kLingerMs = 1000;

    explicit WaitingPanel(QWidget* screen);

    // Shows the panel in the middle of the screen and paints it at once, before the work starts.
    void showCentred();
    // Hides it once the user has had a moment to see that the work is done.
    void hideSoon();
};

#pragma once

#include <QWidget>
#include <array>

class DbfTable;
class QToolButton;

// Four picture buttons that move through the rows of a list: first, previous, next, last. A
// button is enabled only when it can move: first and previous unless the current row is the
// first, next and last unless it is the last; none without rows.
class RowNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Move { First, Prior, Next, Last };

    explicit RowNavigator(QWidget* parent = nullptr);

    QToolButton* button(Move move) const { return buttons_[size_t(move)]; }

    // Sets the buttons for the 1-based row of `rows` (0 for no current row).
    void showPosition(int row, int rows);
    // Held down, previous and next keep moving: after 400 ms, then every 100 ms.
    void setAutoRepeat(bool repeat);
    // The hints of first, previous, next and last.
    void setHints(const QStringList& hints);

signals:
    void moveRequested(RowNavigator::Move move);

private:
    std::array<QToolButton*, 4> buttons_{};
};

// Moves the table as the navigator asks; throws DataError as the table does.
void moveTable(DbfTable& table, RowNavigator::Move move);

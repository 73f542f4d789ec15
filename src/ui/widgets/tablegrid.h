#pragma once

#include <QColor>
#include <QTableView>
#include <functional>

// How the selected row of a grid is drawn.
struct RowStyle {
    QColor text;
    QColor background;
    bool bold = false;
};

// Red on white; bold while the grid does not have the focus, so the chosen row stays easy to
// find while the user works elsewhere on the screen.
RowStyle selectedRowStyle(bool gridHasFocus);

using SelectedRowStyle = std::function<RowStyle(bool gridHasFocus)>;

class SelectedRowDelegate;

// A grid over a table: whole rows, one at a time, the selected row drawn as selectedRowStyle()
// unless the screen asks for its own style. QAbstractItemView redraws the viewport on every
// focus change, which keeps the weight current. Rows are one line high. The arrow keys move
// between rows; Tab and Shift+Tab leave the grid for the screen's next or previous control.
class TableGrid : public QTableView {
    Q_OBJECT
public:
    explicit TableGrid(QWidget* parent = nullptr);

    void setSelectedRowStyle(SelectedRowStyle style);

private:
    SelectedRowDelegate* delegate_;
};

/*
 * A delegate restyles selected cells by whether their view has the focus, using selectedRowStyle.
 * The grid installs that delegate along with single, whole-row selection.
 */
#include "tablegrid.h"

#include "widgets/wincolor.h"

#include <QStyledItemDelegate>

namespace {

class SelectedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected)) {
            return;
        }
        // A delegate painting without a widget counts as unfocused, so the selected row is then
        // drawn bold.
        const bool gridHasFocus = option->widget && option->widget->hasFocus();
        const RowStyle style = selectedRowStyle(gridHasFocus);
        option->palette.setColor(QPalette::Highlight, style.background);
        option->palette.setColor(QPalette::HighlightedText, style.text);
        option->backgroundBrush = style.background;
        option->font.setBold(style.bold);
    }
};

} // namespace

RowStyle selectedRowStyle(bool gridHasFocus) {
    return RowStyle{winColor(255), QColor(Qt::white), !gridHasFocus};
}

TableGrid::TableGrid(QWidget* parent)
    : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is parented to the grid, so Qt deletes it with the grid.
    setItemDelegate(new SelectedRowDelegate(this));
}

/*
 * A QTableView set up for single, whole-row selection. Its selected row is painted by a delegate
 * that asks a SelectedRowStyle callback, given whether the grid has focus, for the background, the
 * text colour and whether to use bold.
 */
#include "ui/widgets/tablegrid.h"

#include "core/report/wincolor.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

class SelectedRowDelegate : public QStyledItemDelegate {
public:
    SelectedRowDelegate(SelectedRowStyle style, QObject* parent)
        : QStyledItemDelegate(parent)
        , style_(std::move(style)) {}

    void setStyle(SelectedRowStyle style) { style_ = std::move(style); }

protected:
    // Only selected cells are changed; the style is asked again on every paint, so a change of
    // focus shows on the next repaint.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected)) {
            return;
        }
        // option->widget may be null; no widget counts as no focus.
        const bool gridHasFocus = option->widget && option->widget->hasFocus();
        const RowStyle style = style_(gridHasFocus);
        option->palette.setColor(QPalette::Highlight, style.background);
        option->palette.setColor(QPalette::HighlightedText, style.text);
        // Sets both the palette highlight and the background brush, so the row takes the colour
        // whichever one the style paints.
        option->backgroundBrush = style.background;
        option->font.setBold(style.bold);
    }

private:
    SelectedRowStyle style_;
};

RowStyle selectedRowStyle(bool gridHasFocus) {
    // Selected text is white on winColor(255), and bold only while the grid lacks focus.
    return RowStyle{winColor(255), QColor(Qt::white), !gridHasFocus};
}

TableGrid::TableGrid(QWidget* parent)
    : QTableView(parent)
    , delegate_(new SelectedRowDelegate(selectedRowStyle, this)) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setItemDelegate(delegate_);
    // One line a row, as a register is read: a long value is cut with "…", not wrapped.
    setWordWrap(false);
    // Each row is one text line high plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

void TableGrid::setSelectedRowStyle(SelectedRowStyle style) {
    delegate_->setStyle(std::move(style));
    // Repaints at once so the new style shows without waiting for a move.
    viewport()->update();
}

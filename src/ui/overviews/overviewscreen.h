#pragma once

#include "core/statements/overviewfilters.h"
#include "ui/preview/reportpreview.h"
#include "ui/shell/functionscreen.h"
#include "ui/widgets/dbftablemodel.h"

class QPushButton;
class DbfTable;
class TDBFilterPanel;
class TableGrid;
struct AppState;

// A list of one table with a filter panel and a print of what the list shows: the shape of the
// journal and open-item overviews. The filter is the table's own, so the print holds exactly
// the rows the grid shows. Shown, the screen switches the filter on; closed, it empties the
// boxes and switches the filter off, so other screens see every row again.
class OverviewScreen : public FunctionScreen {
    Q_OBJECT
public:
    TDBFilterPanel* filterPanel() const { return filter_; }
    TableGrid* grid() const { return grid_; }
    const ReportPreviewer& preview() const { return preview_; }

protected:
    struct Print {
        QString title;
        QString fileName;
        ReportPreviewer::Producer pages;
    };

    OverviewScreen(const QString& caption, DbfTable& table, const std::vector<FilterBox>& boxes,
                   std::vector<DbfTableModel::Column> columns, Print print, AppState& state,
                   QWidget* parent);

    DbfTable& table() const { return table_; }
    AppState& state() const { return state_; }
    DbfTableModel* model() const { return model_; }
    TableCursorLink* cursorLink() const { return link_; }

    // "Afdrukken": the print preview of the list as it is filtered, unless it is open already.
    QPushButton* makePrintButton(QWidget* parent);

    // Runs after the grid shows the table's rows anew: after a filter change and on show.
    virtual void rowsChanged() {}
    // Runs before the print is produced and before the screen closes.
    virtual void storePending() {}
    // Shows the table's rows as they are now, keeping the grid on the table's row.
    void showRows();

    void prepareForShow() override;
    void cleanUpOnClose() override;

private:
    void switchFilter(bool on);

    DbfTable& table_;
    AppState& state_;
    TDBFilterPanel* filter_;
    TableGrid* grid_;
    DbfTableModel* model_;
    TableCursorLink* link_;
    ReportPreviewer preview_;
};

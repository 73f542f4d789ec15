/*
 * Builds and runs the common part of the overview screens: the filter panel, the grid, the table
 * model, the link between grid and model, and the print preview. Any change in a filter box
 * reloads the model and calls the subclass's rowsChanged. Showing the screen switches the filter
 * on and fills the grid. Closing it first stores pending changes, then clears the filter boxes,
 * switches the filter off and reloads the grid.
 */
#include "ui/overviews/overviewscreen.h"

#include "core/settings/appstate.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QHeaderView>
#include <QPushButton>

// The members are set up in the header's order, so link_ is made after grid_ and model_, the two
// objects it joins.
OverviewScreen::OverviewScreen(const QString& caption, DbfTable& table,
                               const std::vector<FilterBox>& boxes,
                               std::vector<DbfTableModel::Column> columns, Print print,
                               AppState& state, QWidget* parent)
    : FunctionScreen(caption, parent)
    , table_(table)
    , state_(state)
    , filter_(new TDBFilterPanel(table, this))
    , grid_(new TableGrid(this))
    , model_(new DbfTableModel(table, std::move(columns), this))
    , link_(new TableCursorLink(grid_, model_))
    , preview_(print.title, print.fileName, std::move(print.pages)) {
    filter_->setObjectName(QStringLiteral("DBFilterPanel1"));
    filter_->setHeading(QStringLiteral("FILTER"));
    filter_->addFields(boxes);
    // Each edit in a filter box refilters the list and refreshes the grid straight away.
    connect(filter_, &TDBFilterPanel::OnEditChange, this, &OverviewScreen::showRows);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
}

QPushButton* OverviewScreen::makePrintButton(QWidget* parent) {
    auto* print = new QPushButton(QStringLiteral("Afdrukken"), parent);
    print->setObjectName(QStringLiteral("Afdrukken"));
    connect(print, &QPushButton::clicked, this, [this] {
        // A click while the preview is already busy is ignored.
        if (preview_.busy()) {
            return;
        }
        // Pending changes are stored first, so the print shows them.
        storePending();
        preview_.open(this);
    });
    return print;
}

void OverviewScreen::showRows() {
    model_->reload();
    rowsChanged();
}

void OverviewScreen::prepareForShow() {
    // The number format is set before the rows are loaded, so the first view already uses it.
    model_->setNumberFormat(state_.numberFormat);
    switchFilter(true);
    showRows();
    grid_->setFocus();
}

void OverviewScreen::cleanUpOnClose() {
    // Pending changes are stored while the row they belong to is still in the filtered list.
    storePending();
    guarded([this] { filter_->clearEntries(); });
    switchFilter(false);
    showRows();
}

void OverviewScreen::switchFilter(bool on) {
    // The filter is switched only when its state differs.
    if (on != filter_->filterActive()) {
        guarded([this, on] { filter_->setFilterActive(on); });
    }
}

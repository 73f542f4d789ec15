/*
 * Defines the three columns of an open-item grid and sizes a TableGrid for them.
 */
#include "ui/widgets/openitemgrid.h"

#include "core/data/fieldnames.h"
#include "ui/widgets/tablegrid.h"

#include <QHeaderView>

std::vector<DbfTableModel::Column> openItemColumns() {
    using Kind = DbfTableModel::Kind;
    // sizeOpenItemColumns depends on these positions: date 0, description 1, amount 2.
    return {{field::kDatum, QStringLiteral("Datum"), Kind::Date},
            {field::kOmschrijving, QStringLiteral("Omschrijving")},
            {field::kBedrag, QStringLiteral("Bedrag"), Kind::Amount}};
}

void sizeOpenItemColumns(TableGrid* grid) {
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    QFont bold = grid->font();
    bold.setBold(true);
    // Widths are measured in bold because the selected row is painted bold while the grid lacks
    // focus. Each sample text gets 16 extra pixels.
    const QFontMetrics metrics(bold);
    grid->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("00-00-0000")) + 16);
    grid->setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("-000,000.00")) + 16);
    // The description takes whatever width the fixed date and amount columns leave.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

#pragma once

#include "ui/widgets/dbftablemodel.h"

#include <vector>

class TableGrid;

// The columns of an open-item table in a grid: date, description, amount.
std::vector<DbfTableModel::Column> openItemColumns();

// Read-only rows; the date and amount columns wide enough for the bold selected row, the
// description taking the rest.
void sizeOpenItemColumns(TableGrid* grid);

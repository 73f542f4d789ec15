#pragma once

#include "core/data/dbfformat.h"

#include <QString>
#include <vector>

// The file name and fields of each of the eight tables of an administration.
namespace schemas {

struct TableSchema {
    QString fileName;
    std::vector<dbf::FieldDef> fields;
};

const TableSchema& leden();
const TableSchema& rekeningen();
const TableSchema& journaal();
const TableSchema& teontvangen();
const TableSchema& tebetalen();
const TableSchema& mailtjes();
const TableSchema& hulp();
const TableSchema& begroting();

const std::vector<const TableSchema*>& all();

// Month field names of the member table for the previous, current and next year.
const std::vector<QString>& previousYearMonths();
const std::vector<QString>& currentYearMonths();
const std::vector<QString>& nextYearMonths();

} // namespace schemas

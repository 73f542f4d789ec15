/*
 * Presents a DbfTable as a read-only Qt table model and keeps a grid's selection in step with the
 * table's cursor. DbfTableModel maps each column's field name to a field number and caches the row
 * count. It does this again on every reset: the constructor, setColumns and reload. Each cell is
 * then read through rowView(row + 1), so the table's cursor does not move, and is formatted by the
 * column's kind or the field's type. TableCursorLink turns a row the user picks into a moveTo on
 * the table, and selects the table's recNo after a model reset or a showTablePosition call. The
 * following_ flag keeps that selection from being treated as a user move.
 */
#include "ui/widgets/dbftablemodel.h"

#include "core/data/cp1252.h"
#include "core/data/dataerror.h"
#include "ui/widgets/errorbox.h"

#include <QAbstractItemView>

#include <cmath>

namespace {

// Every date in the grid uses this format, whether from a Kind::Date column or a date field in a
// Text column.
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// The stored bytes of a field without the padding blanks around them.
QString storedText(const RecordView& record, int fieldNo) {
    // Trailing blanks and NULs are cut first, then leading blanks only; "  AB \0\0" becomes "AB".
    QByteArrayView bytes = record.rawText(fieldNo);
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0')) {
        bytes.chop(1);
    }
    while (!bytes.isEmpty() && bytes.front() == ' ') {
        bytes = bytes.sliced(1);
    }
    return cp1252::decode(bytes.data(), bytes.size());
}

// A field typed Date is parsed from its raw bytes; a blank or unparseable date gives an empty
// string.
QString dateText(const RecordView& record, int fieldNo, dbf::FieldType type) {
    if (type != dbf::FieldType::Date) {
        return storedText(record, fieldNo); // a date kept as free text shows as typed
    }
    const QDate date = dbf::parseDate(record.rawText(fieldNo).data());
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

// Rounds before fixed formatting with no decimals: 2.5 gives "3", and -0.4 rounds to -0, which the
// + 0.0 turns into "0".
QString wholeNumberText(double value) {
    // Adding 0.0 turns a rounded -0 into 0.
    return QString::number(std::round(value) + 0.0, 'f', 0);
}

// Used by alignmentOf: these kinds align right unless the column sets an alignment.
bool isNumberKind(DbfTableModel::Kind kind) {
    return kind == DbfTableModel::Kind::Amount || kind == DbfTableModel::Kind::WholeNumber;
}

} // namespace

// --- DbfTableModel ---------------------------------------------------------------------------

DbfTableModel::Column::Column(QString field, QString header, Kind kind, Qt::Alignment alignment)
    : field(std::move(field))
    , header(std::move(header))
    , kind(kind)
    , alignment(alignment) {
}

DbfTableModel::Column
DbfTableModel::Column::computed(QString header, std::function<QString(const RecordView&)> value,
                                Qt::Alignment alignment) {
    // A computed column has no field, so resolveFields gives it -1 and text() calls value before
    // kind is looked at; the kind only gives it left alignment by default.
    Column column(QString(), std::move(header), Kind::Text, alignment);
    column.value = std::move(value);
    return column;
}

DbfTableModel::DbfTableModel(DbfTable& table, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , table_(table)
    , columns_(std::move(columns)) {
    resolveFields();
    // rows_ is what views are told until the next reset, even if the table gains or loses rows
    // meanwhile.
    rows_ = table_.recordCount();
}

void DbfTableModel::setColumns(std::vector<Column> columns) {
    // A reset makes views requery the column count and headers; the field numbers are resolved
    // against the table as it is now.
    beginResetModel();
    columns_ = std::move(columns);
    resolveFields();
    rows_ = table_.recordCount();
    endResetModel();
}

void DbfTableModel::setNumberFormat(const NumberFormat& format) {
    format_ = format;
    // Amounts are formatted at display time, so repainting every cell for DisplayRole suffices. An
    // empty model is skipped because index(-1, …) would be invalid.
    if (rows_ > 0 && !columns_.empty()) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::DisplayRole});
    }
}

void DbfTableModel::setRowColour(std::function<QColor(const RecordView&)> colour) {
    rowColour_ = std::move(colour);
    // Same as setNumberFormat, but only the BackgroundRole is refreshed.
    if (rows_ > 0 && !columns_.empty()) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::BackgroundRole});
    }
}

void DbfTableModel::reload() {
    beginResetModel();
    // The table may have been (re)opened since, on a file with its own field layout.
    resolveFields();
    rows_ = table_.recordCount();
    endResetModel();
}

void DbfTableModel::resolveFields() {
    // Keeps fieldNumbers_ parallel to columns_: same size and order, -1 for computed columns,
    // otherwise fieldIndex's answer, which text() range-checks.
    fieldNumbers_.clear();
    for (const Column& column : columns_) {
        fieldNumbers_.push_back(column.field.isEmpty() ? -1 : table_.fieldIndex(column.field));
    }
}

int DbfTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : rows_;
}

int DbfTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

Qt::ItemFlags DbfTableModel::flags(const QModelIndex& index) const {
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The model may be behind the table until the next reload: rows the table no longer has read
// as empty.
bool DbfTableModel::rowIsVisible(int row) const {
    // Checks against both the count views know and the live count; a row past either reads as
    // empty.
    return row >= 0 && row < rows_ && row < table_.recordCount();
}

// Returns empty for an out-of-range column or a hidden row. Model rows are 0-based and table rows
// 1-based, so model row 0 reads record 1.
QString DbfTableModel::text(int row, int column) const {
    if (column < 0 || column >= columnCount() || !rowIsVisible(row)) {
        return QString();
    }
    const Column& definition = columns_[static_cast<size_t>(column)];
    const RecordView record = table_.rowView(row + 1);
    // A computed column's callback wins over any field.
    if (definition.value) {
        return definition.value(record);
    }
    const int fieldNo = fieldNumbers_[static_cast<size_t>(column)];
    // Guards a field number resolved for an earlier layout of the table, until the next reload.
    if (fieldNo < 0 || fieldNo >= static_cast<int>(table_.fields().size())) {
        return QString();
    }
    return fieldText(record, definition, fieldNo);
}

QString DbfTableModel::fieldText(const RecordView& record, const Column& column,
                                 int fieldNo) const {
    const dbf::FieldDef& field = table_.fields()[static_cast<size_t>(fieldNo)].def;
    // The column's kind decides first; Text falls through to a choice by the field's own type.
    switch (column.kind) {
    case Kind::Date:
        return dateText(record, fieldNo, field.type);
    case Kind::Amount:
        return format_.amount(record.floatAt(fieldNo));
    case Kind::WholeNumber:
        return wholeNumberText(record.floatAt(fieldNo));
    case Kind::Text:
        break;
    }
    switch (field.type) {
    case dbf::FieldType::Date:
        return dateText(record, fieldNo, field.type);
    case dbf::FieldType::Memo:
        // A memo is read by field name; a DataError from a damaged memo is caught in data().
        return record.asString(field.name);
    default:
        return storedText(record, fieldNo);
    }
}

Qt::Alignment DbfTableModel::alignmentOf(const Column& column) const {
    // An explicit alignment wins; the default pairs left or right with vertical centring.
    if (column.alignment) {
        return column.alignment;
    }
    return (isNumberKind(column.kind) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant DbfTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount()) {
        return QVariant();
    }
    try {
        switch (role) {
        case Qt::DisplayRole:
            // Visibility is checked again here so a hidden row gives no value at all, not an empty
            // string.
            return rowIsVisible(index.row()) ? QVariant(text(index.row(), index.column()))
                                             : QVariant();
        case Qt::TextAlignmentRole:
            return int(alignmentOf(columns_[static_cast<size_t>(index.column())]));
        case Qt::BackgroundRole: {
            if (!rowColour_ || !rowIsVisible(index.row())) {
                return QVariant();
            }
            // The colour callback gets the same 1-based record view that text() reads.
            const QColor colour = rowColour_(table_.rowView(index.row() + 1));
            // An invalid colour yields no value, so the view keeps its own background.
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        default:
            return QVariant();
        }
    } catch (const DataError&) {
        // A cell that cannot be read (a damaged memo) stays empty; painting must go on.
        return QVariant();
    }
}

QVariant DbfTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and unknown sections get Qt's default, the row numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const Column& column = columns_[static_cast<size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        // An empty heading falls back to the field name.
        return column.header.isEmpty() ? column.field : column.header;
    case Qt::TextAlignmentRole:
        return int(alignmentOf(column));
    default:
        return QVariant();
    }
}

// --- TableCursorLink -------------------------------------------------------------------------

TableCursorLink::TableCursorLink(QAbstractItemView* grid, DbfTableModel* model)
    : QObject(grid)
    , grid_(grid)
    , model_(model) {
    // setModel is called only when needed, because it replaces the selection model that the
    // connection below must use.
    if (grid->model() != model) {
        grid->setModel(model);
    }
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { userMoved(current); });
    // Connected after the grid's own handling of the reset, so the selection set here stays.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        selectTableRow();
        emit currentRecordChanged();
    });
    // The grid starts on the table's current row.
    selectTableRow();
}

int TableCursorLink::currentRow() const {
    // grid_ is a QPointer and is null once the grid is gone; no current index gives -1.
    const QModelIndex current = grid_ ? grid_->currentIndex() : QModelIndex();
    return current.isValid() ? current.row() : -1;
}

void TableCursorLink::showTablePosition() {
    // Emits only when following the table actually changed the selected row.
    const int before = currentRow();
    selectTableRow();
    if (currentRow() != before) {
        emit currentRecordChanged();
    }
}

void TableCursorLink::selectTableRow() {
    if (!grid_ || !model_) {
        return;
    }
    QItemSelectionModel* selection = grid_->selectionModel();
    // recNo is 1-based, so record 1 is row 0; an inactive table gives -1, which clears the
    // selection.
    const int row = model_->table().active() ? model_->table().recNo() - 1 : -1;
    // Makes userMoved ignore the currentRowChanged that setCurrentIndex or clear raises, so the
    // table is not moved back.
    following_ = true;
    // A row the model does not have yet, for example before a reload, clears the selection.
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex index = model_->index(row, 0);
        // ClearAndSelect with Rows selects the whole row and drops any previous selection.
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    } else {
        selection->clear();
    }
    following_ = false;
}

void TableCursorLink::userMoved(const QModelIndex& current) {
    if (following_ || !model_) {
        return;
    }
    DbfTable& table = model_->table();
    // With no valid index or an inactive table, nothing moves, but the change is still announced.
    if (current.isValid() && table.active()) {
        try {
            // The leave step runs before moveTo; if either throws, the rest is skipped and the
            // message is shown over the grid.
            if (leaveRow_) {
                leaveRow_();
            }
            // Leaving a row posts an edit in progress, which can fail.
            table.moveTo(current.row() + 1);
        } catch (const DataError& error) {
            showError(grid_, error.message());
        }
    }
    // Emitted even after a failed move.
    emit currentRecordChanged();
}

#pragma once

#include "core/data/dbftable.h"
#include "core/settings/numberformat.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>
#include <vector>

class QAbstractItemView;

// A read-only grid model over a live table: row i is the table's i-th visible row (after its
// index order and filter), one column per listed field. Cells are read straight from the table
// without moving its cursor. Call reload() after the table changed its rows (a post, a delete,
// a filter change); changed values of existing rows show on the next repaint.
class DbfTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // How a column shows its field.
    enum class Kind {
        Text,        // the stored text; a date field as dd-MM-yyyy
        Date,        // dd-MM-yyyy, empty for no date
        Amount,      // ",0.00": thousands separators, two decimals
        WholeNumber, // rounded to a whole number
    };

    struct Column {
        // A column showing a field; the heading is the field name when empty. Without an
        // alignment, numbers align right and the rest left.
        Column(QString field, QString header = QString(), Kind kind = Kind::Text,
               Qt::Alignment alignment = {});
        // A column whose text is computed from the record instead of read from one field, e.g.
        // an account name looked up in another table.
        static Column computed(QString header, std::function<QString(const RecordView&)> value,
                               Qt::Alignment alignment = {});

        QString field;
        QString header;
        Kind kind = Kind::Text;
        Qt::Alignment alignment;
        std::function<QString(const RecordView&)> value;
    };

    explicit DbfTableModel(DbfTable& table, std::vector<Column> columns = {},
                           QObject* parent = nullptr);

    DbfTable& table() const { return table_; }

    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return columns_; }

    // The separators used for amounts (the administration's decimal-comma setting).
    void setNumberFormat(const NumberFormat& format);

    // A background colour per row, e.g. by account number; an invalid colour keeps the grid's
    // own.
    void setRowColour(std::function<QColor(const RecordView&)> colour);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cell text as shown in the grid.
    QString text(int row, int column) const;

public slots:
    // Rereads the rows of the table: after a post, a delete or a change of its filter.
    void reload();

private:
    bool rowIsVisible(int row) const;
    QString fieldText(const RecordView& record, const Column& column, int fieldNo) const;
    Qt::Alignment alignmentOf(const Column& column) const;
    void resolveFields();

    DbfTable& table_;
    std::vector<Column> columns_;
    std::vector<int> fieldNumbers_; // per column; -1 when the table has no such field
    NumberFormat format_;
    std::function<QColor(const RecordView&)> rowColour_;
    int rows_ = 0;
};

// Keeps a grid and its table on the same row: a row the user selects (click or keys) becomes the
// table's current row, and after the model reloads the grid selects the row the table is
// positioned on. Screens that act "on the current row" therefore act on the row the user sees
// selected. Owned by the grid.
class TableCursorLink : public QObject {
    Q_OBJECT
public:
    // Sets the model on the grid when it has another one.
    TableCursorLink(QAbstractItemView* grid, DbfTableModel* model);

    // Selects the row the table is positioned on, after the screen moved the table itself.
    void showTablePosition();
    // A step run before the user's move leaves the table's row, e.g. to store an edit in
    // progress durably; the move goes ahead after it.
    void setLeaveRowStep(std::function<void()> step) { leaveRow_ = std::move(step); }

signals:
    // The current row changed, by the user or by following the table.
    void currentRecordChanged();

private:
    int currentRow() const;
    void selectTableRow();
    void userMoved(const QModelIndex& current);

    QPointer<QAbstractItemView> grid_;
    QPointer<DbfTableModel> model_;
    bool following_ = false; // set while the grid follows the table, not the user
    std::function<void()> leaveRow_;
};

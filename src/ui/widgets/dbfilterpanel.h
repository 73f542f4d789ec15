#pragma once

#include "core/data/dbftable.h"
#include "core/data/recordfilter.h"
#include "core/statements/overviewfilters.h"

#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

// A row of labelled boxes under a heading that filters one table. Each box holds a condition on
// one field; a row passes when it meets the condition of every box with text in it. While the
// filter is active the table itself shows only passing rows, so grids, record counts, reports
// and loops over it all see the same set. After every change of a box or of the switch the
// table stands on its first passing row and OnEditChange is emitted.
class TDBFilterPanel : public QWidget {
    Q_OBJECT
public:
    // How a box compares: the whole value, the beginning of it, or anywhere in it.
    using CompareType = RecordFilter::CompareType;
    using enum RecordFilter::CompareType;

    // Box width, in characters, when none is given.
    static constexpr int kDefaultWidth = 15;

    explicit TDBFilterPanel(DbfTable& table, QWidget* parent = nullptr);

    void setHeading(const QString& heading);
    QString heading() const;

    // Boxes side by side with their labels over them (the default), or one box a line with its
    // label beside it.
    void setOrientation(Qt::Orientation orientation);

    // Adds a box for the field after the boxes added before, labelled with the field name.
    // Without a comparison, a date or number field compares exactly and any other begins-with.
    void addField(const QString& fieldName, int width = kDefaultWidth);
    void addField(const QString& fieldName, int width, CompareType compare);
    // Adds the boxes in their order, with their labels, widths and comparisons.
    void addFields(const std::vector<FilterBox>& boxes);
    // The label of a box when it should differ from the field name.
    void setLabel(const QString& fieldName, const QString& label);

    QStringList fieldNames() const;
    // The box of a field; nullptr when the panel has none.
    QLineEdit* editFor(const QString& fieldName) const;
    // The comparison a field's box uses.
    CompareType compareType(const QString& fieldName) const;

    // Installs the filter on the table (or removes it) and moves the table to its first passing
    // row. Table errors (posting an edit in progress) are thrown as DataError.
    void setFilterActive(bool active);
    bool filterActive() const { return active_; }

    // Empties every box; with the filter active the table shows all rows again.
    void clearEntries();

signals:
    void OnEditChange();

private:
    struct Box {
        QString fieldName;
        std::optional<CompareType> compare;
        QLabel* label;
        QLineEdit* edit;
    };

    void addBox(const QString& fieldName, int width, std::optional<CompareType> compare);
    void relayout();
    const Box* boxFor(const QString& fieldName) const;
    void entryChanged();
    void applyToTable();
    void postPendingEdit();
    DbfTable::Filter currentFilter() const;

    DbfTable& table_;
    QLabel* heading_;
    Qt::Orientation orientation_ = Qt::Horizontal;
    std::vector<Box> fields_;
    bool active_ = false;
    bool clearing_ = false;
};

/*
 * Keeps one Box per field, each a label and a line edit owned by the panel. The grid is rebuilt
 * whenever a box is added or the orientation changes. A change in any box text goes through
 * applyToTable, which builds a new RecordFilter predicate from all boxes. setFilterActive switches
 * the table's filtering on or off. Any edit in progress on the table is posted first.
 */
#include "ui/widgets/dbfilterpanel.h"

#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "ui/widgets/errorbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

// The most characters a box is made wide.
constexpr int kMaxWidth = 200;

} // namespace

TDBFilterPanel::TDBFilterPanel(DbfTable& table, QWidget* parent)
    : QWidget(parent)
    , table_(table)
    , heading_(new QLabel(this)) {
    heading_->setObjectName(QStringLiteral("heading"));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->hide();
    relayout();
}

void TDBFilterPanel::setHeading(const QString& heading) {
    heading_->setText(heading);
    heading_->setVisible(!heading.isEmpty());
}

QString TDBFilterPanel::heading() const {
    return heading_->text();
}

void TDBFilterPanel::setOrientation(Qt::Orientation orientation) {
    orientation_ = orientation;
    relayout();
}

void TDBFilterPanel::addField(const QString& fieldName, int width) {
    addBox(fieldName, width, std::nullopt);
}

void TDBFilterPanel::addField(const QString& fieldName, int width, CompareType compare) {
    addBox(fieldName, width, compare);
}

void TDBFilterPanel::addBox(const QString& fieldName, int width,
                            std::optional<CompareType> compare) {
    // The edit's object name is the field name, so it can be found by that name.
    Box box{fieldName, compare, new QLabel(fieldName, this), new QLineEdit(this)};
    box.edit->setObjectName(fieldName);
    box.label->setBuddy(box.edit);
    // Chooses the width in characters: 0 or a negative width gives 15, and 300 is capped at 200.
    const int characters = width > 0 ? std::min(width, kMaxWidth) : kDefaultWidth;
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box.edit);
    // Gives the pixel width: average char width × characters, plus both frame edges, plus 6. With
    // 7-pixel chars, 15 characters and a 1-pixel frame, that is 105 + 2 + 6 = 113.
    box.edit->setFixedWidth(box.edit->fontMetrics().averageCharWidth() * characters + frame + 6);
    connect(box.edit, &QLineEdit::textChanged, this, &TDBFilterPanel::entryChanged);
    fields_.push_back(box);
    relayout();
}

void TDBFilterPanel::addFields(const std::vector<FilterBox>& boxes) {
    for (const FilterBox& box : boxes) {
        addBox(box.fieldName, box.width, box.compare);
        setLabel(box.fieldName, box.shownLabel());
    }
}

void TDBFilterPanel::setLabel(const QString& fieldName, const QString& label) {
    for (Box& box : fields_) {
        // Field names match case-insensitively, and every matching box is relabelled.
        if (box.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            box.label->setText(label);
        }
    }
}

// Horizontal: the labels over their boxes, side by side. Vertical: one box a line, its label
// beside it. Either way the spare room lies beyond the boxes.
void TDBFilterPanel::relayout() {
    delete layout(); // leaves the widgets in place
    auto* grid = new QGridLayout(this);
    // The heading spans all columns and keeps row 0 even while it is hidden.
    grid->addWidget(heading_, 0, 0, 1, -1);
    const int count = static_cast<int>(fields_.size());
    for (int i = 0; i < count; ++i) {
        const Box& box = fields_[static_cast<size_t>(i)];
        if (orientation_ == Qt::Horizontal) {
            grid->addWidget(box.label, 1, i);
            grid->addWidget(box.edit, 2, i);
        } else {
            grid->addWidget(box.label, i + 1, 0);
            grid->addWidget(box.edit, i + 1, 1);
        }
    }
    if (orientation_ == Qt::Horizontal) {
        // The column after the last box takes the spare width.
        grid->setColumnStretch(count, 1);
    } else {
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(count + 1, 1);
    }
}

QStringList TDBFilterPanel::fieldNames() const {
    QStringList names;
    for (const Box& box : fields_) {
        names << box.fieldName;
    }
    return names;
}

const TDBFilterPanel::Box* TDBFilterPanel::boxFor(const QString& fieldName) const {
    for (const Box& box : fields_) {
        if (box.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            // The pointer is into fields_ and holds only until another box is added.
            return &box;
        }
    }
    return nullptr;
}

QLineEdit* TDBFilterPanel::editFor(const QString& fieldName) const {
    const Box* box = boxFor(fieldName);
    return box ? box->edit : nullptr;
}

TDBFilterPanel::CompareType TDBFilterPanel::compareType(const QString& fieldName) const {
    const Box* box = boxFor(fieldName);
    if (box && box->compare) {
        return *box->compare;
    }
    // Without a box comparison, the field's type picks the default. A field the table does not
    // have gives ctInitial.
    const int number = table_.fieldIndex(fieldName);
    return number < 0 ? ctInitial
                      : RecordFilter::defaultCompare(
                            table_.fields()[static_cast<size_t>(number)].def.type);
}

void TDBFilterPanel::setFilterActive(bool active) {
    postPendingEdit();
    active_ = active;
    if (active) {
        // The filter is set before filtering is switched on. When switching off, filtering stops
        // before the filter is cleared.
        table_.setFilter(currentFilter());
        table_.setFiltered(true);
    } else {
        table_.setFiltered(false);
        table_.setFilter({});
    }
    // Emitted even when the switch did not change.
    emit OnEditChange();
}

void TDBFilterPanel::clearEntries() {
    bool hadText = false;
    // clearing_ keeps each cleared box from applying the filter on its own. The table then gets
    // one apply and one signal, and none when every box was already empty. Here a DataError is not
    // caught.
    clearing_ = true;
    for (const Box& box : fields_) {
        hadText = hadText || !box.edit->text().isEmpty();
        box.edit->clear();
    }
    clearing_ = false;
    if (hadText) {
        applyToTable();
        emit OnEditChange();
    }
}

void TDBFilterPanel::entryChanged() {
    if (clearing_) {
        return;
    }
    try {
        applyToTable();
    } catch (const DataError& error) {
        // After an error the signal is not emitted.
        showError(this, error.message());
        return;
    }
    emit OnEditChange();
}

// Replacing the filter makes the table move to its first passing row; while the filter is off
// every row passes, so the table goes to its first row.
void TDBFilterPanel::applyToTable() {
    postPendingEdit();
    if (!active_) {
        if (table_.active()) {
            // An inactive table is not moved.
            table_.first();
        }
        return;
    }
    table_.setFilter(currentFilter());
}

// An edit in progress is posted before the rows change, so that a failing post leaves the
// table's filter as it was.
void TDBFilterPanel::postPendingEdit() {
    if (table_.active()) {
        table_.post();
    }
}

DbfTable::Filter TDBFilterPanel::currentFilter() const {
    std::vector<RecordFilter::Condition> conditions;
    for (const Box& box : fields_) {
        // Every box is passed on, empty ones included, with its own comparison or none.
        conditions.push_back({box.fieldName, box.edit->text(), box.compare});
    }
    return RecordFilter(std::move(conditions)).predicate(table_);
}

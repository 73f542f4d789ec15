#include "ui/widgets/dbfilterpanel.h"

#include "core/data/cp1252.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyle>
#include <array>
#include <cmath>

namespace {

using CompareType = TDBFilterPanel::CompareType;
using Condition = std::function<bool(const RecordView&)>;

// The most characters a box is made wide.
constexpr int kMaxWidth = 200;
// Numbers are equal when they show the same to the cent.
constexpr double kNumberTolerance = 0.005;

// What one box asks of its field.
struct Criterion {
    QString fieldName;
    std::optional<CompareType> compare;
    QString text;
};

CompareType defaultCompareFor(dbf::FieldType type) {
    switch (type) {
    case dbf::FieldType::Date:
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
    case dbf::FieldType::Logical:
        return TDBFilterPanel::ctExact;
    default:
        return TDBFilterPanel::ctInitial;
    }
}

// --- typed values ----------------------------------------------------------------------------

// A number as typed: "12.5", "12,50", "1,234.56" or "1.234,56". The last separator is the
// decimal one, unless it is the only kind and comes more than once ("1.234.567"); the others
// must group thousands.
std::optional<double> parseTypedNumber(QString text) {
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x20AC)); // €
    QString sign;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        sign = text.left(1);
        text.remove(0, 1);
    }
    static const QRegularExpression shape(QStringLiteral("^[0-9.,]*[0-9][0-9.,]*$"));
    static const QRegularExpression separator(QStringLiteral("[.,]"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    qsizetype decimalAt = text.lastIndexOf(separator);
    const bool bothKinds = text.contains(QLatin1Char('.')) && text.contains(QLatin1Char(','));
    if (decimalAt >= 0 && !bothKinds && text.count(text.at(decimalAt)) > 1) {
        decimalAt = -1;
    }
    const QString fraction = decimalAt >= 0 ? text.mid(decimalAt + 1) : QString();
    const QStringList groups = (decimalAt >= 0 ? text.left(decimalAt) : text).split(separator);
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || groups[0].isEmpty() || groups[0].size() > 3) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const double value =
        (sign + groups.join(QString()) + QLatin1Char('.') + fraction).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A date as typed: dd-MM-yyyy or d-M-yyyy; "/" and "." may stand for "-".
QDate parseTypedDate(QString text) {
    text = text.trimmed();
    text.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    for (const char* format : {"d-M-yyyy", "dd-MM-yyyy"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid()) {
            return date;
        }
    }
    return QDate();
}

// --- byte comparisons ------------------------------------------------------------------------

const std::array<unsigned char, 256>& foldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> fold{};
        for (int byte = 0; byte < 256; ++byte) {
            fold[static_cast<size_t>(byte)] = cp1252::foldCase(static_cast<unsigned char>(byte));
        }
        return fold;
    }();
    return table;
}

QByteArray folded(const QByteArray& bytes) {
    QByteArray result = bytes;
    for (char& byte : result) {
        byte = static_cast<char>(foldTable()[static_cast<unsigned char>(byte)]);
    }
    return result;
}

// Stored bytes without the blanks that pad them.
QByteArrayView trimmed(QByteArrayView bytes) {
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0')) {
        bytes.chop(1);
    }
    while (!bytes.isEmpty() && bytes.front() == ' ') {
        bytes = bytes.sliced(1);
    }
    return bytes;
}

// Whether the stored bytes at `stored` equal the folded needle, ignoring case.
bool foldedEqual(const char* stored, QByteArrayView needle) {
    const auto& fold = foldTable();
    for (qsizetype i = 0; i < needle.size(); ++i) {
        if (fold[static_cast<unsigned char>(stored[i])] != static_cast<unsigned char>(needle[i])) {
            return false;
        }
    }
    return true;
}

bool textMatches(QByteArrayView stored, QByteArrayView needle, CompareType compare) {
    switch (compare) {
    case TDBFilterPanel::ctExact:
        return stored.size() == needle.size() && foldedEqual(stored.data(), needle);
    case TDBFilterPanel::ctInitial:
        return stored.size() >= needle.size() && foldedEqual(stored.data(), needle);
    case TDBFilterPanel::ctInternal:
        for (qsizetype at = 0; at + needle.size() <= stored.size(); ++at) {
            if (foldedEqual(stored.data() + at, needle)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// --- conditions ------------------------------------------------------------------------------

// A field addressed by number. A table reopened on a file with another layout fails the
// condition instead of having the wrong bytes compared.
struct FieldRef {
    const DbfTable* table;
    int number;
    dbf::FieldType type;

    bool valid() const {
        const auto& fields = table->fields();
        return number < static_cast<int>(fields.size()) &&
               fields[static_cast<size_t>(number)].def.type == type;
    }
};

Condition never() {
    return [](const RecordView&) {
        return false;
    };
}

Condition textCondition(FieldRef field, const QString& text, CompareType compare) {
    const std::optional<QByteArray> encoded =
        cp1252::encode(compare == TDBFilterPanel::ctExact ? text.trimmed() : text);
    if (!encoded) {
        return never(); // no stored text can hold it
    }
    return [field, needle = folded(*encoded), compare](const RecordView& row) {
        return field.valid() && textMatches(trimmed(row.rawText(field.number)), needle, compare);
    };
}

Condition dateCondition(FieldRef field, const QString& text, CompareType compare) {
    if (compare != TDBFilterPanel::ctExact) {
        // Begins-with and contains look at the date as shown, dd-MM-yyyy.
        return [field, needle = text.toLatin1(), compare](const RecordView& row) {
            if (!field.valid()) {
                return false;
            }
            const QByteArrayView raw = row.rawText(field.number);
            if (raw.size() < 8 || trimmed(raw).isEmpty()) {
                return needle.isEmpty();
            }
            const char shown[10] = {raw[6], raw[7], '-',    raw[4], raw[5],
                                    '-',    raw[0], raw[1], raw[2], raw[3]};
            return textMatches(QByteArrayView(shown, 10), needle, compare);
        };
    }
    const QDate date = parseTypedDate(text);
    if (!date.isValid()) {
        return never();
    }
    return [field, stored = dbf::formatDate(date)](const RecordView& row) {
        return field.valid() && row.rawText(field.number) == stored;
    };
}

Condition numberCondition(FieldRef field, const QString& text, CompareType compare) {
    if (compare != TDBFilterPanel::ctExact) {
        // Begins-with and contains look at the stored digits, with a decimal point.
        return textCondition(field, QString(text).replace(QLatin1Char(','), QLatin1Char('.')),
                             compare);
    }
    const std::optional<double> value = parseTypedNumber(text);
    if (!value) {
        return never();
    }
    return [field, value = *value](const RecordView& row) {
        return field.valid() && std::fabs(row.floatAt(field.number) - value) < kNumberTolerance;
    };
}

Condition logicalCondition(FieldRef field, const QString& text) {
    const QChar first = text.trimmed().isEmpty() ? QChar() : text.trimmed().at(0).toUpper();
    std::optional<bool> wanted;
    if (QStringLiteral("TJY1").contains(first)) {
        wanted = true;
    } else if (QStringLiteral("FN0").contains(first)) {
        wanted = false;
    }
    if (!wanted) {
        return never();
    }
    return [field, wanted = *wanted](const RecordView& row) {
        return field.valid() && dbf::parseLogical(row.rawText(field.number)[0]) == wanted;
    };
}

Condition memoCondition(FieldRef field, const QString& name, const QString& text,
                        CompareType compare) {
    return [field, name, text, compare](const RecordView& row) {
        if (!field.valid()) {
            return false;
        }
        QString stored;
        try {
            stored = row.asString(name);
        } catch (const DataError&) {
            return false; // an unreadable memo matches nothing
        }
        switch (compare) {
        case TDBFilterPanel::ctExact:
            return stored.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        case TDBFilterPanel::ctInitial:
            return stored.startsWith(text, Qt::CaseInsensitive);
        case TDBFilterPanel::ctInternal:
            return stored.contains(text, Qt::CaseInsensitive);
        }
        return false;
    };
}

Condition compileCondition(const DbfTable& table, const Criterion& criterion) {
    const int number = table.fieldIndex(criterion.fieldName);
    if (number < 0) {
        qWarning("Filter on field %s, which table %s does not have",
                 qPrintable(criterion.fieldName), qPrintable(table.fileName()));
        return never();
    }
    const dbf::FieldDef& def = table.fields()[static_cast<size_t>(number)].def;
    const FieldRef field{&table, number, def.type};
    const CompareType compare = criterion.compare.value_or(defaultCompareFor(def.type));
    switch (def.type) {
    case dbf::FieldType::Date:
        return dateCondition(field, criterion.text, compare);
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        return numberCondition(field, criterion.text, compare);
    case dbf::FieldType::Logical:
        return logicalCondition(field, criterion.text);
    case dbf::FieldType::Memo:
        return memoCondition(field, def.name, criterion.text, compare);
    case dbf::FieldType::Character:
        break;
    }
    return textCondition(field, criterion.text, compare);
}

// One predicate over every box with text in it; none when all are empty, so the table shows
// every row without testing them.
DbfTable::Filter compileFilter(const DbfTable& table, const std::vector<Criterion>& criteria) {
    std::vector<Condition> conditions;
    for (const Criterion& criterion : criteria) {
        if (!criterion.text.trimmed().isEmpty()) {
            conditions.push_back(compileCondition(table, criterion));
        }
    }
    if (conditions.empty()) {
        return {};
    }
    return [conditions = std::move(conditions)](const RecordView& row) {
        for (const Condition& condition : conditions) {
            if (!condition(row)) {
                return false;
            }
        }
        return true;
    };
}

} // namespace

// --- TDBFilterPanel --------------------------------------------------------------------------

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
    Box box{fieldName, compare, new QLabel(fieldName, this), new QLineEdit(this)};
    box.edit->setObjectName(fieldName);
    box.label->setBuddy(box.edit);
    const int characters = width > 0 ? std::min(width, kMaxWidth) : kDefaultWidth;
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box.edit);
    box.edit->setFixedWidth(box.edit->fontMetrics().averageCharWidth() * characters + frame + 6);
    connect(box.edit, &QLineEdit::textChanged, this, &TDBFilterPanel::entryChanged);
    fields_.push_back(box);
    relayout();
}

void TDBFilterPanel::setLabel(const QString& fieldName, const QString& label) {
    for (Box& box : fields_) {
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
    const int number = table_.fieldIndex(fieldName);
    return number < 0 ? ctInitial
                      : defaultCompareFor(table_.fields()[static_cast<size_t>(number)].def.type);
}

void TDBFilterPanel::setFilterActive(bool active) {
    postPendingEdit();
    active_ = active;
    if (active) {
        table_.setFilter(currentFilter());
        table_.setFiltered(true);
    } else {
        table_.setFiltered(false);
        table_.setFilter({});
    }
    emit OnEditChange();
}

void TDBFilterPanel::clearEntries() {
    bool hadText = false;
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
        QMessageBox::critical(this, QStringLiteral("Fout"), error.message());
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
    std::vector<Criterion> criteria;
    for (const Box& box : fields_) {
        criteria.push_back(Criterion{box.fieldName, box.compare, box.edit->text()});
    }
    return compileFilter(table_, criteria);
}

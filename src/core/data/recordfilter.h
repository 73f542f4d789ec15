#pragma once

#include "core/data/dbfformat.h"
#include "core/data/dbftable.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

// Conditions as a user types them into filter boxes, one field each, turned into the predicate
// a table filters its rows with. A row passes when it meets every condition with text in it.
class RecordFilter {
    Q_GADGET
public:
    // How a condition compares: the whole value, the beginning of it, or anywhere in it. Text
    // comparisons ignore case; numbers and dates compare exactly as values and by their text
    // otherwise.
    enum CompareType { ctExact, ctInitial, ctInternal };
    Q_ENUM(CompareType)

    struct Condition {
        QString fieldName;
        QString text;
        // Without one, the default of the field's type.
        std::optional<CompareType> compare = std::nullopt;
    };

    explicit RecordFilter(std::vector<Condition> conditions);

    // Exact for dates, numbers and yes/no fields, begins-with for the others.
    static CompareType defaultCompare(dbf::FieldType type);

    // The predicate over the rows of the table, valid while the table lives; empty when no
    // condition has text, so the table shows every row without testing them. A condition on a
    // field the table lacks, or whose text cannot be a value of the field, passes no row.
    DbfTable::Filter predicate(const DbfTable& table) const;

    // A number as typed: "12.5", "12,50", "1,234.56", "1.234,56", with an optional sign, blanks
    // and euro sign; nothing when the text is no number.
    static std::optional<double> parseNumber(QString text);
    // A date as typed: dd-MM-yyyy or d-M-yyyy, "/" or "." for "-"; invalid when it is no date.
    static QDate parseDate(QString text);

private:
    std::vector<Condition> conditions_;
};

/*
 * Turns a RecordFilter's conditions into one predicate over the rows of a DbfTable. predicate
 * compiles each non-blank condition once against the table and picks a test by the field's type.
 * Text tests compare folded CP1252 bytes with the raw stored bytes, dates and numbers are parsed
 * from the typed text and compared by value, logicals by their first letter, and memos as decoded
 * strings. A row passes only when every test holds. A condition that cannot match compiles to
 * never(), which rejects every row, for example an unknown field or unparseable input.
 */
#include "core/data/recordfilter.h"

#include "core/data/cp1252.h"
#include "core/data/dataerror.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>

namespace {

using CompareType = RecordFilter::CompareType;
using Test = std::function<bool(const RecordView&)>;

// Numbers are equal when they show the same to the cent.
constexpr double kNumberTolerance = 0.005;

// --- byte comparisons ------------------------------------------------------------------------

QByteArray folded(const QByteArray& bytes) {
    // Each byte is run through cp1252::foldCase. The needle is folded once when the test is
    // compiled, so foldedEqual only has to fold the stored side.
    QByteArray result = bytes;
    for (char& byte : result) {
        byte = static_cast<char>(cp1252::foldCase(static_cast<unsigned char>(byte)));
    }
    return result;
}

// Stored bytes without the blanks that pad them.
QByteArrayView trimmed(QByteArrayView bytes) {
    // Trailing spaces and NULs are cut, but at the front only spaces: stored "  abc\0\0" gives
    // "abc".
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
    // The caller must make sure that stored holds at least needle.size() bytes. The needle must
    // already be folded.
    for (qsizetype i = 0; i < needle.size(); ++i) {
        if (cp1252::foldCase(static_cast<unsigned char>(stored[i])) !=
            static_cast<unsigned char>(needle[i])) {
            return false;
        }
    }
    return true;
}

bool textMatches(QByteArrayView stored, QByteArrayView needle, CompareType compare) {
    switch (compare) {
    case RecordFilter::ctExact:
        // Exact needs equal lengths after trimming: the needle "jan" matches a stored "JAN" but
        // not "JANSEN".
        return stored.size() == needle.size() && foldedEqual(stored.data(), needle);
    case RecordFilter::ctInitial:
        return stored.size() >= needle.size() && foldedEqual(stored.data(), needle);
    case RecordFilter::ctInternal:
        // Tries every start offset from 0 to stored.size() minus needle.size().
        for (qsizetype at = 0; at + needle.size() <= stored.size(); ++at) {
            if (foldedEqual(stored.data() + at, needle)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// --- tests on one field ----------------------------------------------------------------------

// A field addressed by number. A table reopened on a file with another layout fails the
// test instead of having the wrong bytes compared.
struct FieldRef {
    const DbfTable* table;
    int number;
    dbf::FieldType type;

    // Checks that the number captured at compile time still lies within the table's current fields
    // and has the same type.
    bool valid() const {
        const auto& fields = table->fields();
        return number < static_cast<int>(fields.size()) &&
               fields[static_cast<size_t>(number)].def.type == type;
    }
};

// Because tests are combined with AND, one never() test empties the whole result.
Test never() {
    return [](const RecordView&) {
        return false;
    };
}

Test textTest(FieldRef field, const QString& text, CompareType compare) {
    const std::optional<QByteArray> encoded =
        cp1252::encode(compare == RecordFilter::ctExact ? text.trimmed() : text);
    if (!encoded) {
        return never(); // no stored text can hold it
    }
    return [field, needle = folded(*encoded), compare](const RecordView& row) {
        // The trimmed stored bytes are compared with the needle as the lambda captured it, folded
        // once.
        return field.valid() && textMatches(trimmed(row.rawText(field.number)), needle, compare);
    };
}

Test dateTest(FieldRef field, const QString& text, CompareType compare) {
    if (compare != RecordFilter::ctExact) {
        // Begins-with and contains look at the date as shown, dd-MM-yyyy.
        return [field, needle = text.toLatin1(), compare](const RecordView& row) {
            if (!field.valid()) {
                return false;
            }
            const QByteArrayView raw = row.rawText(field.number);
            // A stored date that is blank or shorter than eight bytes shows nothing, so it matches
            // only an empty needle.
            if (raw.size() < 8 || trimmed(raw).isEmpty()) {
                return needle.isEmpty();
            }
            // The stored yyyyMMdd bytes (year at 0–3, month at 4–5, day at 6–7) are rearranged
            // into the ten characters of dd-MM-yyyy.
            const char shown[10] = {raw[6], raw[7], '-',    raw[4], raw[5],
                                    '-',    raw[0], raw[1], raw[2], raw[3]};
            return textMatches(QByteArrayView(shown, 10), needle, compare);
        };
    }
    // Exact compares the raw field with the date written in stored form. Input that is not a valid
    // date rejects every row.
    const QDate date = RecordFilter::parseDate(text);
    if (!date.isValid()) {
        return never();
    }
    return [field, stored = dbf::formatDate(date)](const RecordView& row) {
        return field.valid() && row.rawText(field.number) == stored;
    };
}

Test numberTest(FieldRef field, const QString& text, CompareType compare) {
    if (compare != RecordFilter::ctExact) {
        // Begins-with and contains look at the stored digits, with a decimal point.
        return textTest(field, QString(text).replace(QLatin1Char(','), QLatin1Char('.')), compare);
    }
    const std::optional<double> value = RecordFilter::parseNumber(text);
    if (!value) {
        return never();
    }
    return [field, value = *value](const RecordView& row) {
        // The match must fall within half a cent: for input 12.5, a stored 12.504 differs by 0.004
        // and matches, while 12.506 does not.
        return field.valid() && std::fabs(row.floatAt(field.number) - value) < kNumberTolerance;
    };
}

Test logicalTest(FieldRef field, const QString& text) {
    // Only the first letter counts, uppercased. T, J, Y or 1 asks for true and F, N or 0 for
    // false. Anything else rejects every row.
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
        // Only the first raw byte of the field is read as the flag.
        return field.valid() && dbf::parseLogical(row.rawText(field.number)[0]) == wanted;
    };
}

Test memoTest(FieldRef field, const QString& name, const QString& text, CompareType compare) {
    // Unlike the byte tests, this compares the decoded string that row.asString returns for each
    // row. It uses Qt's case-insensitive comparison instead of cp1252::foldCase.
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
        case RecordFilter::ctExact:
            // Exact trims both sides, while begins-with and contains use the stored and typed text
            // untrimmed.
            return stored.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        case RecordFilter::ctInitial:
            return stored.startsWith(text, Qt::CaseInsensitive);
        case RecordFilter::ctInternal:
            return stored.contains(text, Qt::CaseInsensitive);
        }
        return false;
    };
}

Test compileTest(const DbfTable& table, const RecordFilter::Condition& condition) {
    // A field missing from the table logs a warning and rejects every row instead of throwing.
    const int number = table.fieldIndex(condition.fieldName);
    if (number < 0) {
        qWarning("Filter on field %s, which table %s does not have",
                 qPrintable(condition.fieldName), qPrintable(table.fileName()));
        return never();
    }
    const dbf::FieldDef& def = table.fields()[static_cast<size_t>(number)].def;
    const FieldRef field{&table, number, def.type};
    // A condition without its own compare type takes the field type's default: exact for dates,
    // numbers and logicals, begins-with for the rest.
    const CompareType compare = condition.compare.value_or(RecordFilter::defaultCompare(def.type));
    switch (def.type) {
    case dbf::FieldType::Date:
        return dateTest(field, condition.text, compare);
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        return numberTest(field, condition.text, compare);
    case dbf::FieldType::Logical:
        return logicalTest(field, condition.text);
    case dbf::FieldType::Memo:
        return memoTest(field, def.name, condition.text, compare);
    case dbf::FieldType::Character:
        break;
    }
    // Character fields, and any type the switch does not return for, use the byte text test.
    return textTest(field, condition.text, compare);
}

} // namespace

RecordFilter::RecordFilter(std::vector<Condition> conditions)
    : conditions_(std::move(conditions)) {
}

RecordFilter::CompareType RecordFilter::defaultCompare(dbf::FieldType type) {
    switch (type) {
    case dbf::FieldType::Date:
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
    case dbf::FieldType::Logical:
        return ctExact;
    default:
        return ctInitial;
    }
}

DbfTable::Filter RecordFilter::predicate(const DbfTable& table) const {
    std::vector<Test> tests;
    for (const Condition& condition : conditions_) {
        // Blank conditions are skipped, so an empty search field does not narrow the result.
        if (!condition.text.trimmed().isEmpty()) {
            tests.push_back(compileTest(table, condition));
        }
    }
    if (tests.empty()) {
        // With no non-blank condition, an empty Filter is returned instead of one that accepts
        // every row.
        return {};
    }
    // The tests run in condition order and stop at the first one that fails.
    return [tests = std::move(tests)](const RecordView& row) {
        for (const Test& test : tests) {
            if (!test(row)) {
                return false;
            }
        }
        return true;
    };
}

// The last separator is the decimal one, unless it is the only kind and comes more than once
// ("1.234.567"); the others must group thousands.
std::optional<double> RecordFilter::parseNumber(QString text) {
    // Spaces and the euro sign are dropped first, along with one leading sign, so "€ -1.234,5" is
    // reduced to "1.234,5" with sign "-".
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
    // One kind of separator used more than once means grouping: "1.234.567" reads as 1234567. A
    // single point, as in "1.234", is the decimal separator and reads as 1.234.
    if (decimalAt >= 0 && !bothKinds && text.count(text.at(decimalAt)) > 1) {
        decimalAt = -1;
    }
    const QString fraction = decimalAt >= 0 ? text.mid(decimalAt + 1) : QString();
    const QStringList groups = (decimalAt >= 0 ? text.left(decimalAt) : text).split(separator);
    for (qsizetype i = 1; i < groups.size(); ++i) {
        // Each group after the first must have exactly three digits and the first must have one to
        // three, so "1,23,456" is refused.
        if (groups[i].size() != 3 || groups[0].isEmpty() || groups[0].size() > 3) {
            return std::nullopt;
        }
    }
    bool ok = false;
    // The number is rebuilt with a point as the decimal separator: sign "-", groups "1" and "234"
    // and fraction "5" give "-1234.5".
    const double value =
        (sign + groups.join(QString()) + QLatin1Char('.') + fraction).toDouble(&ok);
    // Text whose value overflows to infinity is refused along with text that does not convert.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QDate RecordFilter::parseDate(QString text) {
    text = text.trimmed();
    // Slashes and points become hyphens, so input written as d/M/yyyy or dd.MM.yyyy is read by the
    // hyphenated formats.
    text.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    for (const char* format : {"d-M-yyyy", "dd-MM-yyyy"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid()) {
            return date;
        }
    }
    // An invalid QDate tells the caller that no format matched.
    return QDate();
}

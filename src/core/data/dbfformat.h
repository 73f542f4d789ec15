#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The dBase III+ file format: header, field descriptors and the text forms of field values.
namespace dbf {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Logical = 'L',
    Date = 'D',
    Memo = 'M',
};

// One field as the program knows it. `name` is the full name the code uses; the file stores at
// most its first ten characters.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Character;
    int length = 0;
    int decimals = 0;
};

// A field as laid out in a record: its definition and its byte offset (the deletion flag is
// byte 0, so the first field starts at 1).
struct FieldLayout {
    FieldDef def;
    QByteArray storedName; // upper case, at most ten characters
    int offset = 0;
};

struct Header {
    uint8_t version = 0x03;
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    uint8_t languageDriver = 0x03;
    bool productionIndexFlag = false;
    std::vector<FieldLayout> fields;

    bool hasMemo() const;
};

constexpr int kMaxStoredNameLength = 10;
constexpr uint8_t kVersionPlain = 0x03;
constexpr uint8_t kVersionWithMemo = 0x83;
constexpr uint8_t kLanguageDriverWindowsAnsi = 0x03;
constexpr char kEndOfFile = 0x1A;
constexpr char kDeletedFlag = '*';
constexpr char kActiveFlag = ' ';

QByteArray storedNameOf(const QString& fullName);

// Lays out a new table's fields; throws DataError for a definition the format cannot hold.
Header layoutFor(const std::vector<FieldDef>& fields, const QString& fileName);

QByteArray encodeHeader(const Header& header, QDate lastUpdate);

// Reads and validates a header; `fileSize` is the size of the whole file. Throws DataError,
// naming the file, for anything that is not a readable dBase table.
Header decodeHeader(const QByteArray& bytes, qint64 fileSize, const QString& fileName);

// Byte offsets of the header fields that change as records are added.
constexpr int kRecordCountOffset = 4;
constexpr int kProductionIndexOffset = 28;
QByteArray encodeUpdateStamp(QDate lastUpdate, uint32_t recordCount);

// Field value text forms. Readers are lenient: blanks read as 0, false or a null date.
double parseNumber(const char* text, int length);
namespace detail {
// Exponents, more than 18 digits and other unusual text: strtod on a bounded copy.
double parseUnusualNumber(const char* text, int length);
} // namespace detail

// The plain digits, sign and point that dBase programs write, parsed in line: every walk over
// a table reads numbers field by field. Whole numbers are converted without a division.
inline double parseNumber(const char* text, int length) {
    int i = 0;
    while (i < length && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = -1; // -1 until the point
    for (; i < length; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 18) {
                return detail::parseUnusualNumber(text, length);
            }
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            fractionDigits += fractionDigits >= 0 ? 1 : 0;
        } else if (c == '.' && fractionDigits < 0) {
            fractionDigits = 0;
        } else {
            break;
        }
    }
    if (i < length && text[i] != ' ') {
        return detail::parseUnusualNumber(text, length);
    }
    double value = static_cast<double>(mantissa);
    if (fractionDigits > 0) {
        // Exact powers of ten, so the quotient is the correctly rounded value of the text.
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                             1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                             1e14, 1e15, 1e16, 1e17, 1e18};
        value /= kPowers[fractionDigits];
    }
    return negative ? -value : value;
}
std::optional<QByteArray> formatNumber(double value, int length, int decimals);
QDate parseDate(const char* text);
QByteArray formatDate(QDate date);
bool parseLogical(char c);

// The value of a field as a number: numeric fields parsed in line, a text field's digits, a
// logical field as 1 or 0, anything else 0.
double textFieldNumber(const FieldLayout& field, const char* record);
inline double fieldNumber(const FieldLayout& field, const char* record) {
    switch (field.def.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        return parseNumber(record + field.offset, field.def.length);
    case FieldType::Character:
        return textFieldNumber(field, record);
    case FieldType::Logical:
        return parseLogical(record[field.offset]) ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

} // namespace dbf

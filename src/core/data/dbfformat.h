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
std::optional<QByteArray> formatNumber(double value, int length, int decimals);
QDate parseDate(const char* text);
QByteArray formatDate(QDate date);
bool parseLogical(char c);

} // namespace dbf

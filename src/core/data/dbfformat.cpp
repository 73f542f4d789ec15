/*
 * Encodes and decodes the dBase file header, and the text forms of the numbers, dates and logicals
 * inside records. layoutFor turns field definitions into a Header with byte offsets. encodeHeader
 * writes that Header as a 32-byte block, one 32-byte descriptor per field and a terminator.
 * decodeHeader reads the header back and rejects anything that would leave a field unreadable or
 * the rows shifted. Multi-byte integers are little-endian, and each rejection throws a DataError
 * whose Dutch text names the file and the defect.
 */
#include "core/data/dbfformat.h"

#include "core/data/dataerror.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dbf {

namespace {

constexpr int kFileHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kHeaderTerminator = 0x0D;

// The low byte goes first, so 0x0201 is written as 01 02.
void putUint16(QByteArray& bytes, int offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

void putUint32(QByteArray& bytes, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

uint32_t getUint32(const QByteArray& bytes, int offset) {
    uint32_t value = 0;
    // Bytes are read from the highest offset down, so 01 02 00 00 yields 0x201 = 513.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

uint16_t getUint16(const QByteArray& bytes, int offset) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                 (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

bool isKnownVersion(uint8_t version) {
    // dBase III (with and without memo), dBase IV (with and without memo), FoxBASE+.
    switch (version) {
    case 0x03:
    case 0x83:
    case 0x04:
    case 0x8B:
    case 0xF5:
        return true;
    default:
        return false;
    }
}

// L, D and M have fixed widths, while C, N and F take a range. layoutFor and decodeHeader share
// these limits.
bool isSaneFieldLength(FieldType type, int length) {
    switch (type) {
    case FieldType::Character:
        return length >= 1 && length <= 254;
    case FieldType::Numeric:
    case FieldType::Float:
        return length >= 1 && length <= 20;
    case FieldType::Logical:
        return length == 1;
    case FieldType::Date:
        return length == 8;
    case FieldType::Memo:
        return length == 10;
    }
    return false;
}

// Printable ASCII without the blank: what dBase allows in a field name, and what compares the
// same whether upper-cased as bytes or as text.
bool isNameCharacter(char c) {
    return c > ' ' && c < 0x7F;
}

bool isKnownType(char c) {
    return c == 'C' || c == 'N' || c == 'F' || c == 'L' || c == 'D' || c == 'M';
}

DataError corrupt(const QString& fileName, const QString& what) {
    return DataError(
        QStringLiteral("Het bestand %1 is geen leesbare dBase-tabel: %2.").arg(fileName, what));
}

} // namespace

bool Header::hasMemo() const {
    for (const FieldLayout& field : fields) {
        if (field.def.type == FieldType::Memo) {
            return true;
        }
    }
    return false;
}

// The name is cut to kMaxStoredNameLength characters and upper-cased, the same form in which
// decodeHeader compares names.
QByteArray storedNameOf(const QString& fullName) {
    return fullName.left(kMaxStoredNameLength).toUpper().toLatin1();
}

Header layoutFor(const std::vector<FieldDef>& fields, const QString& fileName) {
    Header header;
    // Offsets start at 1 because byte 0 of each record belongs to no field (in dBase, the deletion
    // flag). A C10 and an N8.2 field get offsets 1 and 11, a record length of 19 and a header
    // length of 32 + 2 × 32 + 1 = 97.
    int offset = 1;
    for (const FieldDef& def : fields) {
        // decimals must stay below the length, so N8.2 passes and N2.2 is refused.
        if (!isSaneFieldLength(def.type, def.length) || def.decimals < 0 ||
            def.decimals >= std::max(def.length, 1) || def.name.isEmpty()) {
            throw DataError(
                QStringLiteral("Ongeldige velddefinitie %1 voor %2.").arg(def.name, fileName));
        }
        header.fields.push_back({def, storedNameOf(def.name), offset});
        offset += def.length;
    }
    header.version = header.hasMemo() ? kVersionWithMemo : kVersionPlain;
    header.recordLength = static_cast<uint16_t>(offset);
    header.headerLength =
        static_cast<uint16_t>(kFileHeaderSize + kDescriptorSize * fields.size() + 1);
    return header;
}

QByteArray encodeUpdateStamp(QDate lastUpdate, uint32_t recordCount) {
    QByteArray stamp(7, '\0');
    // The year is stored as an offset from 1900, clamped to 0..255. Bytes 3..6 hold the record
    // count.
    stamp[0] = static_cast<char>(std::clamp(lastUpdate.year() - 1900, 0, 255));
    stamp[1] = static_cast<char>(lastUpdate.month());
    stamp[2] = static_cast<char>(lastUpdate.day());
    putUint32(stamp, 3, recordCount);
    return stamp;
}

QByteArray encodeHeader(const Header& header, QDate lastUpdate) {
    // The header length from layoutFor leaves exactly one byte after the last descriptor, for the
    // terminator. Name bytes past the stored name stay zero, which ends the name for
    // decodeHeader's strnlen.
    QByteArray bytes(header.headerLength, '\0');
    bytes[0] = static_cast<char>(header.version);
    bytes.replace(1, 7, encodeUpdateStamp(lastUpdate, header.recordCount));
    putUint16(bytes, 8, header.headerLength);
    putUint16(bytes, 10, header.recordLength);
    bytes[kProductionIndexOffset] = header.productionIndexFlag ? 1 : 0;
    bytes[29] = static_cast<char>(header.languageDriver);
    int at = kFileHeaderSize;
    for (const FieldLayout& field : header.fields) {
        bytes.replace(at, field.storedName.size(), field.storedName);
        bytes[at + 11] = static_cast<char>(field.def.type);
        bytes[at + 16] = static_cast<char>(field.def.length);
        bytes[at + 17] = static_cast<char>(field.def.decimals);
        at += kDescriptorSize;
    }
    bytes[at] = kHeaderTerminator;
    return bytes;
}

Header decodeHeader(const QByteArray& bytes, qint64 fileSize, const QString& fileName) {
    if (bytes.size() < kFileHeaderSize) {
        throw corrupt(fileName, QStringLiteral("de kop is afgebroken"));
    }
    Header header;
    header.version = static_cast<uint8_t>(bytes[0]);
    if (!isKnownVersion(header.version)) {
        throw corrupt(fileName, QStringLiteral("onbekende versie %1").arg(header.version));
    }
    header.recordCount = getUint32(bytes, kRecordCountOffset);
    header.headerLength = getUint16(bytes, 8);
    header.recordLength = getUint16(bytes, 10);
    header.productionIndexFlag = bytes[kProductionIndexOffset] != 0;
    header.languageDriver = static_cast<uint8_t>(bytes[29]);
    // The smallest possible header is 32 + 32 + 1 = 65 bytes: one descriptor and the terminator.
    if (header.headerLength < kFileHeaderSize + kDescriptorSize + 1) {
        throw corrupt(fileName, QStringLiteral("de kop heeft een onmogelijke lengte"));
    }
    if (bytes.size() < header.headerLength) {
        throw corrupt(fileName, QStringLiteral("de kop is afgebroken"));
    }

    int offset = 1;
    int at = kFileHeaderSize;
    while (at < header.headerLength && bytes[at] != kHeaderTerminator) {
        if (at + kDescriptorSize > header.headerLength) {
            throw corrupt(fileName, QStringLiteral("de veldbeschrijvingen zijn afgebroken"));
        }
        const char* descriptor = bytes.constData() + at;
        // A name has at most ten characters, ended by a zero byte (some writers pad with blanks).
        QByteArray name(descriptor,
                        static_cast<qsizetype>(strnlen(descriptor, kMaxStoredNameLength)));
        while (name.endsWith(' ')) {
            name.chop(1);
        }
        const QString fieldName = QString::fromLatin1(name);
        char type = descriptor[11];
        int length = static_cast<unsigned char>(descriptor[16]);
        int decimals = static_cast<unsigned char>(descriptor[17]);
        // Fields are found by name, so every field needs a plain name of its own; anything else
        // would leave a field that cannot be read.
        if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isNameCharacter)) {
            throw corrupt(
                fileName,
                QStringLiteral("veld %1 heeft geen geldige naam").arg(header.fields.size() + 1));
        }
        // Names are compared upper-cased, so NAAM and naam clash.
        const QByteArray storedName = name.toUpper();
        for (const FieldLayout& earlier : header.fields) {
            if (earlier.storedName == storedName) {
                throw corrupt(fileName,
                              QStringLiteral("veld %1 komt twee keer voor").arg(fieldName));
            }
        }
        if (!isKnownType(type)) {
            throw corrupt(fileName,
                          QStringLiteral("veld %1 heeft een onbekend type").arg(fieldName));
        }
        FieldDef def{fieldName, static_cast<FieldType>(type), length, decimals};
        if (!isSaneFieldLength(def.type, length)) {
            throw corrupt(fileName,
                          QStringLiteral("veld %1 heeft een onmogelijke lengte").arg(fieldName));
        }
        header.fields.push_back({def, storedName, offset});
        offset += length;
        at += kDescriptorSize;
    }
    // Reaching headerLength without a terminator, or finding the terminator before any descriptor,
    // both leave the header unfinished.
    if (at >= header.headerLength || header.fields.empty()) {
        throw corrupt(fileName, QStringLiteral("het einde van de kop ontbreekt"));
    }
    // Some writers leave zeros after the terminator; anything else there means the header
    // length reaches into the first row, which would then be read shifted.
    for (int padding = at + 1; padding < header.headerLength; ++padding) {
        if (bytes[padding] != '\0') {
            throw corrupt(fileName, QStringLiteral("de koplengte reikt tot in de eerste rij"));
        }
    }
    // Since offsets start at 1, fields C10 and N8.2 require a stored record length of 19.
    if (offset != header.recordLength) {
        throw corrupt(fileName, QStringLiteral("de recordlengte klopt niet met de velden"));
    }
    // The product is computed in 64 bits, since a 32-bit count times a 16-bit length can pass 32
    // bits. A header of 97 with 3 records of 19 needs 154 bytes, and a longer file passes.
    const qint64 needed =
        qint64(header.headerLength) + qint64(header.recordCount) * header.recordLength;
    if (fileSize < needed) {
        throw corrupt(fileName,
                      QStringLiteral("de records zijn afgebroken (%1 bytes verwacht, %2 gevonden)")
                          .arg(needed)
                          .arg(fileSize));
    }
    return header;
}

double detail::parseUnusualNumber(const char* text, int length) {
    char buffer[32];
    // At most 31 bytes are copied, leaving room for the closing zero. Text strtod cannot read
    // gives 0, and so does an infinite or NaN result.
    const int n = std::min(length, 31);
    std::memcpy(buffer, text, static_cast<size_t>(n));
    buffer[n] = '\0';
    const double value = std::strtod(buffer, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

std::optional<QByteArray> formatNumber(double value, int length, int decimals) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    char buffer[64];
    // The value is right-aligned to the field width, and a value wider than the field is refused
    // rather than cut. With length 8 and 2 decimals, 1234.5 gives " 1234.50", while 123456.78
    // needs 9 characters and gives nothing.
    int written = std::snprintf(buffer, sizeof buffer, "%*.*f", length, decimals, value);
    if (written < 0 || written > length) {
        return std::nullopt;
    }
    QByteArray text(buffer, written);
    // "-0.0000" reads back as 0 but looks odd to other programs; negative zero itself included.
    if (std::signbit(value) && value > -1.0 && text.trimmed().toDouble() == 0.0) {
        return formatNumber(0.0, length, decimals);
    }
    return text;
}

// Exactly eight bytes are read as YYYYMMDD. A blank or other non-digit gives an invalid date, and
// so does a digit string QDate refuses, such as month 13.
QDate parseDate(const char* text) {
    int parts[3] = {0, 0, 0};
    static constexpr int widths[3] = {4, 2, 2};
    int at = 0;
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < widths[p]; ++i, ++at) {
            char c = text[at];
            if (c < '0' || c > '9') {
                return QDate();
            }
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

QByteArray formatDate(QDate date) {
    // Eight blanks are the empty date, which parseDate reads back as invalid. Years outside
    // 1..9999 would not fit in four digits.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
        return QByteArray(8, ' ');
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year(), date.month(), date.day());
    return QByteArray(buffer, 8);
}

double textFieldNumber(const FieldLayout& field, const char* record) {
    QByteArrayView text(record + field.offset, field.def.length);
    // Trailing zero bytes are dropped first, because trimmed removes only whitespace. Text that is
    // not a number yields 0.
    while (!text.isEmpty() && text.back() == '\0') {
        text.chop(1);
    }
    return text.trimmed().toDouble();
}

bool parseLogical(char c) {
    // Only T, t, Y and y mean true, so F, N, a blank and '?' all read as false.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

} // namespace dbf

#include "core/data/cp1252.h"

#include <array>

namespace {

// Code points of the bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr std::array<char16_t, 32> highControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        char16_t mapped = highControlRange[byte - 0x80];
        return mapped ? mapped : byte;
    }
    return byte;
}

std::optional<char> byteOf(char16_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (size_t i = 0; i < highControlRange.size(); ++i) {
        const bool undefinedByte = highControlRange[i] == 0 && codePoint == 0x80 + i;
        if (highControlRange[i] == codePoint || undefinedByte) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

namespace cp1252 {

QString decode(const char* bytes, qsizetype length) {
    // Outside 0x80..0x9F the code page is Latin-1, which Qt decodes fastest.
    bool latin1 = true;
    for (qsizetype i = 0; i < length && latin1; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        latin1 = byte < 0x80 || byte > 0x9F;
    }
    if (latin1) {
        return QString::fromLatin1(bytes, length);
    }
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < length; ++i) {
        out[i] = QChar(codePointOf(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

QString decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

std::optional<QByteArray> encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        std::optional<char> byte = byteOf(c.unicode());
        if (!byte) {
            return std::nullopt;
        }
        bytes.append(*byte);
    }
    return bytes;
}

bool canEncode(const QString& text) {
    return firstUnencodable(text).isNull();
}

QChar firstUnencodable(const QString& text) {
    for (QChar c : text) {
        if (!byteOf(c.unicode())) {
            return c;
        }
    }
    return QChar();
}

unsigned char foldCase(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') {
        return byte - 32;
    }
    // Latin-1 lower-case letters à..þ except ÷ fold to À..Þ.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) {
        return byte - 32;
    }
    switch (byte) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return byte;
    }
}

} // namespace cp1252

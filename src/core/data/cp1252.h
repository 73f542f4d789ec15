#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// Windows-1252, the code page of every text stored in our tables and settings files.
namespace cp1252 {

QString decode(const char* bytes, qsizetype length);
QString decode(const QByteArray& bytes);

// The encoded text, or nothing when a character has no Windows-1252 byte.
std::optional<QByteArray> encode(const QString& text);

bool canEncode(const QString& text);

// The first character that Windows-1252 cannot hold, whole (both halves of a surrogate pair),
// for messages; empty when there is none.
QString firstUnencodable(const QString& text);

// The first character a one-line text may not hold: one Windows-1252 lacks, or a control
// character (tab, line break), which would split the text's row in an export or a print. Empty
// when there is none.
QString firstRefusedInLine(const QString& text);

// A character as messages name it: "'é'", or its code point and name when it cannot be seen,
// "U+0009 (tab)".
QString characterName(const QString& character);

namespace detail {
constexpr unsigned char foldByte(unsigned char byte) {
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

constexpr std::array<unsigned char, 256> kFoldTable = [] {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[static_cast<size_t>(byte)] = foldByte(static_cast<unsigned char>(byte));
    }
    return table;
}();
} // namespace detail

// Upper-case fold of one encoded byte, used for case-insensitive keys and comparisons. A table
// lookup, inlined: index builds and filters call it for every compared byte.
inline unsigned char foldCase(unsigned char byte) {
    return detail::kFoldTable[byte];
}

} // namespace cp1252

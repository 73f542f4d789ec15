/*
 * Converts between QString and Windows-1252 bytes and finds the characters a text may not hold.
 * Bytes outside 0x80..0x9F map one to one onto the same Latin-1 code points. Inside that range
 * highControlRange gives the code point, and its undefined slots pass through as C1 controls, so
 * decoding and encoding again keeps those bytes. encode works per UTF-16 unit, while the checks
 * walk whole characters through firstWhere, so a surrogate pair is named in a message as one
 * character.
 */
#include "core/data/cp1252.h"

#include <QList>

#include <array>
#include <functional>

namespace {

// Code points of the bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr std::array<char16_t, 32> highControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A byte whose slot is 0 comes back as its own C1 code point: 0x81 gives U+0081, which byteOf
// turns back into 0x81.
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
    // The search accepts a defined slot's code point, or, for an undefined slot, the C1 code point
    // equal to its byte. U+0080 finds no byte, because slot 0 holds U+20AC.
    for (size_t i = 0; i < highControlRange.size(); ++i) {
        const bool undefinedByte = highControlRange[i] == 0 && codePoint == 0x80 + i;
        if (highControlRange[i] == codePoint || undefinedByte) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Code points above 0xFFFF are refused before the narrowing cast, which would otherwise fold them
// onto a BMP character.
bool encodable(char32_t codePoint) {
    return codePoint <= 0xFFFF && byteOf(static_cast<char16_t>(codePoint));
}

// C0 and C1 controls and DEL.
bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// The first whole character of the text for which `refused` holds; empty when none does.
QString firstWhere(const QString& text, const std::function<bool(char32_t)>& refused) {
    // A lone surrogate is tested as its own unit, and byteOf finds no byte for it. For "a"
    // followed by a pair, the pair at index 1 is returned as two units, and the loop steps over
    // the low half.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (refused(codePoint)) {
            return text.mid(i, pair ? 2 : 1);
        }
        i += pair ? 1 : 0;
    }
    return QString();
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
    // Each byte becomes exactly one UTF-16 unit, so the text is as long as the byte count.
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
    // Any surrogate half has no byte, so a text holding a character beyond the BMP returns nothing
    // rather than a partial result.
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
    return firstUnencodable(text).isEmpty();
}

QString firstUnencodable(const QString& text) {
    return firstWhere(text, [](char32_t c) { return !encodable(c); });
}

QString firstRefusedInLine(const QString& text) {
    return firstWhere(text, [](char32_t c) { return isControl(c) || !encodable(c); });
}

QString characterName(const QString& character) {
    // An empty argument counts as U+0000 and is named "U+0000 (stuurteken)". toUpper changes only
    // the hex digits, so "U+009f" becomes "U+009F".
    const char32_t codePoint = character.isEmpty() ? 0 : character.toUcs4().front();
    if (!isControl(codePoint)) {
        return QLatin1Char('\'') + character + QLatin1Char('\'');
    }
    const QString number =
        QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
    switch (codePoint) {
    case U'\t':
        return number + QStringLiteral(" (tab)");
    case U'\n':
    case U'\r':
        return number + QStringLiteral(" (regeleinde)");
    default:
        return number + QStringLiteral(" (stuurteken)");
    }
}

} // namespace cp1252

#pragma once

#include <QByteArray>
#include <QString>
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

// Upper-case fold of one encoded byte, used for case-insensitive keys and comparisons.
unsigned char foldCase(unsigned char byte);

} // namespace cp1252

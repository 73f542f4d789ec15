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

// The first character that Windows-1252 cannot hold, for messages; a null QChar when none.
QChar firstUnencodable(const QString& text);

// Upper-case fold of one encoded byte, used for case-insensitive keys and comparisons.
unsigned char foldCase(unsigned char byte);

} // namespace cp1252

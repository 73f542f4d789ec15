#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich Text Format to and from a QTextDocument: paragraphs with their alignment, character
// formats (font, size, bold, italic, underline, colour), tabs and line breaks. Lists, tables and
// pictures of other word processors arrive as their text.
namespace rtf {

// Replaces the document's content with the RTF in bytes. Returns an empty text on success, or a
// Dutch message and leaves the document untouched when the bytes are not (complete) RTF.
QString read(const QByteArray& bytes, QTextDocument& document);

// The document as RTF: Windows-1252 text with \uN for characters outside it.
QByteArray write(const QTextDocument& document);

} // namespace rtf

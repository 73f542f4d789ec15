#pragma once

#include <QString>

class QTextDocument;

// Letter and e-mail texts as RTF files.
namespace templatefile {

// Reads the file into the document. Returns an empty text on success, or a Dutch message (the
// file cannot be read, or is no complete RTF), leaving the document as it was.
QString load(const QString& path, QTextDocument& document);

// Writes the document as RTF, whole and durably: into a temporary file beside it, synced, then
// renamed over the old one, so a failure leaves the old file as it was. Returns an empty text
// on success, or a Dutch message naming the file.
QString save(const QString& path, const QTextDocument& document);

} // namespace templatefile

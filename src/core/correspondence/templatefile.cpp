/*
 * Loads and saves letter templates as RTF files and turns I/O failures into Dutch messages naming
 * the file; an empty returned string means success.
 */
#include "core/correspondence/templatefile.h"

#include "core/rtf/rtf.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace templatefile {

QString load(const QString& path, QTextDocument& document) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("Het bestand %1 kan niet worden gelezen: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return rtf::read(file.readAll(), document);
}

QString save(const QString& path, const QTextDocument& document) {
    QSaveFile file(path);
    // The document is encoded before the file is opened. A failed open, a short write or a failed
    // commit all return the same message with QSaveFile's error text, and without commit the
    // temporary file is discarded.
    const QByteArray bytes = rtf::write(document);
    // QSaveFile syncs the temporary file before it takes the name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return QStringLiteral("Het bestand %1 kan niet worden opgeslagen: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return QString();
}

} // namespace templatefile

/*
 * Writes the new bytes to a temporary file beside the target, syncs it, renames it over the target
 * and then syncs the folder. If writing or renaming throws a DataError, the temporary file is
 * removed before the error goes on.
 */
#include "core/data/filereplace.h"

#include "core/data/dataerror.h"
#include "core/data/posixfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void writeSynced(const QString& path, const QByteArray& bytes) {
    const int fd = posixfile::openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    try {
        posixfile::writeAt(fd, bytes, 0, path);
        posixfile::syncData(fd, path);
    } catch (...) {
        posixfile::closeFile(fd);
        throw;
    }
    posixfile::closeFile(fd);
}

} // namespace

void replaceFileDurably(const QString& path, const QByteArray& bytes) {
    // The process id in the name keeps two running programs that replace the same file from
    // sharing one temporary file.
    const QString temporary = QStringLiteral("%1.%2.nieuw").arg(path).arg(::getpid());
    try {
        writeSynced(temporary, bytes);
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path).constData()) != 0) {
            throw DataError(QStringLiteral("Hernoemen van %1 mislukt: %2.")
                                .arg(temporary, posixfile::errorText(errno)));
        }
    } catch (const DataError&) {
        // Only DataError is caught here. Removing a temporary file that was never created does no
        // harm.
        QFile::remove(temporary);
        throw;
    }
    posixfile::syncDirectory(QFileInfo(path).absolutePath());
}

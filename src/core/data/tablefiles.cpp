/*
 * Works on table files as wholes, beneath the level of open tables. Paths are resolved with
 * findFile(), so names match whatever their case on disk. New content goes to a temporary file,
 * which is synced and then renamed over the target, and the directory is synced after that.
 * emptyTable() holds a non-blocking flock for its whole run. Creating or emptying a table also
 * makes a fresh memo file when the header says the table has memo fields.
 */
#include "core/data/tablefiles.h"

#include "core/data/dataerror.h"
#include "core/data/dbtmemo.h"
#include "core/data/posixfile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>

namespace tablefiles {

namespace {

// Holds an exclusive lock on an open file for the length of a whole-file operation.
class ExclusiveFile {
public:
    ExclusiveFile(const QString& path, int flags)
        : path_(path)
        , fd_(posixfile::openFile(path, flags)) {
        // LOCK_NB makes this fail at once instead of waiting. Only processes that take flock locks
        // themselves conflict with it.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            posixfile::closeFile(fd_);
            throw DataError(
                QStringLiteral("De tabel %1 is in gebruik door een ander programma.").arg(path));
        }
    }
    ~ExclusiveFile() { posixfile::closeFile(fd_); }
    int fd() const { return fd_; }

private:
    QString path_;
    int fd_;
};

// Only the last dot counts, so "a.b.dbf" gives "a.b"; a name without a dot is returned whole.
QString baseNameWithoutSuffix(const QString& fileName) {
    int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

void copyFileReplacing(const QString& source, const QString& target) {
    const QString temporary = target + QStringLiteral(".kopie");
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier failed run is
    // removed first.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        throw DataError(QStringLiteral("Kopiëren van %1 naar %2 mislukt.").arg(source, target));
    }
    int fd = posixfile::openFile(temporary, O_RDONLY);
    ::fsync(fd);
    posixfile::closeFile(fd);
    // rename() replaces the target in one step, so readers see either the old file or the whole
    // new one.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        throw DataError(QStringLiteral("Vervangen van %1 mislukt: %2.")
                            .arg(target, posixfile::errorText(errno)));
    }
}

} // namespace

QString findFile(const QString& directory, const QString& fileName) {
    const QString exact = QDir(directory).filePath(fileName);
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    // Hidden files count too, and the first entry that matches without regard to case wins.
    const QStringList entries = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
            return QDir(directory).filePath(entry);
        }
    }
    return exact;
}

dbf::Header readHeader(int fd, const QString& path) {
    const qint64 size = posixfile::fileSize(fd, path);
    // The first 32 bytes give the header length; then the whole header is read and checked.
    QByteArray start(32, '\0');
    start.truncate(posixfile::readAt(fd, start.data(), 32, 0, path));
    // Bytes 8 and 9 hold the header length, low byte first, so 0x41 and 0x01 give 321. A file
    // shorter than 32 bytes is given a length of 32.
    const int headerLength = start.size() < 32 ? 32
                                               : static_cast<unsigned char>(start[8]) |
                                                     (static_cast<unsigned char>(start[9]) << 8);
    QByteArray bytes(std::max(headerLength, 32), '\0');
    // The buffer is cut to the bytes actually read, so decodeHeader sees a short or truncated
    // header as it is and can judge it against the file size.
    bytes.truncate(posixfile::readAt(fd, bytes.data(), bytes.size(), 0, path));
    return dbf::decodeHeader(bytes, size, path);
}

QString memoPathFor(const QString& tablePath) {
    QFileInfo info(tablePath);
    return findFile(info.absolutePath(), baseNameWithoutSuffix(info.fileName()) + ".dbt");
}

void createTable(const QString& directory, const QString& fileName,
                 const std::vector<dbf::FieldDef>& fields) {
    const QString path = findFile(directory, fileName);
    dbf::Header header = dbf::layoutFor(fields, path);
    QByteArray bytes = dbf::encodeHeader(header, QDate::currentDate());
    // The header followed only by the end-of-file byte is a table with no rows.
    bytes.append(dbf::kEndOfFile);
    // The file is written in full and synced under a temporary name before it replaces anything.
    const QString temporary = path + QStringLiteral(".nieuw");
    int fd = posixfile::openFile(temporary, O_RDWR | O_CREAT | O_TRUNC);
    try {
        posixfile::writeAt(fd, bytes, 0, temporary);
        posixfile::syncData(fd, temporary);
    } catch (...) {
        posixfile::closeFile(fd);
        QFile::remove(temporary);
        throw;
    }
    posixfile::closeFile(fd);
    // The memo file is made before the rename, so the table appears under its name with its memo
    // already in place.
    if (header.hasMemo()) {
        MemoFile::create(memoPathFor(path));
    }
    // Only bare names are passed, and renameTable looks both of them up in the directory again.
    renameTable(directory, QFileInfo(temporary).fileName(), QFileInfo(path).fileName());
}

void renameTable(const QString& directory, const QString& fileName, const QString& newName) {
    const QString from = findFile(directory, fileName);
    const QString to = findFile(directory, newName);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        throw DataError(QStringLiteral("Hernoemen van %1 naar %2 mislukt: %3.")
                            .arg(from, to, posixfile::errorText(errno)));
    }
    // Syncing the directory makes the rename itself durable.
    posixfile::syncDirectory(directory);
}

void emptyTable(const QString& directory, const QString& fileName) {
    const QString path = findFile(directory, fileName);
    if (!QFileInfo(path).isFile()) {
        throw DataError(QStringLiteral("De tabel %1 bestaat niet.").arg(path));
    }
    ExclusiveFile file(path, O_RDWR);
    dbf::Header header = readHeader(file.fd(), path);
    posixfile::writeAt(file.fd(), dbf::encodeUpdateStamp(QDate::currentDate(), 0), 1, path);
    // The end-of-file byte goes right after the header and the file is cut behind it, which
    // removes every row. The lock is held from before the header is read until after the sync.
    posixfile::writeAt(file.fd(), QByteArray(1, dbf::kEndOfFile), header.headerLength, path);
    posixfile::truncateFile(file.fd(), header.headerLength + 1, path);
    posixfile::syncData(file.fd(), path);
    if (header.hasMemo()) {
        MemoFile::create(memoPathFor(path));
    }
}

void copyTable(const QString& directory, const QString& fileName, const QString& targetDirectory) {
    const QString source = findFile(directory, fileName);
    if (!QFileInfo(source).isFile()) {
        throw DataError(QStringLiteral("De tabel %1 bestaat niet.").arg(source));
    }
    const QString base = baseNameWithoutSuffix(QFileInfo(source).fileName());
    for (const QString& suffix :
         {QStringLiteral(".dbf"), QStringLiteral(".dbt"), QStringLiteral(".mdx")}) {
        const QString from = findFile(directory, base + suffix);
        if (!QFileInfo(from).isFile()) {
            continue;
        }
        // The table keeps the name it was found under, while memo and index files keep the case of
        // their own names.
        const QString name = suffix == QLatin1String(".dbf") ? QFileInfo(source).fileName()
                                                             : QFileInfo(from).fileName();
        // Looking the name up with findFile in the target means a file there that differs only in
        // case is replaced, not left beside the copy.
        copyFileReplacing(from, findFile(targetDirectory, name));
    }
    // One directory sync after all the copies makes their renames durable.
    posixfile::syncDirectory(targetDirectory);
}

} // namespace tablefiles

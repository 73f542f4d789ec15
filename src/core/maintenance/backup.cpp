/*
 * Copies chosen table files out of the data directory into a backup folder, so that no table name
 * in the destination ever points at a partial copy. backupTables refuses unfit destinations,
 * flushes the tables and checkpoints the booking log, then gathers each table's files with filesOf
 * and hands them to copyFilesAs. copyFilesAs has copyBeside make each copy under a hidden
 * temporary name (written, synced, read back and compared). Only when every copy succeeded are
 * they renamed into place; otherwise the temporaries are removed. cleanFolder normalises paths so
 * folder comparisons see through relative spellings and symbolic links.
 */
#include "core/maintenance/backup.h"

#include "core/data/bookinglog.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/posixfile.h"
#include "core/data/tablefiles.h"
#include "core/settings/administrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <utility>

namespace backup {

namespace {

// Copying and comparing work in chunks of 1 << 20 = 1048576 bytes; each buffer below has this
// size.
constexpr qint64 kChunk = 1 << 20;

// Owns a descriptor from posixfile::openFile and closes it when it leaves scope, also when
// writeCopy or compareCopy throw; copying is deleted so the descriptor is closed only once.
class FileDescriptor {
public:
    FileDescriptor(const QString& path, int flags)
        : fd_(posixfile::openFile(path, flags)) {}
    ~FileDescriptor() { posixfile::closeFile(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

void writeCopy(int from, const QString& source, int to, const QString& target) {
    QByteArray buffer(kChunk, '\0');
    // Reads at explicit offsets until a read returns 0; a file of 2.5 MiB takes reads at 0, 1 MiB
    // and 2 MiB (the last giving half a chunk) and a fourth at 3 MiB that ends the loop.
    for (qint64 offset = 0;; offset += kChunk) {
        const qint64 got = posixfile::readAt(from, buffer.data(), kChunk, offset, source);
        if (got == 0) {
            break;
        }
        posixfile::writeAt(to, buffer.constData(), got, offset, target);
    }
    // The copy is synced before compareCopy reads it back, so the comparison concerns what was
    // written out.
    posixfile::syncAll(to, target);
}

// Reads the copy back, from the disk rather than the cache where the system allows, and
// compares it with the source.
void compareCopy(int from, const QString& source, int to, const QString& target) {
    ::posix_fadvise(to, 0, 0, POSIX_FADV_DONTNEED);
    // Sizes are compared first, so a truncated copy is refused without reading it.
    if (posixfile::fileSize(from, source) != posixfile::fileSize(to, target)) {
        throw DataError(
            QStringLiteral("De kopie %1 is niet even groot als %2.").arg(target, source));
    }
    QByteArray original(kChunk, '\0');
    QByteArray copy(kChunk, '\0');
    for (qint64 offset = 0;; offset += kChunk) {
        const qint64 got = posixfile::readAt(from, original.data(), kChunk, offset, source);
        const qint64 gotCopy = posixfile::readAt(to, copy.data(), kChunk, offset, target);
        // Only the first got bytes of each buffer are compared, since the rest may still hold the
        // previous chunk.
        if (got != gotCopy || original.left(got) != copy.left(gotCopy)) {
            throw DataError(QStringLiteral("De kopie %1 wijkt af van %2.").arg(target, source));
        }
        // The loop ends only once both reads return 0 together, which the comparison above has
        // already checked.
        if (got == 0) {
            break;
        }
    }
}

} // namespace

// A function-local static, built on the first call and used by both the backup screen and the
// restore checks.
const std::vector<BackupTable>& tables() {
    static const std::vector<BackupTable> list = {
        {QStringLiteral("leden.dbf"), QStringLiteral("Leden"), QStringLiteral("Leden bestand")},
        {QStringLiteral("rekeningen.dbf"), QStringLiteral("Rekeningen"),
         QStringLiteral("Rekeningen bestand")},
        {QStringLiteral("journaal.dbf"), QStringLiteral("Journaal"),
         QStringLiteral("Journaal bestand")},
        {QStringLiteral("tebetalen.dbf"), QStringLiteral("Nog te betalen"),
         QStringLiteral("Nog te betalen bestand")},
        {QStringLiteral("teontvangen.dbf"), QStringLiteral("Nog te ontvangen"),
         QStringLiteral("Nog te ontvangen bestand")},
        {QStringLiteral("begroting.dbf"), QStringLiteral("Begrotingen"),
         QStringLiteral("Begrotingen bestand")},
        {QStringLiteral("mailtjes.dbf"), QStringLiteral("E-mail tabel"),
         QStringLiteral("Verzonden e-mail bestand")},
    };
    return list;
}

QStringList filesOf(const QString& directory, const QString& fileName) {
    // When findFile gives no regular file the table counts as absent and the list is empty, which
    // backupTables turns into a refusal.
    const QString table = tablefiles::findFile(directory, fileName);
    if (!QFileInfo(table).isFile()) {
        return {};
    }
    QStringList files{table};
    // The index name comes from the requested name (leden.dbf gives leden.mdx), while the memo
    // path is derived from the table actually found.
    const QString base = QFileInfo(fileName).completeBaseName();
    for (const QString& other : {tablefiles::memoPathFor(table),
                                 tablefiles::findFile(directory, base + QStringLiteral(".mdx"))}) {
        if (QFileInfo(other).isFile()) {
            files << other;
        }
    }
    return files;
}

qint64 tableBytes(const QString& directory, const QString& fileName) {
    qint64 bytes = 0;
    for (const QString& file : filesOf(directory, fileName)) {
        // Only existing files are counted, so an absent table gives 0.
        bytes += QFileInfo(file).size();
    }
    return bytes;
}

QString cleanFolder(const QString& folder) {
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    // canonicalFilePath is empty for a path that does not exist, and the cleaned absolute path is
    // used then; "backup/../x" from /home/a becomes /home/a/x.
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    return canonical.isEmpty() ? absolute : canonical;
}

bool isAdministrationFolder(const QString& folder) {
    const QString clean = cleanFolder(folder);
    for (int administration = 0; administration < administrations::kCount; ++administration) {
        // Each administration folder is cleaned the same way, so a link to it or a relative
        // spelling of it still matches.
        if (clean == cleanFolder(administrations::directoryOf(administration))) {
            return true;
        }
    }
    return false;
}

QString destinationRefusal(const QString& dataDirectory, const QString& folder) {
    // The data directory is tested on its own as well, which also covers a data directory that is
    // not one of the numbered folders.
    if (cleanFolder(folder) == cleanFolder(dataDirectory) || isAdministrationFolder(folder)) {
        return QStringLiteral("%1 is de map van een administratie en kan geen backup bevatten. "
                              "Kies een andere map.")
            .arg(QDir::toNativeSeparators(folder));
    }
    // Existence is tested after the administration test, so a missing administration folder is
    // still refused as an administration.
    if (!QFileInfo(folder).isDir()) {
        return QStringLiteral("De map %1 bestaat niet.").arg(QDir::toNativeSeparators(folder));
    }
    return QString();
}

namespace {

// A verified copy of the source under a temporary name beside the target; returns its path.
QString copyBeside(const QString& source, const QString& target) {
    const QFileInfo targetInfo(target);
    // The temporary sits in the target's own folder so the later rename stays within one file
    // system; target /b/leden.dbf gives /b/.leden.dbf.kopie.
    const QString temporary =
        targetInfo.dir().filePath(QStringLiteral(".%1.kopie").arg(targetInfo.fileName()));
    try {
        FileDescriptor from(source, O_RDONLY);
        // O_TRUNC clears any temporary of the same name left by an earlier run.
        FileDescriptor to(temporary, O_RDWR | O_CREAT | O_TRUNC);
        writeCopy(from.fd(), source, to.fd(), temporary);
        compareCopy(from.fd(), source, to.fd(), temporary);
    } catch (const DataError&) {
        // A failed copy removes its own temporary before the error reaches copyFilesAs.
        QFile::remove(temporary);
        throw;
    }
    return temporary;
}

} // namespace

void copyFilesAs(const QStringList& sources, const QStringList& targets) {
    // sources and targets are paired by index, so targets needs at least as many entries as
    // sources.
    std::vector<std::pair<QString, QString>> moves; // temporary copy, final name
    const auto dropCopies = [&moves] {
        for (const auto& move : moves) {
            QFile::remove(move.first);
        }
    };
    try {
        for (int i = 0; i < sources.size(); ++i) {
            moves.emplace_back(copyBeside(sources[i], targets[i]), targets[i]);
        }
    } catch (const DataError&) {
        // The temporaries made before the failing one are removed; no target has been renamed yet
        // at this point.
        dropCopies();
        throw;
    }
    for (const auto& [temporary, target] : moves) {
        // On POSIX, std::rename replaces an existing target in one step, so a target holds either
        // the old file or the whole new copy.
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(target).constData()) != 0) {
            // errno is saved before dropCopies, whose file removals may change it.
            const int error = errno;
            dropCopies();
            throw DataError(QStringLiteral("Vervangen van %1 mislukt: %2.")
                                .arg(target, posixfile::errorText(error)));
        }
    }
    for (const QString& target : targets) {
        // The directory of each target is synced so that the renames themselves reach the disk.
        posixfile::syncDirectory(QFileInfo(target).absolutePath());
    }
}

void backupTables(TDataModule1& data, const QStringList& fileNames, const QString& destination,
                  const Progress& progress) {
    const QString directory = data.dataDirectory();
    // Nothing has been copied at this point, which the appended sentence states.
    if (const QString why = destinationRefusal(directory, destination); !why.isEmpty()) {
        throw DataError(why + QStringLiteral(" Er is niets gekopieerd."));
    }
    // Flushing and checkpointing first make the files on disk hold everything the open tables hold
    // before they are copied.
    data.flushTables();
    BookingLog::checkpointIfOpen(directory);
    for (const QString& fileName : fileNames) {
        const QStringList files = filesOf(directory, fileName);
        // A missing table stops the run; tables copied for earlier names stay in the destination.
        if (files.isEmpty()) {
            throw DataError(QStringLiteral("De tabel %1 bestaat niet in %2.")
                                .arg(fileName, QDir::toNativeSeparators(directory)));
        }
        try {
            QStringList targets;
            for (const QString& file : files) {
                // Each target is resolved with findFile in the destination, the same way the
                // source files were found.
                targets << tablefiles::findFile(destination, QFileInfo(file).fileName());
            }
            copyFilesAs(files, targets);
        } catch (const DataError& error) {
            // The rethrown error puts the table's file name in front of the underlying message.
            throw DataError(
                QStringLiteral("De backup van %1 is mislukt: %2").arg(fileName, error.message()));
        }
        // progress is optional; an empty std::function is not called.
        if (progress) {
            progress(fileName);
        }
    }
}

} // namespace backup

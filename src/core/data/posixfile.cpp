/*
 * Wraps open, fstat, pread, pwrite, the sync calls, fallocate and ftruncate so that a failure
 * becomes a DataError. Its message names the action, the file and a reason that errorText takes
 * from errno right after the failing call. Writes and syncs first pass a process-wide hook that
 * tests can install to record or drop them. Reads, reservation, truncation and the folder sync
 * bypass that hook.
 */
#include "core/data/posixfile.h"

#include "core/data/dataerror.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace posixfile {

// Common errors get short Dutch reasons. Any other error falls back to the system's own message,
// decoded from the local 8-bit encoding.
QString errorText(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("bestand of map bestaat niet");
    case EACCES:
    case EPERM:
        return QStringLiteral("geen toegang");
    case EROFS:
        return QStringLiteral("alleen-lezen bestandssysteem");
    case ENOSPC:
        return QStringLiteral("schijf vol");
    case EISDIR:
        return QStringLiteral("is een map");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

namespace {

// This must be built right after the failing call, because errorText reads errno and any later
// call may overwrite it.
DataError failure(const QString& action, const QString& path) {
    return DataError(QStringLiteral("%1 %2 mislukt: %3.").arg(action, path, errorText(errno)));
}

// A function-local static, so the hook exists on first use. It stays empty until setOperationHook
// installs one, and then proceed lets everything through.
OperationHook& operationHook() {
    static OperationHook hook;
    return hook;
}

// Whether the operation goes ahead; always, unless a test's hook drops it.
bool proceed(Operation operation, const QString& path) {
    return !operationHook() || operationHook()(operation, path);
}

} // namespace

void setOperationHook(OperationHook hook) {
    operationHook() = std::move(hook);
}

int openFile(const QString& path, int flags, int mode) {
    // O_CLOEXEC is always added, so the descriptor is not inherited by a program started with
    // exec. The mode only matters when the flags include O_CREAT.
    int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        throw failure(QStringLiteral("Openen van"), path);
    }
    return fd;
}

// Negative descriptors are ignored, so closing after a failed or earlier close does nothing.
// Errors from close are not reported.
void closeFile(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

qint64 fileSize(int fd, const QString& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw failure(QStringLiteral("Lezen van"), path);
    }
    return info.st_size;
}

void writeAt(int fd, const char* data, qint64 length, qint64 offset, const QString& path) {
    // A dropped write returns as though it had been done and leaves the file as it was.
    if (!proceed(Operation::Write, path)) {
        return;
    }
    // pwrite may write fewer bytes than asked for. The loop moves the pointer, count and offset on
    // until everything is written, and repeats a call that a signal interrupted (EINTR).
    while (length > 0) {
        ssize_t written = ::pwrite(fd, data, static_cast<size_t>(length), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw failure(QStringLiteral("Schrijven naar"), path);
        }
        data += written;
        length -= written;
        offset += written;
    }
}

qint64 readAt(int fd, char* data, qint64 length, qint64 offset, const QString& path) {
    qint64 total = 0;
    while (total < length) {
        ssize_t got =
            ::pread(fd, data + total, static_cast<size_t>(length - total), offset + total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw failure(QStringLiteral("Lezen van"), path);
        }
        // Zero bytes means end of file, so a short count is returned instead of an error.
        if (got == 0) {
            break;
        }
        total += got;
    }
    return total;
}

void syncData(int fd, const QString& path) {
    // fdatasync skips metadata that is not needed to read the data back, such as timestamps.
    // syncAll uses the full fsync.
    if (proceed(Operation::Sync, path) && ::fdatasync(fd) != 0) {
        throw failure(QStringLiteral("Wegschrijven naar schijf van"), path);
    }
}

void syncAll(int fd, const QString& path) {
    if (proceed(Operation::Sync, path) && ::fsync(fd) != 0) {
        throw failure(QStringLiteral("Wegschrijven naar schijf van"), path);
    }
}

void reserveSpace(int fd, qint64 offset, qint64 length, const QString& path) {
    // FALLOC_FL_KEEP_SIZE allocates blocks without changing the size that fileSize reports. A zero
    // or negative length does nothing.
    if (length <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length) == 0) {
        return;
    }
    // Only a kernel or file system without fallocate support is tolerated. Any other error, such
    // as ENOSPC, throws.
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        throw failure(QStringLiteral("Ruimte reserveren voor"), path);
    }
}

void truncateFile(int fd, qint64 length, const QString& path) {
    if (::ftruncate(fd, length) != 0) {
        throw failure(QStringLiteral("Inkorten van"), path);
    }
}

void syncDirectory(const QString& directory) {
    // This is best effort: a folder that cannot be opened is skipped, and the result of fsync is
    // not checked.
    int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace posixfile

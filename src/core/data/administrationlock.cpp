/*
 * Holds an exclusive flock on a lock file in the administration's directory. tryTake returns null
 * when someone else holds the lock and throws on other failures. take turns that null into a
 * DataError. Closing the descriptor in the destructor releases the lock.
 */
#include "core/data/administrationlock.h"

#include "core/data/dataerror.h"
#include "core/data/posixfile.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

std::unique_ptr<AdministrationLock> AdministrationLock::tryTake(const QString& directory) {
    const QString path = QDir(directory).filePath(QString::fromLatin1(kFileName));
    const int fd = posixfile::openFile(path, O_RDWR | O_CREAT);
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return std::unique_ptr<AdministrationLock>(new AdministrationLock(fd));
    }
    // errno is saved before closeFile, whose own system call could overwrite it.
    const int error = errno;
    posixfile::closeFile(fd);
    if (error != EWOULDBLOCK) {
        throw DataError(QStringLiteral("Vergrendelen van %1 mislukt: %2.")
                            .arg(path, posixfile::errorText(error)));
    }
    return nullptr;
}

std::unique_ptr<AdministrationLock> AdministrationLock::take(const QString& directory) {
    std::unique_ptr<AdministrationLock> lock = tryTake(directory);
    if (!lock) {
        throw DataError(QStringLiteral("De administratie in %1 is in gebruik door een ander "
                                       "programma. Sluit dat eerst; er is niets gewijzigd.")
                            .arg(QDir::toNativeSeparators(directory)));
    }
    return lock;
}

AdministrationLock::~AdministrationLock() {
    posixfile::closeFile(fd_);
}

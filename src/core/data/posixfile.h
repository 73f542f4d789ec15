#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Thin helpers over POSIX file calls that report failures as DataError naming the file.
namespace posixfile {

int openFile(const QString& path, int flags, int mode = 0644);
void closeFile(int fd);
qint64 fileSize(int fd, const QString& path);
void writeAt(int fd, const char* data, qint64 length, qint64 offset, const QString& path);
inline void writeAt(int fd, const QByteArray& bytes, qint64 offset, const QString& path) {
    writeAt(fd, bytes.constData(), bytes.size(), offset, path);
}
// Reads up to `length` bytes; returns how many were read.
qint64 readAt(int fd, char* data, qint64 length, qint64 offset, const QString& path);
void syncData(int fd, const QString& path);
// Syncs the data and the file's own metadata (its size, after it grew).
void syncAll(int fd, const QString& path);
// Sets aside disk space for `length` bytes from `offset` without changing the file's size, so
// that a later write there cannot fail for lack of space. File systems that cannot reserve are
// left as they are.
void reserveSpace(int fd, qint64 offset, qint64 length, const QString& path);
void truncateFile(int fd, qint64 length, const QString& path);
void syncDirectory(const QString& directory);
QString errorText(int error);

// Sees every write and sync before it happens, for tests that record their order or simulate a
// power loss: returning false drops the operation as if the machine had stopped first.
enum class Operation { Write, Sync };
using OperationHook = std::function<bool(Operation, const QString& path)>;
void setOperationHook(OperationHook hook);

} // namespace posixfile

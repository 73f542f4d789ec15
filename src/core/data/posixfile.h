#pragma once

#include <QByteArray>
#include <QString>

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
// Writes out and syncs every file of the file system that holds the open file: one flush for
// many files.
void syncFileSystem(int fd, const QString& path);
// The device that holds the open file.
quint64 deviceOf(int fd, const QString& path);
void truncateFile(int fd, qint64 length, const QString& path);
void syncDirectory(const QString& directory);
QString errorText(int error);

} // namespace posixfile

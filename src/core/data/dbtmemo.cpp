#include "core/data/dbtmemo.h"

#include "core/data/cp1252.h"
#include "core/data/dataerror.h"
#include "core/data/posixfile.h"

#include <QByteArray>
#include <fcntl.h>

namespace {

constexpr char kEndOfMemo = 0x1A;
// A memo longer than this is taken for a damaged file rather than read into memory.
constexpr qint64 kMaxMemoBytes = 16 * 1024 * 1024;
constexpr qint64 kLastBlock = 0xFFFFFFFE;

QByteArray encodeBlockNumber(uint32_t block) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((block >> (8 * i)) & 0xFF);
    }
    return bytes;
}

} // namespace

MemoFile::~MemoFile() {
    close();
}

void MemoFile::create(const QString& path) {
    int fd = posixfile::openFile(path, O_RDWR | O_CREAT | O_TRUNC);
    QByteArray header(kBlockSize, '\0');
    header.replace(0, 4, encodeBlockNumber(1));
    header[16] = 0x03;
    try {
        posixfile::writeAt(fd, header, 0, path);
        posixfile::syncData(fd, path);
    } catch (...) {
        posixfile::closeFile(fd);
        throw;
    }
    posixfile::closeFile(fd);
}

void MemoFile::open(const QString& path, bool writable) {
    close();
    fd_ = posixfile::openFile(path, writable ? O_RDWR : O_RDONLY);
    path_ = path;
    if (posixfile::fileSize(fd_, path) < 4) {
        close();
        throw DataError(
            QStringLiteral("Het memobestand %1 is beschadigd: de kop ontbreekt.").arg(path));
    }
}

void MemoFile::close() {
    posixfile::closeFile(fd_);
    fd_ = -1;
}

QString MemoFile::read(uint32_t block) const {
    if (block == 0) {
        return QString();
    }
    const qint64 size = posixfile::fileSize(fd_, path_);
    const qint64 start = qint64(block) * kBlockSize;
    if (start >= size) {
        throw DataError(QStringLiteral("Het memobestand %1 is beschadigd: blok %2 ontbreekt.")
                            .arg(path_)
                            .arg(block));
    }
    const qint64 available = std::min(size - start, kMaxMemoBytes);
    QByteArray text;
    for (qint64 at = 0; at < available; at += kBlockSize) {
        QByteArray chunk(static_cast<qsizetype>(std::min<qint64>(kBlockSize, available - at)),
                         '\0');
        qint64 got = posixfile::readAt(fd_, chunk.data(), chunk.size(), start + at, path_);
        chunk.truncate(got);
        qsizetype end = chunk.indexOf(kEndOfMemo);
        if (end >= 0) {
            text.append(chunk.left(end));
            return cp1252::decode(text);
        }
        text.append(chunk);
    }
    // Every memo ends in its end mark; without one the text is cut off or the pointer is wrong,
    // and showing what was found would pass a damaged text off as whole.
    const QString what = size - start > kMaxMemoBytes ? QStringLiteral("is langer dan 16 MB")
                                                      : QStringLiteral("is afgebroken");
    throw DataError(QStringLiteral("Het memobestand %1 is beschadigd: de tekst vanaf blok %2 %3.")
                        .arg(path_)
                        .arg(block)
                        .arg(what));
}

uint32_t MemoFile::append(const QString& text) {
    std::optional<QByteArray> encoded = cp1252::encode(text);
    if (!encoded) {
        throw DataError(QStringLiteral("Het teken '%1' kan niet worden opgeslagen in %2.")
                            .arg(cp1252::firstUnencodable(text), path_));
    }
    encoded->replace(char(kEndOfMemo), ' ');
    // New texts go after the last block of the file. The next free block in block 0 is kept
    // for other programs but not followed: a damaged value far past the end would make the
    // file sparse and huge, and one near 2^32 would wrap round and lose the text.
    const qint64 size = posixfile::fileSize(fd_, path_);
    const qint64 block = std::max<qint64>((size + kBlockSize - 1) / kBlockSize, 1);
    QByteArray data = *encoded + QByteArray(2, kEndOfMemo);
    const qint64 blocks = (data.size() + kBlockSize - 1) / kBlockSize;
    // Block numbers are 32 bits in the file header and ten digits in a record.
    if (block + blocks > kLastBlock) {
        throw DataError(QStringLiteral("Het memobestand %1 is vol.").arg(path_));
    }
    data = data.leftJustified(static_cast<qsizetype>(blocks * kBlockSize), '\0');
    posixfile::writeAt(fd_, data, block * kBlockSize, path_);
    posixfile::writeAt(fd_, encodeBlockNumber(static_cast<uint32_t>(block + blocks)), 0, path_);
    return static_cast<uint32_t>(block);
}

void MemoFile::sync() {
    if (fd_ >= 0) {
        posixfile::syncData(fd_, path_);
    }
}

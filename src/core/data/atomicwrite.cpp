#include "core/data/atomicwrite.h"

#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/posixfile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <map>

namespace {

// Intent file: magic, state, payload length, CRC-32 of the payload, payload.
// Payload: image count, then per image the table file name, record number and record bytes.
constexpr char kMagic[8] = {'K', 'I', 'W', 'O', 'I', 'N', 'T', '1'};
constexpr int kStateOffset = 8;
constexpr int kPrefixSize = 20;
constexpr uint32_t kPending = 1;
constexpr uint32_t kDone = 0;

AtomicWrite::StepHook& stepHook() {
    static AtomicWrite::StepHook hook;
    return hook;
}

void reach(AtomicWrite::Step step, int written) {
    if (stepHook()) {
        stepHook()(step, written);
    }
}

uint32_t crc32(const QByteArray& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void putUint32(QByteArray& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : bytes_(bytes) {}
    bool uint32(uint32_t& value) {
        if (at_ + 4 > bytes_.size()) {
            return false;
        }
        value = 0;
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + i]);
        }
        at_ += 4;
        return true;
    }
    bool bytes(uint32_t length, QByteArray& out) {
        if (length > static_cast<uint32_t>(bytes_.size() - at_)) {
            return false;
        }
        out = bytes_.mid(at_, length);
        at_ += length;
        return true;
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

struct StoredImage {
    QString fileName;
    uint32_t record;
    QByteArray bytes;
};

QString intentPath(const QString& directory) {
    return QDir(directory).filePath(QString::fromLatin1(AtomicWrite::kIntentFileName));
}

// The images of a valid pending intent; empty when there is none or it was torn while written
// (then no table was touched yet).
std::vector<StoredImage> readPendingIntent(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray all = file.readAll();
    if (all.size() < kPrefixSize || std::memcmp(all.constData(), kMagic, 8) != 0) {
        return {};
    }
    const QByteArray prefixBytes = all.mid(8, 12);
    Reader prefix(prefixBytes);
    uint32_t state = 0, length = 0, checksum = 0;
    prefix.uint32(state);
    prefix.uint32(length);
    prefix.uint32(checksum);
    if (state != kPending || length > static_cast<uint32_t>(all.size() - kPrefixSize)) {
        return {};
    }
    const QByteArray payload = all.mid(kPrefixSize, length);
    if (crc32(payload) != checksum) {
        return {};
    }
    Reader reader(payload);
    uint32_t count = 0;
    reader.uint32(count);
    std::vector<StoredImage> images;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, record = 0, size = 0;
        QByteArray name, bytes;
        if (!reader.uint32(nameLength) || !reader.bytes(nameLength, name) ||
            !reader.uint32(record) || !reader.uint32(size) || !reader.bytes(size, bytes)) {
            throw DataError(QStringLiteral("Het herstelbestand %1 is onleesbaar.").arg(path));
        }
        images.push_back({QString::fromUtf8(name), record, bytes});
    }
    return images;
}

void writeState(const QString& path, uint32_t state, bool sync) {
    int fd = posixfile::openFile(path, O_RDWR);
    QByteArray bytes;
    putUint32(bytes, state);
    try {
        posixfile::writeAt(fd, bytes, kStateOffset, path);
        if (sync) {
            posixfile::syncData(fd, path);
        }
    } catch (...) {
        posixfile::closeFile(fd);
        throw;
    }
    posixfile::closeFile(fd);
}

// Brings the written tables to disk. Several tables on one device are synced with one file
// system sync: the disk then flushes once for all of them instead of once per table, which
// nearly halves the time of a booking.
void syncTables(const std::vector<DbfTable*>& tables) {
    const quint64 device = tables.front()->device();
    const bool oneDevice = std::all_of(tables.begin() + 1, tables.end(), [device](DbfTable* table) {
        return table->device() == device;
    });
    if (tables.size() > 1 && oneDevice) {
        tables.front()->syncFileSystem();
        return;
    }
    for (DbfTable* table : tables) {
        table->syncToDisk();
    }
}

} // namespace

void PendingWrites::add(DbfTable* table, uint32_t record, const char* bytes) {
    images_.push_back({table, record, QByteArray(bytes, table->recordLength())});
}

std::vector<DbfTable*> PendingWrites::tables() const {
    std::vector<DbfTable*> tables;
    for (const Image& image : images_) {
        if (std::find(tables.begin(), tables.end(), image.table) == tables.end()) {
            tables.push_back(image.table);
        }
    }
    return tables;
}

void AtomicWrite::setStepHook(StepHook hook) {
    stepHook() = std::move(hook);
}

AtomicWrite::AtomicWrite(std::vector<DbfTable*> tables)
    : tables_(std::move(tables)) {
    PendingWrites* outer = nullptr;
    for (DbfTable* table : tables_) {
        outer = outer ? outer : table->pendingWrites();
    }
    owner_ = outer == nullptr;
    for (DbfTable* table : tables_) {
        table->setPendingWrites(owner_ ? &pending_ : outer);
    }
}

AtomicWrite::~AtomicWrite() {
    if (owner_ && !finished_) {
        detach();
        rollback();
    }
}

void AtomicWrite::detach() {
    for (DbfTable* table : tables_) {
        table->setPendingWrites(nullptr);
    }
}

void AtomicWrite::rollback() {
    for (DbfTable* table : tables_) {
        if (table->active()) {
            try {
                table->reload();
            } catch (const DataError&) {
                // The table stays as it was read last; the error that led here is reported.
            }
        }
    }
}

void AtomicWrite::writeIntent(const QString& directory) const {
    QByteArray payload;
    putUint32(payload, static_cast<uint32_t>(pending_.images().size()));
    for (const PendingWrites::Image& image : pending_.images()) {
        QByteArray name = QFileInfo(image.table->openPath()).fileName().toUtf8();
        putUint32(payload, static_cast<uint32_t>(name.size()));
        payload.append(name);
        putUint32(payload, image.record);
        putUint32(payload, static_cast<uint32_t>(image.bytes.size()));
        payload.append(image.bytes);
    }
    QByteArray bytes(kMagic, 8);
    putUint32(bytes, kPending);
    putUint32(bytes, static_cast<uint32_t>(payload.size()));
    putUint32(bytes, crc32(payload));
    bytes.append(payload);

    const QString path = intentPath(directory);
    int fd = posixfile::openFile(path, O_RDWR | O_CREAT);
    try {
        posixfile::writeAt(fd, bytes, 0, path);
        posixfile::syncData(fd, path);
    } catch (...) {
        posixfile::closeFile(fd);
        throw;
    }
    posixfile::closeFile(fd);
}

void AtomicWrite::commit() {
    if (!owner_ || finished_) {
        return;
    }
    detach();
    if (pending_.images().empty()) {
        finished_ = true;
        return;
    }
    const QString directory = QFileInfo(pending_.images().front().table->openPath()).absolutePath();
    if (hasPendingIntent(directory)) {
        throw DataError(QStringLiteral("Een eerdere wijziging in %1 is niet voltooid. Start het "
                                       "programma opnieuw; die wijziging wordt dan afgemaakt.")
                            .arg(directory));
    }
    writeIntent(directory);
    finished_ = true; // from here on the intent, not the memory, is the truth
    reach(Step::IntentSynced, 0);
    int written = 0;
    for (const PendingWrites::Image& image : pending_.images()) {
        image.table->writeRecordImage(image.record, image.bytes.constData());
        reach(Step::RecordWritten, ++written);
    }
    syncTables(pending_.tables());
    reach(Step::TablesSynced, written);
    writeState(intentPath(directory), kDone, false);
    reach(Step::Done, written);
}

bool AtomicWrite::hasPendingIntent(const QString& directory) {
    return !readPendingIntent(intentPath(directory)).empty();
}

void AtomicWrite::recover(const QString& directory) {
    const QString path = intentPath(directory);
    std::vector<StoredImage> images = readPendingIntent(path);
    if (images.empty()) {
        return;
    }
    std::map<QString, std::vector<const StoredImage*>> byFile;
    std::vector<QString> order;
    for (const StoredImage& image : images) {
        if (!byFile.count(image.fileName)) {
            order.push_back(image.fileName);
        }
        byFile[image.fileName].push_back(&image);
    }
    for (const QString& fileName : order) {
        DbfTable table(fileName);
        table.setDirectory(directory);
        table.setExclusive(true);
        table.open();
        for (const StoredImage* image : byFile[fileName]) {
            if (image->bytes.size() != table.recordLength()) {
                throw DataError(QStringLiteral("Het herstelbestand %1 past niet bij tabel %2.")
                                    .arg(path, table.openPath()));
            }
            table.writeRecordImage(image->record, image->bytes.constData());
        }
        table.syncToDisk();
        table.close();
    }
    writeState(path, kDone, true);
}

/*
 * Keeps a write-ahead log per data directory. commit() appends a checksummed entry tagged with the
 * current generation and syncs it. checkpoint() syncs the touched tables, then raises the
 * generation so older entries stop counting. recover() checks the current generation's entries
 * against the tables, then replays them. of() hands out one open BookingLog per canonical
 * directory from a process-wide map, which release() checkpoints and removes. The file is kept
 * zero-filled up to a capacity that grows by doubling.
 */
#include "core/data/bookinglog.h"

#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/posixfile.h"
#include "core/data/tablefiles.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <fcntl.h>

namespace {

// File: magic and generation, then entries. Entry: marker, generation, payload length, CRC-32
// of generation and payload, payload. Payload: the tables with their row counts before and
// after, then the record images. Numbers are little-endian.
constexpr char kMagic[8] = {'K', 'I', 'W', 'O', 'L', 'O', 'G', '1'};
// Only the first 16 bytes of the header are written: the magic and the 8-byte generation.
constexpr qint64 kFileHeaderSize = 32;
constexpr uint32_t kEntryMarker = 0x4B52'4543; // "CERK" on disk
// Entry header: 4-byte marker, 8-byte generation, 4-byte payload length and 4-byte CRC, 20 bytes
// in all.
constexpr qint64 kEntryHeaderSize = 20;
// A log file is padded to at least 1 MiB (1 << 20 bytes) when it is opened.
constexpr qint64 kInitialCapacity = 1 << 20;

// Table-driven CRC-32 that can be chained: passing an earlier result as crc continues it, which is
// how the generation bytes and the payload are checked as one run.
uint32_t crc32(const char* data, qint64 size, uint32_t crc = 0) {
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
    crc = ~crc;
    for (qint64 i = 0; i < size; ++i) {
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void putUint(QByteArray& bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Little-endian: the loop starts at the last byte, so the bytes 01 02 give 0x0201.
uint64_t getUint(const char* data, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(data[i]);
    }
    return value;
}

// Reads the fields of a payload one after the other; false once it runs past the end.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : bytes_(bytes) {}
    bool number(uint32_t& value) {
        // Every read is bounds-checked against the payload, so a corrupt count or length cannot
        // read past it; decodePayload turns false into the unreadable-log error.
        if (at_ + 4 > bytes_.size()) {
            return false;
        }
        value = static_cast<uint32_t>(getUint(bytes_.constData() + at_, 4));
        at_ += 4;
        return true;
    }
    bool bytes(QByteArray& out) {
        uint32_t length = 0;
        // The length is compared with the bytes remaining instead of being added to at_, so a
        // length near 0xFFFFFFFF cannot wrap the check.
        if (!number(length) || length > static_cast<uint64_t>(bytes_.size() - at_)) {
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

// Each string is written as a 4-byte length followed by its UTF-8 bytes; counts come first, then
// images, the order decodePayload reads them back in.
QByteArray encodePayload(const BookingLog::Entry& entry) {
    QByteArray payload;
    putUint(payload, entry.counts.size(), 4);
    for (const BookingLog::TableCount& count : entry.counts) {
        const QByteArray name = count.fileName.toUtf8();
        putUint(payload, static_cast<uint64_t>(name.size()), 4);
        payload.append(name);
        putUint(payload, count.before, 4);
        putUint(payload, count.after, 4);
    }
    putUint(payload, entry.images.size(), 4);
    for (const BookingLog::Image& image : entry.images) {
        const QByteArray name = image.fileName.toUtf8();
        putUint(payload, static_cast<uint64_t>(name.size()), 4);
        payload.append(name);
        putUint(payload, image.record, 4);
        putUint(payload, static_cast<uint64_t>(image.bytes.size()), 4);
        payload.append(image.bytes);
    }
    return payload;
}

DataError unreadable(const QString& path) {
    return DataError(QStringLiteral("Het logbestand %1 is beschadigd: een vastgelegde boeking is "
                                    "onleesbaar. Er is niets hersteld. Zet een backup terug.")
                         .arg(path));
}

// Any truncated field throws, so a payload whose CRC matches but whose structure does not stops
// recovery instead of giving a partial entry.
BookingLog::Entry decodePayload(const QByteArray& payload, const QString& path) {
    Reader reader(payload);
    BookingLog::Entry entry;
    uint32_t tables = 0;
    if (!reader.number(tables)) {
        throw unreadable(path);
    }
    for (uint32_t i = 0; i < tables; ++i) {
        QByteArray name;
        BookingLog::TableCount count;
        if (!reader.bytes(name) || !reader.number(count.before) || !reader.number(count.after)) {
            throw unreadable(path);
        }
        count.fileName = QString::fromUtf8(name);
        entry.counts.push_back(count);
    }
    uint32_t images = 0;
    if (!reader.number(images)) {
        throw unreadable(path);
    }
    for (uint32_t i = 0; i < images; ++i) {
        QByteArray name;
        BookingLog::Image image;
        if (!reader.bytes(name) || !reader.number(image.record) || !reader.bytes(image.bytes)) {
            throw unreadable(path);
        }
        image.fileName = QString::fromUtf8(name);
        entry.images.push_back(image);
    }
    return entry;
}

QString logPath(const QString& directory) {
    return QDir(directory).filePath(QString::fromLatin1(BookingLog::kFileName));
}

// One key per directory however it is written (relative, with a trailing slash, a link).
QString canonical(const QString& directory) {
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path is
    // the key then.
    const QString real = QFileInfo(directory).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(directory).absoluteFilePath()) : real;
}

// The generation the file header names; 0 for a file without a valid header.
uint64_t readGeneration(int fd, const QString& path) {
    char header[16];
    if (posixfile::readAt(fd, header, sizeof header, 0, path) != sizeof header ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        // A short file or a wrong magic gives 0, which the constructor treats as a log still
        // without a header.
        return 0;
    }
    return getUint(header + 8, 8);
}

struct ScannedLog {
    uint64_t generation = 0;
    std::vector<BookingLog::Entry> entries;
    qint64 end = kFileHeaderSize;
};

// The entries of the current generation, up to the first that is torn or void.
ScannedLog scan(int fd, const QString& path) {
    ScannedLog log;
    log.generation = readGeneration(fd, path);
    const qint64 size = posixfile::fileSize(fd, path);
    QByteArray header(kEntryHeaderSize, '\0');
    // Scanning stops at the first entry that is incomplete, carries the wrong marker or
    // generation, or fails its CRC; log.end is then where the next entry would go.
    while (log.end + kEntryHeaderSize <= size) {
        // Entries of an earlier generation still lie in the file after a checkpoint, but their
        // older number ends the scan.
        if (posixfile::readAt(fd, header.data(), kEntryHeaderSize, log.end, path) !=
                kEntryHeaderSize ||
            getUint(header.constData(), 4) != kEntryMarker ||
            getUint(header.constData() + 4, 8) != log.generation) {
            break;
        }
        const qint64 length = static_cast<qint64>(getUint(header.constData() + 12, 4));
        // A length reaching past the file's end means the entry was torn while being written.
        if (log.end + kEntryHeaderSize + length > size) {
            break;
        }
        QByteArray payload(length, '\0');
        posixfile::readAt(fd, payload.data(), length, log.end + kEntryHeaderSize, path);
        const uint32_t crc = crc32(payload.constData(), length, crc32(header.constData() + 4, 8));
        if (crc != getUint(header.constData() + 16, 4)) {
            break;
        }
        log.entries.push_back(decodePayload(payload, path));
        log.end += kEntryHeaderSize + length;
    }
    return log;
}

// Zeros from `from` to `to`, synced with the file's new size.
void fillWithZeros(int fd, qint64 from, qint64 to, const QString& path) {
    // Writes 64 KiB chunks, the last one shortened to stop exactly at to, then syncs data and size
    // together.
    const QByteArray zeros(64 * 1024, '\0');
    for (qint64 at = from; at < to; at += zeros.size()) {
        posixfile::writeAt(fd, zeros.constData(), std::min<qint64>(zeros.size(), to - at), at,
                           path);
    }
    posixfile::syncAll(fd, path);
}

// Holds at most one open log per canonical directory until release() removes it.
std::map<QString, std::unique_ptr<BookingLog>>& openLogs() {
    static std::map<QString, std::unique_ptr<BookingLog>> logs;
    return logs;
}

// --- recovery --------------------------------------------------------------------------------

// A file name the log may name: a plain name of a table file in the directory.
bool isTableOfDirectory(const QString& directory, const QString& fileName) {
    // Only a bare .dbf name passes, so a name with a path separator or '..' cannot lead recovery
    // outside the directory; the file must also exist there.
    const bool plain = !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) &&
                       !fileName.contains(QLatin1Char('\\')) && fileName != QLatin1String(".") &&
                       fileName != QLatin1String("..") &&
                       fileName.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
    return plain && QFileInfo(tablefiles::findFile(directory, fileName)).isFile();
}

// One table's view over all entries: the before count of the first entry naming it, the after
// count of the last, and its images in log order.
struct Replay {
    uint32_t firstBefore;
    uint32_t lastAfter;
    std::vector<const BookingLog::Image*> images;
};

std::map<QString, Replay> planReplay(const QString& directory, const QString& path,
                                     const std::vector<BookingLog::Entry>& entries) {
    std::map<QString, Replay> plan;
    for (const BookingLog::Entry& entry : entries) {
        for (const BookingLog::TableCount& count : entry.counts) {
            if (!isTableOfDirectory(directory, count.fileName)) {
                throw DataError(QStringLiteral("Het logbestand %1 is beschadigd: het noemt %2, "
                                               "dat geen tabel van deze administratie is. Er is "
                                               "niets hersteld. Zet een backup terug, of "
                                               "verwijder %1 als de tabellen kloppen.")
                                    .arg(path, count.fileName));
            }
            // try_emplace keeps firstBefore from the first entry naming the table while lastAfter
            // is overwritten each time, so entries 5→6 and 6→8 give 5 and 8.
            auto [place, added] = plan.try_emplace(count.fileName, Replay{count.before, 0, {}});
            place->second.lastAfter = count.after;
        }
        for (const BookingLog::Image& image : entry.images) {
            // An image for a table that no count has named yet makes the log unreadable, since the
            // plan holds no row range for it.
            auto place = plan.find(image.fileName);
            if (place == plan.end()) {
                throw unreadable(path);
            }
            place->second.images.push_back(&image);
        }
    }
    return plan;
}

// Checks that the table is in a state the entries lead through, before anything is written.
void checkReplay(const DbfTable& table, const Replay& replay, const QString& path) {
    const uint32_t rows = table.physicalCount();
    // The table may have been written partly or fully before the interruption, so any row count
    // within the range passes: with 5 and 8, rows 5 to 8 pass and 4 or 9 fail.
    if (rows < replay.firstBefore || rows > replay.lastAfter) {
        throw DataError(QStringLiteral("Het logbestand %1 past niet bij %2: de tabel heeft %3 "
                                       "rijen, het logbestand verwacht %4 tot %5. Er is niets "
                                       "hersteld. Zet een backup terug, of verwijder %1 als de "
                                       "tabellen kloppen.")
                            .arg(path, table.openPath())
                            .arg(rows)
                            .arg(replay.firstBefore)
                            .arg(replay.lastAfter));
    }
    for (const BookingLog::Image* image : replay.images) {
        // Every image must be exactly one record long; this is checked for all tables before any
        // write, so a mismatch leaves them all unchanged.
        if (image->bytes.size() != table.recordLength()) {
            throw unreadable(path);
        }
    }
}

} // namespace

BookingLog::BookingLog(const QString& directory)
    : path_(logPath(directory)) {
    fd_ = posixfile::openFile(path_, O_RDWR | O_CREAT);
    try {
        // The scan runs before padding, and its generation and end are used only when the header
        // turns out valid.
        const ScannedLog scanned = scan(fd_, path_);
        capacity_ = posixfile::fileSize(fd_, path_);
        // A new or short file is padded to 1 MiB and the directory synced, so the file's directory
        // entry is durable too.
        if (capacity_ < kInitialCapacity) {
            fillWithZeros(fd_, capacity_, kInitialCapacity, path_);
            posixfile::syncDirectory(directory);
            capacity_ = kInitialCapacity;
        }
        // Without a valid header, generation 1 is written and entries start right after the
        // header.
        if (readGeneration(fd_, path_) == 0) {
            writeGeneration(1);
            end_ = kFileHeaderSize;
        } else {
            generation_ = scanned.generation;
            end_ = scanned.end;
        }
    } catch (...) {
        posixfile::closeFile(fd_);
        throw;
    }
}

BookingLog::~BookingLog() {
    posixfile::closeFile(fd_);
}

BookingLog& BookingLog::of(const QString& directory) {
    // Different spellings of one directory share one log object, so two objects never append to
    // the same file.
    const QString key = canonical(directory);
    auto place = openLogs().find(key);
    if (place == openLogs().end()) {
        // Entered once the log is open, so that an opening that fails leaves no empty entry.
        place =
            openLogs().emplace(key, std::unique_ptr<BookingLog>(new BookingLog(directory))).first;
    }
    return *place->second;
}

void BookingLog::release(const QString& directory) {
    auto place = openLogs().find(canonical(directory));
    if (place == openLogs().end()) {
        return;
    }
    // Checkpointing before erasing syncs the touched tables and voids the entries, so the file
    // holds nothing to replay afterwards.
    place->second->checkpoint();
    openLogs().erase(place);
}

void BookingLog::checkpointIfOpen(const QString& directory) {
    auto place = openLogs().find(canonical(directory));
    if (place != openLogs().end()) {
        place->second->checkpoint();
    }
}

// Removes the table from every log's unsynced set, so a later checkpoint does not use the pointer
// of a closed table.
void BookingLog::tableClosed(const DbfTable* table) {
    for (auto& [directory, log] : openLogs()) {
        log->unsynced_.erase(const_cast<DbfTable*>(table));
    }
}

void BookingLog::writeGeneration(uint64_t generation) {
    QByteArray header(kMagic, sizeof kMagic);
    putUint(header, generation, 8);
    // The header is written and synced first; generation_ changes only once the sync has returned.
    posixfile::writeAt(fd_, header, 0, path_);
    posixfile::syncData(fd_, path_);
    generation_ = generation;
}

void BookingLog::makeRoomFor(qint64 size) {
    if (end_ + size <= capacity_) {
        return;
    }
    // A checkpoint empties the log back to the header. Only if the entry still does not fit is the
    // file grown, to twice the capacity or the needed size if larger: capacity 1 MiB, end 32 and a
    // 3 MiB payload grow it to 3 MiB + 52.
    checkpoint();
    if (end_ + size > capacity_) {
        const qint64 grown = std::max(capacity_ * 2, end_ + size);
        fillWithZeros(fd_, capacity_, grown, path_);
        capacity_ = grown;
    }
}

void BookingLog::commit(const Entry& entry, const std::vector<DbfTable*>& tables) {
    const QByteArray payload = encodePayload(entry);
    // Room first: a checkpoint there starts the generation the entry must carry.
    makeRoomFor(kEntryHeaderSize + payload.size());
    QByteArray bytes;
    putUint(bytes, kEntryMarker, 4);
    // The CRC chains the 8 generation bytes with the payload, the same run scan() checks.
    putUint(bytes, generation_, 8);
    putUint(bytes, static_cast<uint64_t>(payload.size()), 4);
    const uint32_t crc =
        crc32(payload.constData(), payload.size(), crc32(bytes.constData() + 4, 8));
    putUint(bytes, crc, 4);
    bytes.append(payload);
    try {
        // On failure end_ stays unchanged and the marker is zeroed, so the next commit writes at
        // the same place.
        posixfile::writeAt(fd_, bytes, end_, path_);
        posixfile::syncData(fd_, path_);
    } catch (...) {
        // Whatever reached the file must not count as committed: void the entry's marker.
        try {
            posixfile::writeAt(fd_, QByteArray(4, '\0'), end_, path_);
            posixfile::syncData(fd_, path_);
        } catch (const DataError&) {
            // The first error is the one reported.
        }
        throw;
    }
    // end_ and the unsynced set change only after the sync, so the tables written after this
    // return are synced at the next checkpoint.
    end_ += bytes.size();
    unsynced_.insert(tables.begin(), tables.end());
}

void BookingLog::checkpoint() {
    // Tables with logged changes are synced before the generation is raised, so a crash between
    // the two steps still finds the entries valid in the log.
    for (DbfTable* table : unsynced_) {
        if (table->active()) {
            table->syncToDisk();
        }
    }
    unsynced_.clear();
    writeGeneration(generation_ + 1);
    end_ = kFileHeaderSize;
}

bool BookingLog::hasCommittedEntries(const QString& directory) {
    const QString path = logPath(directory);
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    const int fd = posixfile::openFile(path, O_RDONLY);
    try {
        const bool committed = !scan(fd, path).entries.empty();
        posixfile::closeFile(fd);
        return committed;
    } catch (const DataError&) {
        posixfile::closeFile(fd);
        return true; // an unreadable entry is still a committed one
    }
}

void BookingLog::recover(const QString& directory) {
    const QString path = logPath(directory);
    if (!QFileInfo(path).isFile()) {
        return;
    }
    // A log without valid entries is not opened through of() and stays as it is.
    if (!hasCommittedEntries(directory)) {
        return; // nothing to replay: the log is left as it is
    }
    BookingLog& log = of(directory);
    // Rescanned through the open log's descriptor, so the plan comes from the same file the final
    // checkpoint voids.
    const ScannedLog scanned = scan(log.fd_, path);
    const std::map<QString, Replay> plan = planReplay(directory, path, scanned.entries);
    std::vector<std::unique_ptr<DbfTable>> tables;
    for (const auto& [fileName, replay] : plan) {
        auto table = std::make_unique<DbfTable>(fileName);
        table->setDirectory(directory);
        // Tables are opened exclusively, and all of them are checked before the first write, so
        // one mismatched table aborts recovery with nothing written.
        table->setExclusive(true);
        table->open();
        tables.push_back(std::move(table));
    }
    auto replay = plan.begin();
    // plan is an ordered map and the tables were opened in its order, so advancing the iterator
    // alongside pairs each table with its Replay.
    for (const std::unique_ptr<DbfTable>& table : tables) {
        checkReplay(*table, (replay++)->second, path);
    }
    replay = plan.begin();
    for (const std::unique_ptr<DbfTable>& table : tables) {
        for (const BookingLog::Image* image : (replay++)->second.images) {
            table->writeRecordImage(image->record, image->bytes.constData());
        }
        // Each table is synced before it is closed, and only then does the checkpoint void the
        // entries; a failure earlier leaves the log for the next recovery.
        table->syncToDisk();
        table->close();
    }
    log.checkpoint();
}

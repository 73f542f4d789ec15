/*
 * Opens a dBase table file, locks it with flock, maps its rows into a RecordStore and offers them
 * through a cursor over visible rows that an active index, a filter and the deletion marks decide.
 * Reads go through currentBytes, which points at the mapped row while browsing and at editBuffer_
 * while editing or inserting. edit or append fill that buffer, the setters write encoded field
 * text into it, and post writes the image to the file or to pending_, then to the store and the
 * indexes. resync only marks the visible rows stale with a record to keep, and settleStaleRows
 * works them out later. pack and replaceRecords write a new file beside the old one and rename it
 * over it.
 */
#include "core/data/dbftable.h"

#include "core/data/atomicwrite.h"
#include "core/data/bookinglog.h"
#include "core/data/cp1252.h"
#include "core/data/dataerror.h"
#include "core/data/posixfile.h"
#include "core/data/tablefiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>

namespace {

// Returns the field's text without trailing blanks or NUL bytes, decoded from cp1252; an all-blank
// field gives a null QString. Example: a 20-byte field holding "ABC" and 17 blanks drops bytes 12
// to 19 and then 4 to 11 by words, then byte 3 alone, leaving length 3.
QString fieldText(const dbf::FieldLayout& field, const char* record) {
    const char* text = record + field.offset;
    int length = field.def.length;
    // Most text fields are mostly blanks: skip them eight at a time first.
    constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
    uint64_t word = 0;
    // The comma operator makes the copy part of the test: memcpy loads the last eight remaining
    // bytes into a word, so any alignment of the text works.
    while (length >= 8 && (std::memcpy(&word, text + length - 8, 8), word == kEightBlanks)) {
        length -= 8;
    }
    // NUL bytes are cut as well, so a field padded with zeros reads like a blank one.
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0')) {
        --length;
    }
    return length == 0 ? QString() : cp1252::decode(text, length);
}

// The block a memo field points at: 0 for a blank field, nothing when the pointer is damaged.
std::optional<uint32_t> memoBlockOf(const dbf::FieldLayout& field, const char* record) {
    // Trimmed, so a right-justified pointer such as "        12" reads as block 12.
    const QByteArray text = QByteArray(record + field.offset, field.def.length).trimmed();
    if (text.isEmpty()) {
        return 0u;
    }
    bool ok = false;
    const qulonglong block = text.toULongLong(&ok);
    // A leading '+' is refused even where toULongLong accepts it, so "+12" and "abc" both give
    // nothing while "12" gives 12.
    if (!ok || block > 0xFFFFFFFEull || text.startsWith('+')) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(block);
}

} // namespace

// --- RecordView ------------------------------------------------------------------------------

double RecordView::asFloat(const QString& field) const {
    // fieldFor throws for an unknown name; the value comes from dbf::fieldNumber on this view's
    // row.
    return dbf::fieldNumber(table_.fieldFor(field), record_);
}

int RecordView::asInteger(const QString& field) const {
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::llround(asFloat(field)));
}

QString RecordView::asString(const QString& field) const {
    // Goes through textOf, so memo fields are read from the memo file and dates come back as
    // dd-MM-yyyy.
    return table_.textOf(table_.fieldIndexOrThrow(field), record_);
}

bool RecordView::asBoolean(const QString& field) const {
    const dbf::FieldLayout& layout = table_.fieldFor(field);
    // A field that is not logical reads false instead of throwing; only an unknown name throws.
    return layout.def.type == dbf::FieldType::Logical && dbf::parseLogical(record_[layout.offset]);
}

QDate RecordView::asDate(const QString& field) const {
    const dbf::FieldLayout& layout = table_.fieldFor(field);
    // Any field that is not a date field gives a null QDate.
    return layout.def.type == dbf::FieldType::Date ? dbf::parseDate(record_ + layout.offset)
                                                   : QDate();
}

// vector::at throws std::out_of_range for a bad field number; the view points into the row this
// view was built on.
QByteArrayView RecordView::rawText(int fieldNo) const {
    const dbf::FieldLayout& layout = table_.header_.fields.at(static_cast<size_t>(fieldNo));
    return QByteArrayView(record_ + layout.offset, layout.def.length);
}

// --- file and indexes ------------------------------------------------------------------------

DbfTable::DbfTable(QString fileName)
    : fileName_(std::move(fileName)) {
}

// close may post a pending edit and sync; a DataError from that is swallowed so that it does not
// leave the destructor.
DbfTable::~DbfTable() {
    try {
        close();
    } catch (const DataError&) {
        // A failing post while the program ends cannot be reported any more.
    }
}

// Before open path_ is empty, so the name is found again through filePath.
QString DbfTable::describe() const {
    return path_.isEmpty() ? filePath() : path_;
}

// Refused while open, since the descriptor, lock and mapping belong to the file found in the old
// directory.
void DbfTable::setDirectory(const QString& directory) {
    if (active()) {
        throw DataError(QStringLiteral("De map van tabel %1 kan niet wijzigen terwijl de tabel "
                                       "open is.")
                            .arg(describe()));
    }
    directory_ = directory;
}

void DbfTable::setFileName(const QString& fileName) {
    if (active()) {
        throw DataError(QStringLiteral("De tabel %1 is open.").arg(describe()));
    }
    fileName_ = fileName;
}

// open stores this result in path_ and uses that from then on.
QString DbfTable::filePath() const {
    return tablefiles::findFile(directory_, fileName_);
}

// While open, the indexes are built from the new definitions at once and the current record is
// kept through resync.
void DbfTable::setIndexDefinitions(std::vector<IndexDef> indexes) {
    indexDefs_ = std::move(indexes);
    if (active()) {
        rebuildIndexes();
        resync(currentRecord());
    }
}

void DbfTable::setIndexName(const QString& name) {
    // An empty name switches the index off; any other must match a definition, ignoring case.
    if (!name.isEmpty() && std::none_of(indexDefs_.begin(), indexDefs_.end(), [&](auto& def) {
            return def.name.compare(name, Qt::CaseInsensitive) == 0;
        })) {
        throw DataError(QStringLiteral("Tabel %1 heeft geen index %2.").arg(describe(), name));
    }
    activeIndexName_ = name;
    if (active()) {
        // A pending edit is posted before the visible order changes under it.
        checkBrowseMode();
        resync(currentRecord());
    }
}

void DbfTable::setIndexFieldNames(const QString& fieldName) {
    // The first definition on that field wins.
    for (const IndexDef& def : indexDefs_) {
        if (def.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            setIndexName(def.name);
            return;
        }
    }
    throw DataError(
        QStringLiteral("Tabel %1 heeft geen index op veld %2.").arg(describe(), fieldName));
}

QString DbfTable::indexName() const {
    return activeIndexName_;
}

RecordIndex* DbfTable::activeIndex() const {
    for (const auto& index : indexes_) {
        // An empty name matches nothing, so activeIndex is null when no index is chosen.
        if (index->name().compare(activeIndexName_, Qt::CaseInsensitive) == 0 &&
            !activeIndexName_.isEmpty()) {
            return index.get();
        }
    }
    return nullptr;
}

void DbfTable::setExclusive(bool exclusive) {
    if (active()) {
        throw DataError(QStringLiteral("De tabel %1 is open; sluit haar eerst.").arg(describe()));
    }
    exclusive_ = exclusive;
}

void DbfTable::lockFile(int fd) {
    // LOCK_NB makes the call fail at once with EWOULDBLOCK when another process holds a clashing
    // lock; an exclusive table takes LOCK_EX, which keeps every other locker out, and a shared one
    // LOCK_SH, which other shared lockers may also hold.
    if (::flock(fd, (exclusive_ ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            throw DataError(
                QStringLiteral("De tabel %1 is in gebruik door een ander programma.").arg(path_));
        }
        throw DataError(QStringLiteral("Vergrendelen van %1 mislukt: %2.")
                            .arg(path_, posixfile::errorText(errno)));
    }
}

void DbfTable::open() {
    if (active()) {
        return;
    }
    // Order matters: path, existence, descriptor, lock, then the contents, so nothing is read
    // before the lock is held.
    path_ = filePath();
    if (!QFileInfo(path_).isFile()) {
        QString missing = path_;
        // Cleared before throwing so describe falls back to filePath.
        path_.clear();
        throw DataError(QStringLiteral("De tabel %1 bestaat niet.").arg(missing));
    }
    try {
        // A file the process cannot write is opened O_RDONLY; requireWritable then refuses every
        // change.
        writable_ = QFileInfo(path_).isWritable();
        fd_ = posixfile::openFile(path_, writable_ ? O_RDWR : O_RDONLY);
        lockFile(fd_);
        readFile();
        state_ = State::Browse;
        // Rows are left stale with staleAtFirst_ set by first, so opening sorts and scans nothing
        // until the first read.
        resync(std::nullopt);
        first();
    } catch (...) {
        // Undoes the partial open so the table stays Inactive and the lock goes with the
        // descriptor.
        memo_.close();
        store_.reset(1, 0); // the mapping keeps the file, and so its lock, until released
        posixfile::closeFile(fd_);
        fd_ = -1;
        state_ = State::Inactive;
        path_.clear();
        throw;
    }
}

// Rows beyond the count in the header are only expected while the log holds a step that adds
// them; otherwise the count is wrong, and the next append would overwrite a real row.
void DbfTable::checkRecordArea(qint64 fileSize) const {
    // Example: header 97 bytes, 10 rows of 50 give 597; a 598-byte file (just the end marker)
    // leaves 0, below 50, and passes; a 648-byte file leaves 50, one whole extra row, and is only
    // accepted when the log holds committed entries.
    const qint64 counted =
        header_.headerLength + qint64(header_.recordCount) * header_.recordLength;
    if (fileSize - counted - 1 < header_.recordLength ||
        BookingLog::hasCommittedEntries(directory_.isEmpty() ? QFileInfo(path_).absolutePath()
                                                             : directory_)) {
        return;
    }
    throw DataError(QStringLiteral("Het bestand %1 is geen betrouwbare dBase-tabel: er staan meer "
                                   "rijen in dan de kop telt (%2). Er is niets gewijzigd; zet een "
                                   "backup terug.")
                        .arg(path_)
                        .arg(header_.recordCount));
}

void DbfTable::readFile() {
    header_ = tablefiles::readHeader(fd_, path_);
    // The new header may lay fields out differently, so cached field numbers are dropped.
    forgetFieldNumbers();
    const qint64 fileSize = posixfile::fileSize(fd_, path_);
    // Rows the header counts must all be in the file; fewer bytes mean cut-off records.
    if (fileSize < header_.headerLength + qint64(header_.recordCount) * header_.recordLength) {
        throw DataError(QStringLiteral("Het bestand %1 is geen leesbare dBase-tabel: de records "
                                       "zijn afgebroken.")
                            .arg(path_));
    }
    checkRecordArea(fileSize);
    // Only recordCount rows are mapped, so extra rows that checkRecordArea lets through are not
    // seen.
    store_.map(fd_, header_.headerLength, header_.recordLength, header_.recordCount);
    // Reset so the next deletedCount recounts over the new mapping.
    deletedCount_.reset();
    checkDeletionMarksOnOpen();
    if (header_.hasMemo()) {
        QString memoPath = tablefiles::memoPathFor(path_);
        // A header that announces memos needs the memo file beside the table.
        if (!QFileInfo(memoPath).isFile()) {
            throw DataError(
                QStringLiteral("Het memobestand %1 bij tabel %2 ontbreekt.").arg(memoPath, path_));
        }
        memo_.open(memoPath, writable_);
    }
    // Indexes are built last, over the freshly mapped rows.
    rebuildIndexes();
}

void DbfTable::checkDeletionMark(uint32_t record) const {
    const char flag = *store_.record(record);
    if (flag != dbf::kActiveFlag && flag != dbf::kDeletedFlag) {
        // The message counts rows from 1.
        throw DataError(QStringLiteral("Het bestand %1 is geen leesbare dBase-tabel: rij %2 "
                                       "begint niet met een verwijdermarkering.")
                            .arg(path_)
                            .arg(record + 1));
    }
}

// Every row starts with its deletion mark; a header whose lengths do not match the rows would
// have them read shifted. A table of up to a megabyte is checked whole at once, which costs next
// to nothing; a larger one at its first, middle and last row, which catches shifted rows, and
// every other row as it is read, so that opening it stays as quick as for a small one.
void DbfTable::checkDeletionMarksOnOpen() {
    // One mebibyte: with 100-byte rows a table of up to 10485 rows is counted whole.
    constexpr qint64 kCheckedWhole = qint64(1) << 20;
    const uint32_t count = store_.count();
    if (qint64(count) * header_.recordLength <= kCheckedWhole) {
        // deletedCount checks each mark while counting and caches the count.
        deletedCount();
        return;
    }
    // With 20000 rows this checks rows 0, 10000 and 19999; the product above 1 MiB guarantees
    // count is at least one.
    for (uint32_t record : {0u, count / 2, count - 1}) {
        checkDeletionMark(record);
    }
}

uint32_t DbfTable::deletedCount() const {
    // The count is cached in deletedCount_ until reset; deleteRecord adds to it when known, and
    // appended rows are active so they never change it.
    if (!deletedCount_) {
        uint32_t deleted = 0;
        for (uint32_t record = 0; record < store_.count(); ++record) {
            const char mark = *store_.record(record);
            if (mark == dbf::kDeletedFlag) {
                ++deleted;
            } else if (mark != dbf::kActiveFlag) {
                // Any mark other than blank or '*' throws here, so a full count also validates
                // every row.
                checkDeletionMark(record);
            }
        }
        deletedCount_ = deleted;
    }
    return *deletedCount_;
}

void DbfTable::rebuildIndexes() {
    // Each definition must name a physical field, else this throws with only the earlier indexes
    // built.
    indexes_.clear();
    for (const IndexDef& def : indexDefs_) {
        const dbf::FieldLayout* field = physicalField(def.fieldName);
        if (!field) {
            throw DataError(QStringLiteral("Tabel %1 heeft geen veld %2 voor index %3.")
                                .arg(path_, def.fieldName, def.name));
        }
        indexes_.push_back(std::make_unique<RecordIndex>(def.name, *field));
    }
}

void DbfTable::close() {
    if (!active()) {
        return;
    }
    // A pending edit is posted before closing, so closing saves it rather than dropping it.
    checkBrowseMode();
    if (unsynced_) {
        // What the log recorded for this table is on disk before the log forgets it.
        syncToDisk();
    }
    // Told before the descriptor is closed, after the sync above.
    BookingLog::tableClosed(this);
    memo_.close();
    posixfile::closeFile(fd_);
    fd_ = -1;
    state_ = State::Inactive;
    // Drops the mapping, and with it the last hold on the file.
    store_.reset(1, 0);
    indexes_.clear();
    forgetFieldNumbers();
    rows_.clear();
    identityRows_ = true;
    position_ = -1;
    eof_ = bof_ = true;
    path_.clear();
}

void DbfTable::reload() {
    requireActive();
    std::optional<uint32_t> keep = currentRecord();
    // The unposted edit and its memos are dropped; refresh posts first, so only direct callers
    // lose one.
    state_ = State::Browse;
    pendingMemos_.clear();
    readFile();
    // The record that was current stays current if it is still visible.
    resync(keep);
}

// --- visible rows ----------------------------------------------------------------------------

bool DbfTable::passesFilter(uint32_t record) const {
    // The filter counts only while filtering is on and a filter is set; it sees the mapped row
    // through a RecordView.
    return !filtered_ || !filter_ || filter_(RecordView(*this, store_.record(record)));
}

int DbfTable::rowCount() const {
    settleRows();
    // With identity rows visible row n is record n and no list is kept.
    return identityRows_ ? static_cast<int>(store_.count()) : static_cast<int>(rows_.size());
}

uint32_t DbfTable::recordAtRow(int row) const {
    // No bounds check; callers keep row within rowCount.
    return identityRows_ ? static_cast<uint32_t>(row) : rows_[static_cast<size_t>(row)];
}

void DbfTable::rebuildRows() const {
    RecordIndex* index = activeIndex();
    const bool filtering = filtered_ && filter_;
    rows_.clear();
    // Identity needs no index, no active filter and no deleted row; deletedCount may walk the
    // whole table here and throw on a damaged mark.
    identityRows_ = !index && !filtering && deletedCount() == 0;
    if (identityRows_) {
        return;
    }
    if (index) {
        // With an index the rows follow its order and only the filter is applied here.
        for (uint32_t record : index->order(store_)) {
            if (passesFilter(record)) {
                rows_.push_back(record);
            }
        }
        return;
    }
    // Without an index, rows come in file order, skipping deleted ones.
    for (uint32_t record = 0; record < store_.count(); ++record) {
        if (!store_.isDeleted(record) && passesFilter(record)) {
            rows_.push_back(record);
        }
    }
}

void DbfTable::resync(std::optional<uint32_t> keep) {
    // Rows already stale with a kept record are settled first, so that record's position becomes
    // the fallback for the next settle.
    if (rowsStale_ && staleKeep_) {
        settleStaleRows(); // the row kept last time gives the position to fall back on
    }
    rowsStale_ = true;
    staleKeep_ = keep;
    // Cleared so a later resync overrides a pending first().
    staleAtFirst_ = false;
}

void DbfTable::settleStaleRows() const {
    // Kept as the fallback when the kept record is no longer visible.
    const int oldPosition = position_;
    // rowsStale_ is cleared only after this returns, so a throw leaves the rows stale to be tried
    // again.
    rebuildRows(); // may refuse a damaged row: the rows then stay to be worked out
    rowsStale_ = false;
    const int count = rowCount();
    position_ = -1;
    if (staleKeep_) {
        if (identityRows_) {
            position_ = *staleKeep_ < store_.count() ? static_cast<int>(*staleKeep_) : -1;
        } else {
            auto at = std::find(rows_.begin(), rows_.end(), *staleKeep_);
            position_ = at == rows_.end() ? -1 : static_cast<int>(at - rows_.begin());
        }
    }
    if (position_ < 0 && count > 0) {
        // Example: old position 7, kept record filtered out, 5 rows left: position becomes 4.
        position_ = std::clamp(oldPosition, 0, count - 1);
    }
    eof_ = bof_ = count == 0;
    // After open or first() the cursor stands at the beginning.
    bof_ = bof_ || staleAtFirst_;
    staleKeep_.reset();
    staleAtFirst_ = false;
}

bool DbfTable::positionOnRecord(uint32_t record) {
    settleRows();
    if (identityRows_) {
        if (record >= store_.count()) {
            return false;
        }
        position_ = static_cast<int>(record);
    } else {
        // A linear search; a record hidden by the filter or deleted gives false and the cursor
        // stays where it was.
        auto at = std::find(rows_.begin(), rows_.end(), record);
        if (at == rows_.end()) {
            return false;
        }
        position_ = static_cast<int>(at - rows_.begin());
    }
    eof_ = bof_ = false;
    return true;
}

std::optional<uint32_t> DbfTable::currentRecord() const {
    settleRows();
    // While editing, the edited record counts as current whatever position_ says; an insert has
    // none yet.
    if (state_ == State::Edit) {
        return editedRecord_;
    }
    if (state_ == State::Inactive || state_ == State::Insert || position_ < 0 ||
        position_ >= rowCount()) {
        return std::nullopt;
    }
    return recordAtRow(position_);
}

const char* DbfTable::currentBytes() const {
    if (state_ == State::Edit || state_ == State::Insert) {
        return editBuffer_.constData();
    }
    // Browsing, the common case of every read loop, goes straight to the row's bytes.
    settleRows();
    if (state_ != State::Browse || position_ < 0) {
        // Null means no current row; readers then return empty values.
        return nullptr;
    }
    const auto row = static_cast<uint32_t>(position_);
    if (identityRows_) {
        return row < store_.count() ? store_.record(row) : nullptr;
    }
    return row < rows_.size() ? store_.record(rows_[row]) : nullptr;
}

// --- cursor ----------------------------------------------------------------------------------

void DbfTable::requireActive() const {
    if (!active()) {
        throw DataError(QStringLiteral("De tabel %1 is niet geopend.").arg(describe()));
    }
}

void DbfTable::checkBrowseMode() {
    // Moving away posts rather than cancels, so a pending edit is saved; post may throw.
    if (state_ == State::Edit || state_ == State::Insert) {
        post();
    }
}

void DbfTable::requireBrowsable() {
    requireActive();
    checkBrowseMode();
    settleRows();
}

void DbfTable::first() {
    requireActive();
    checkBrowseMode();
    // The position is only tentative until the rows settle.
    if (rowsStale_) {
        // Left for the rows to settle: an open followed by first() sorts and scans nothing.
        staleKeep_.reset();
        staleAtFirst_ = true;
        position_ = 0;
        return;
    }
    const int count = rowCount();
    position_ = count > 0 ? 0 : -1;
    bof_ = true;
    eof_ = count == 0;
}

void DbfTable::last() {
    requireBrowsable();
    const int count = rowCount();
    // With no rows position_ becomes -1 and bof_ and eof_ are both set.
    position_ = count - 1;
    eof_ = true;
    bof_ = count == 0;
}

void DbfTable::next() {
    requireBrowsable();
    // Stepping past the end sets eof_ but keeps the last row: with 3 rows at position 2, next
    // leaves position 2 with eof_ set.
    if (position_ + 1 < rowCount()) {
        ++position_;
        eof_ = false;
    } else {
        eof_ = true;
    }
    bof_ = false;
}

void DbfTable::prior() {
    requireBrowsable();
    // At the start bof_ is set and the first row stays current.
    if (position_ > 0) {
        --position_;
        bof_ = false;
    } else {
        bof_ = true;
    }
    eof_ = false;
}

bool DbfTable::isEmpty() const {
    return !active() || rowCount() == 0;
}

int DbfTable::recordCount() const {
    return active() ? rowCount() : 0;
}

int DbfTable::liveRecordCount() const {
    return active() ? static_cast<int>(store_.count() - deletedCount()) : 0;
}

int DbfTable::recNo() const {
    if (state_ == State::Insert) {
        return 0;
    }
    // The visible position counted from 1, not the physical record number; 0 while inserting or
    // with no row.
    return currentRecord() ? position_ + 1 : 0;
}

void DbfTable::moveTo(int row) {
    requireBrowsable();
    const int count = rowCount();
    // An empty table goes through first so bof_ and eof_ are both set.
    if (count == 0) {
        first();
        return;
    }
    // Clamped and counted from 1: row 0 gives the first row, row 100 of 10 gives the tenth.
    position_ = std::clamp(row - 1, 0, count - 1);
    bof_ = eof_ = false;
}

std::optional<uint32_t> DbfTable::storedRecord() const {
    // While editing or inserting no stored record is reported, unlike currentRecord.
    return state_ == State::Browse ? currentRecord() : std::nullopt;
}

bool DbfTable::moveToStoredRecord(uint32_t record) {
    requireBrowsable();
    return positionOnRecord(record);
}

RecordView DbfTable::rowView(int row) const {
    requireActive();
    // Rows are counted from 1; the view reads the mapped row, so an unposted edit does not show.
    if (row < 1 || row > rowCount()) {
        throw DataError(QStringLiteral("Tabel %1 heeft geen rij %2.").arg(describe()).arg(row));
    }
    return RecordView(*this, store_.record(recordAtRow(row - 1)));
}

std::optional<RecordView> DbfTable::lastStoredRecord() const {
    requireActive();
    // Walks backwards in file order, ignoring the index and the filter.
    for (uint32_t record = store_.count(); record > 0; --record) {
        if (!store_.isDeleted(record - 1)) {
            return RecordView(*this, store_.record(record - 1));
        }
    }
    return std::nullopt;
}

bool DbfTable::findKey(double key) {
    requireBrowsable();
    RecordIndex* index = activeIndex();
    if (!index) {
        throw DataError(QStringLiteral("Tabel %1 heeft geen actieve index.").arg(path_));
    }
    std::optional<uint32_t> record = index->findNumber(store_, key);
    // A found record that the filter hides still gives false; on a miss the cursor stays put.
    return record && positionOnRecord(*record);
}

bool DbfTable::findKey(const QString& key) {
    requireBrowsable();
    RecordIndex* index = activeIndex();
    if (!index) {
        throw DataError(QStringLiteral("Tabel %1 heeft geen actieve index.").arg(path_));
    }
    std::optional<QByteArray> encoded = cp1252::encode(key);
    // A key cp1252 cannot hold matches no stored text, so no search is done.
    if (!encoded) {
        return false;
    }
    std::optional<uint32_t> record = index->findText(store_, *encoded);
    return record && positionOnRecord(*record);
}

// --- fields ----------------------------------------------------------------------------------

int DbfTable::fieldIndex(const QString& name) const {
    // Screens and loops ask for the same few names over and over, mostly through the very same
    // string: a slot keyed by the string's storage answers those without hashing. A name may
    // sit in any of four neighbouring slots, so that a row of many names rarely crowds out one.
    const uint64_t address = reinterpret_cast<uintptr_t>(name.constData());
    // Multiplying the string's data address and keeping the top eight bits gives a home slot of 0
    // to 255, taken modulo the slot count below.
    const size_t home = static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> 56);
    // The slots are consulted only while open; open and close clear them through
    // forgetFieldNumbers.
    if (active()) {
        for (size_t way = 0; way < kNameWays; ++way) {
            const RecentName& recent = recentNames_[(home + way) % recentNames_.size()];
            // A hit needs the very same storage and size; an equal name in another string misses
            // here and goes to fieldNumbers_.
            if (recent.name.constData() == name.constData() && recent.name.size() == name.size()) {
                return recent.fieldNo;
            }
        }
    }
    int found = -1;
    // While open, misses are cached too as -1, so an unknown name is not searched again.
    if (auto known = fieldNumbers_.constFind(name); known != fieldNumbers_.constEnd()) {
        found = *known;
    } else {
        // Names are compared in the stored form dbf::storedNameOf gives, which is what the header
        // holds.
        const QByteArray stored = dbf::storedNameOf(name);
        for (size_t i = 0; i < header_.fields.size() && found < 0; ++i) {
            if (header_.fields[i].storedName == stored) {
                found = static_cast<int>(i);
            }
        }
        // Nothing is cached while closed, since the header can change before the next open.
        if (!active()) {
            return found;
        }
        fieldNumbers_.insert(name, found);
    }
    rememberName(home, name, found);
    return found;
}

// Keeps the name in a free slot of its four, or else in the one whose turn it is to go.
void DbfTable::rememberName(size_t home, const QString& name, int fieldNo) const {
    // nextNameVictim_ turns round the four ways: a counter of 5 picks way 1 when no slot is free.
    size_t chosen = home + (nextNameVictim_++ % kNameWays);
    for (size_t way = 0; way < kNameWays; ++way) {
        // A slot whose name is a null QString has never been filled.
        if (recentNames_[(home + way) % recentNames_.size()].name.isNull()) {
            chosen = home + way;
            break;
        }
    }
    recentNames_[chosen % recentNames_.size()] = {name, fieldNo};
}

void DbfTable::forgetFieldNumbers() {
    fieldNumbers_.clear();
    recentNames_.fill(RecentName());
}

int DbfTable::fieldIndexOrThrow(const QString& name) const {
    const int fieldNo = fieldIndex(name);
    if (fieldNo < 0) {
        // fieldFor throws the usual unknown-field message; this returns only a found number.
        fieldFor(name); // reports the unknown field
    }
    return fieldNo;
}

bool DbfTable::hasField(const QString& name) const {
    // Lookup fields count as fields here although they have no column.
    return fieldIndex(name) >= 0 || lookupFor(name);
}

const dbf::FieldLayout* DbfTable::physicalField(const QString& name) const {
    int index = fieldIndex(name);
    return index < 0 ? nullptr : &header_.fields[static_cast<size_t>(index)];
}

const dbf::FieldLayout& DbfTable::fieldFor(const QString& name) const {
    const dbf::FieldLayout* field = physicalField(name);
    if (!field) {
        throw DataError(
            QStringLiteral("Veld '%1' niet gevonden in tabel %2.").arg(name, describe()));
    }
    return *field;
}

const DbfTable::Lookup* DbfTable::lookupFor(const QString& name) const {
    // Linear and case-insensitive, unlike the exact keys of lookups_.
    for (const auto& [lookupName, lookup] : lookups_) {
        if (lookupName.compare(name, Qt::CaseInsensitive) == 0) {
            return &lookup;
        }
    }
    return nullptr;
}

double DbfTable::floatAt(int fieldNo) const {
    const char* record = currentBytes();
    // No bounds check on fieldNo; 0 when there is no current row.
    return record ? dbf::fieldNumber(header_.fields[static_cast<size_t>(fieldNo)], record) : 0.0;
}

double DbfTable::asFloat(const QString& field) const {
    const dbf::FieldLayout& layout = fieldFor(field);
    const char* record = currentBytes();
    return record ? dbf::fieldNumber(layout, record) : 0.0;
}

int DbfTable::asInteger(const QString& field) const {
    double value = asFloat(field);
    // Clamped before rounding: 3e9 gives 2147483647 and -3e9 gives the lowest int.
    if (value >= 2147483647.0 || value <= -2147483648.0) {
        return value > 0 ? 2147483647 : -2147483647 - 1;
    }
    return static_cast<int>(std::llround(value));
}

QString DbfTable::asString(const QString& field) const {
    const int fieldNo = fieldIndex(field);
    // Names that are not columns are tried as lookup fields; an unknown name throws from
    // lookupText.
    if (fieldNo < 0) {
        return lookupText(field);
    }
    return stringAt(fieldNo);
}

QString DbfTable::lookupText(const QString& field) const {
    const Lookup* lookup = lookupFor(field);
    if (!lookup) {
        // fieldFor throws here, so lookup is never null below.
        fieldFor(field); // reports the unknown field
    }
    const char* record = currentBytes();
    if (!record || !lookup->source) {
        return QString();
    }
    // The key is the keyField value of the current row as a number, searched through the source
    // table's active index.
    return lookup->source->lookup(dbf::fieldNumber(fieldFor(lookup->keyField), record),
                                  lookup->resultField);
}

QString DbfTable::stringAt(int fieldNo) const {
    const char* record = currentBytes();
    if (!record) {
        return QString();
    }
    // A memo set during the current edit is read back before post stores it.
    auto pending = pendingMemos_.find(fieldNo);
    return pending != pendingMemos_.end() ? pending->second : textOf(fieldNo, record);
}

QString DbfTable::textOf(int fieldNo, const char* record) const {
    const dbf::FieldLayout& layout = header_.fields[static_cast<size_t>(fieldNo)];
    switch (layout.def.type) {
    case dbf::FieldType::Memo:
        return memoText(layout, record);
    case dbf::FieldType::Date: {
        const QDate date = dbf::parseDate(record + layout.offset);
        // Dates read as dd-MM-yyyy, and a blank or unreadable date as an empty string.
        return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    }
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        // Numbers are trimmed on both sides.
        return fieldText(layout, record).trimmed();
    default:
        // Texts are read without their trailing blanks; leading blanks are the user's.
        return fieldText(layout, record);
    }
}

bool DbfTable::booleanAt(int fieldNo) const {
    const dbf::FieldLayout& layout = header_.fields[static_cast<size_t>(fieldNo)];
    const char* record = currentBytes();
    // No row or a non-logical field reads false.
    return record && layout.def.type == dbf::FieldType::Logical &&
           dbf::parseLogical(record[layout.offset]);
}

bool DbfTable::asBoolean(const QString& field) const {
    return booleanAt(fieldIndexOrThrow(field));
}

QDate DbfTable::asDate(const QString& field) const {
    const dbf::FieldLayout& layout = fieldFor(field);
    const char* record = currentBytes();
    return record && layout.def.type == dbf::FieldType::Date
               ? dbf::parseDate(record + layout.offset)
               : QDate();
}

QString DbfTable::memoText(const dbf::FieldLayout& field, const char* record) const {
    const std::optional<uint32_t> block = memoBlockOf(field, record);
    // A damaged pointer throws; a blank one is block 0.
    if (!block) {
        throw DataError(QStringLiteral("Het memoveld %1 in %2 verwijst naar een ongeldig blok.")
                            .arg(QString::fromLatin1(field.storedName), path_));
    }
    // Without an open memo file the text reads empty.
    return memo_.isOpen() ? memo_.read(*block) : QString();
}

void DbfTable::requireEditing(const QString& field) const {
    if (state_ != State::Edit && state_ != State::Insert) {
        throw DataError(QStringLiteral("Tabel %1 is niet in bewerkmodus; veld %2 kan niet "
                                       "worden gewijzigd.")
                            .arg(describe(), field));
    }
}

char* DbfTable::editableField(const QString& name, const dbf::FieldLayout** layout) {
    // Throws unless editing or inserting, then throws again for an unknown field.
    requireEditing(name);
    *layout = &fieldFor(name);
    // Points into editBuffer_ at the field's offset; good until edit or append replaces the
    // buffer.
    return editBuffer_.data() + (*layout)->offset;
}

void DbfTable::setFloat(const QString& field, double value) {
    const dbf::FieldLayout* layout = nullptr;
    char* target = editableField(field, &layout);
    std::optional<QByteArray> text;
    switch (layout->def.type) {
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        // formatNumber gives nothing when the value cannot fit the field's length and decimals,
        // which throws below.
        text = dbf::formatNumber(value, layout->def.length, layout->def.decimals);
        break;
    case dbf::FieldType::Character:
        // Goes back through setString so the text is encoded and padded: 3.14159 becomes "3.14".
        setString(field, QString::number(value, 'f', 2));
        return;
    case dbf::FieldType::Logical:
        *target = value != 0.0 ? 'T' : 'F';
        return;
    default:
        break;
    }
    // Date and memo fields get no text and end here too.
    if (!text) {
        throw DataError(QStringLiteral("Het getal %1 past niet in veld %2 van tabel %3.")
                            .arg(QString::number(value, 'f', 4), field, describe()));
    }
    std::memcpy(target, text->constData(), static_cast<size_t>(layout->def.length));
}

void DbfTable::setInteger(const QString& field, int value) {
    // In a text field an integer gets two decimals: 5 becomes "5.00".
    setFloat(field, value);
}

void DbfTable::setString(const QString& field, const QString& value) {
    const dbf::FieldLayout* layout = nullptr;
    char* target = editableField(field, &layout);
    if (layout->def.type == dbf::FieldType::Memo) {
        if (!cp1252::canEncode(value)) {
            throw DataError(QStringLiteral("Het teken '%1' kan niet worden opgeslagen in %2.")
                                .arg(cp1252::firstUnencodable(value), describe()));
        }
        // Kept aside until post appends it to the memo file and writes the block pointer.
        pendingMemos_[fieldIndex(field)] = value;
        return;
    }
    if (layout->def.type == dbf::FieldType::Numeric || layout->def.type == dbf::FieldType::Float) {
        bool ok = false;
        double number = value.trimmed().toDouble(&ok);
        if (!ok && !value.trimmed().isEmpty()) {
            throw DataError(QStringLiteral("'%1' is geen getal voor veld %2.").arg(value, field));
        }
        setFloat(field, number);
        return;
    }
    if (layout->def.type == dbf::FieldType::Date) {
        // Only dd-MM-yyyy is accepted; blank text gives an invalid date, which setDate writes
        // through formatDate.
        QDate date = QDate::fromString(value, QStringLiteral("dd-MM-yyyy"));
        if (!date.isValid() && !value.trimmed().isEmpty()) {
            throw DataError(QStringLiteral("'%1' is geen datum voor veld %2.").arg(value, field));
        }
        setDate(field, date);
        return;
    }
    if (layout->def.type == dbf::FieldType::Logical) {
        // The first character decides through parseLogical; empty text reads as 'F'.
        setBoolean(field, dbf::parseLogical(value.isEmpty() ? 'F' : value.at(0).toLatin1()));
        return;
    }
    std::optional<QByteArray> encoded = cp1252::encode(value);
    if (!encoded) {
        throw DataError(QStringLiteral("Het teken '%1' kan niet worden opgeslagen in %2.")
                            .arg(cp1252::firstUnencodable(value), describe()));
    }
    // Texts longer than their field are cut to it.
    QByteArray padded = encoded->leftJustified(layout->def.length, ' ', true);
    std::memcpy(target, padded.constData(), static_cast<size_t>(layout->def.length));
}

void DbfTable::setBoolean(const QString& field, bool value) {
    const dbf::FieldLayout* layout = nullptr;
    char* target = editableField(field, &layout);
    if (layout->def.type != dbf::FieldType::Logical) {
        throw DataError(
            QStringLiteral("Veld %1 van %2 is geen ja/nee-veld.").arg(field, describe()));
    }
    *target = value ? 'T' : 'F';
}

void DbfTable::setDate(const QString& field, QDate value) {
    const dbf::FieldLayout* layout = nullptr;
    char* target = editableField(field, &layout);
    if (layout->def.type != dbf::FieldType::Date) {
        throw DataError(QStringLiteral("Veld %1 van %2 is geen datumveld.").arg(field, describe()));
    }
    // Copies the eight characters formatDate gives.
    std::memcpy(target, dbf::formatDate(value).constData(), 8);
}

// --- editing ---------------------------------------------------------------------------------

void DbfTable::requireWritable() const {
    requireActive();
    if (!writable_) {
        throw DataError(QStringLiteral("De tabel %1 is alleen-lezen.").arg(path_));
    }
}

void DbfTable::edit() {
    requireWritable();
    // Calling edit again keeps the buffer with its changes.
    if (state_ == State::Edit || state_ == State::Insert) {
        return;
    }
    std::optional<uint32_t> record = currentRecord();
    if (!record) {
        // Editing a table without rows starts a new one.
        append();
        return;
    }
    // The buffer is a copy; the mapped row stays unchanged until post.
    editBuffer_ = QByteArray(store_.record(*record), header_.recordLength);
    editedRecord_ = record;
    pendingMemos_.clear();
    state_ = State::Edit;
}

void DbfTable::append() {
    requireWritable();
    checkBrowseMode();
    // All blanks, including the deletion flag at byte 0; logical fields start as 'F'.
    editBuffer_ = QByteArray(header_.recordLength, ' ');
    for (const dbf::FieldLayout& field : header_.fields) {
        if (field.def.type == dbf::FieldType::Logical) {
            editBuffer_[field.offset] = 'F';
        }
    }
    pendingMemos_.clear();
    editedRecord_.reset();
    // Rows left to be worked out stay so: adding a row to a large table that is not being
    // browsed costs no walk over it.
    positionBeforeInsert_ = position_;
    state_ = State::Insert;
    eof_ = bof_ = false;
}

// dBase keeps rows in the order they were added, so an insert adds at the end as well.
void DbfTable::insert() {
    append();
}

void DbfTable::storeMemos() {
    for (const auto& [fieldNo, text] : pendingMemos_) {
        const dbf::FieldLayout& field = header_.fields[static_cast<size_t>(fieldNo)];
        // Each pending text becomes a new memo block; empty text clears the pointer to blanks.
        uint32_t block = text.isEmpty() ? 0 : memo_.append(text);
        unsynced_ = unsynced_ || block != 0;
        // Block 12 in a ten-byte field becomes "        12".
        QByteArray pointer = block == 0
                                 ? QByteArray(field.def.length, ' ')
                                 : QByteArray::number(block).rightJustified(field.def.length, ' ');
        std::memcpy(editBuffer_.data() + field.offset, pointer.constData(),
                    static_cast<size_t>(field.def.length));
    }
    pendingMemos_.clear();
}

void DbfTable::post() {
    requireActive();
    if (state_ == State::Browse) {
        return;
    }
    // Memos first, so their pointers are in the image that is written.
    storeMemos();
    // The flag is forced active, so a posted row is never marked deleted.
    editBuffer_[0] = dbf::kActiveFlag;
    if (state_ == State::Edit) {
        const uint32_t record = *editedRecord_;
        // Compared before the store is overwritten, since afterwards old and new bytes are the
        // same.
        bool keyChanged = false;
        for (const auto& index : indexes_) {
            const dbf::FieldLayout& key = index->field();
            keyChanged = keyChanged || std::memcmp(store_.record(record) + key.offset,
                                                   editBuffer_.constData() + key.offset,
                                                   static_cast<size_t>(key.def.length)) != 0;
        }
        // Written before the store and the indexes change, so a failing write leaves both as they
        // were and the table still in Edit.
        writeToFile(record, editBuffer_.constData());
        for (const auto& index : indexes_) {
            // Removed and reinserted, since an index position depends on the key.
            index->remove(record);
        }
        std::memcpy(store_.record(record), editBuffer_.constData(),
                    static_cast<size_t>(header_.recordLength));
        for (const auto& index : indexes_) {
            index->insert(store_, record);
        }
        state_ = State::Browse;
        editedRecord_.reset();
        // Only a changed key or an active filter can change the visible rows; otherwise the
        // position stays.
        if (keyChanged || (filtered_ && filter_)) {
            resync(record);
        }
        return;
    }
    // The new record's number is the current count; the file write must come at exactly that row.
    const uint32_t record = store_.count();
    writeToFile(record, editBuffer_.constData());
    std::memcpy(store_.appendRecord(), editBuffer_.constData(),
                static_cast<size_t>(header_.recordLength));
    for (const auto& index : indexes_) {
        index->insert(store_, record);
    }
    state_ = State::Browse;
    // With identity rows the new record is simply the last row; otherwise the index and filter
    // place it at the next settle.
    if (!rowsStale_ && identityRows_) {
        positionOnRecord(record);
    } else {
        resync(record);
    }
}

void DbfTable::cancel() {
    if (state_ == State::Insert) {
        // An insert returns to where the cursor was; with stale rows the flags are left for the
        // settle.
        position_ = positionBeforeInsert_;
        if (!rowsStale_) {
            eof_ = bof_ = rowCount() == 0;
        }
    }
    if (state_ == State::Edit || state_ == State::Insert) {
        state_ = State::Browse;
    }
    // The buffer is not cleared; nothing reads it once the state is Browse.
    editedRecord_.reset();
    pendingMemos_.clear();
}

void DbfTable::deleteRecord() {
    requireWritable();
    if (state_ == State::Insert) {
        // Deleting the row being appended just drops it.
        cancel();
        return;
    }
    if (state_ == State::Edit) {
        cancel();
    }
    std::optional<uint32_t> record = currentRecord();
    if (!record) {
        throw DataError(QStringLiteral("Er is geen rij om te verwijderen in %1.").arg(path_));
    }
    // The whole row is written with its new flag, so a delete reaches the file or the log as one
    // image like post.
    QByteArray image(store_.record(*record), header_.recordLength);
    image[0] = dbf::kDeletedFlag;
    writeToFile(*record, image.constData());
    *store_.record(*record) = dbf::kDeletedFlag;
    // Only a known count is raised; an unknown one is recounted when asked.
    if (deletedCount_) {
        ++*deletedCount_;
    }
    for (const auto& index : indexes_) {
        index->remove(*record);
    }
    // The cursor moves to the following row, or to the previous one at the end.
    const int oldPosition = position_;
    // Rebuilt at once: the same position now holds the following row. With 5 rows and the cursor
    // at position 4, 4 rows remain and the cursor goes to 3.
    rebuildRows();
    const int count = rowCount();
    position_ = count == 0 ? -1 : std::min(oldPosition, count - 1);
    eof_ = bof_ = count == 0;
}

void DbfTable::refresh() {
    requireActive();
    // A pending edit is posted before the file is read again.
    checkBrowseMode();
    reload();
}

void DbfTable::pack() {
    if (!active() || !exclusive_) {
        throw DataError(QStringLiteral("Table must be opened exclusive to pack"));
    }
    requireWritable();
    checkBrowseMode();
    // Live rows are copied in file order, so record numbers after the first deleted row change.
    RecordStore rows;
    rows.reset(header_.recordLength, 0);
    for (uint32_t record = 0; record < store_.count(); ++record) {
        if (!store_.isDeleted(record)) {
            std::memcpy(rows.appendRecord(), store_.record(record), size_t(header_.recordLength));
        }
    }
    replaceFile(rows, QStringLiteral("Inpakken van %1 mislukt: %2."));
}

void DbfTable::replaceRecords(RecordStore& rows) {
    requireWritable();
    checkBrowseMode();
    // An empty set of rows is accepted whatever its length.
    if (rows.count() > 0 && rows.recordLength() != header_.recordLength) {
        throw DataError(
            QStringLiteral("De rijen passen niet in %1; er is niets gewijzigd.").arg(path_));
    }
    // Every row is checked before anything is touched.
    for (uint32_t record = 0; record < rows.count(); ++record) {
        const char flag = *rows.record(record);
        if (flag != dbf::kActiveFlag && flag != dbf::kDeletedFlag) {
            throw DataError(QStringLiteral("Rij %1 voor %2 begint niet met een "
                                           "verwijdermarkering; er is niets gewijzigd.")
                                .arg(record + 1)
                                .arg(path_));
        }
    }
    // Emptying the table needs it for this program alone: a shared lock is turned into an
    // exclusive one for the replacement, refused while another program has the file open.
    if (!exclusive_ && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::flock(fd_, LOCK_SH | LOCK_NB); // a failed conversion may have dropped the shared lock
        throw DataError(
            QStringLiteral("De tabel %1 is in gebruik door een ander programma.").arg(path_));
    }
    try {
        // On failure the shared lock is taken again before the error goes on.
        replaceFile(rows, QStringLiteral("Vervangen van de rijen van %1 mislukt: %2."));
    } catch (...) {
        if (!exclusive_) {
            ::flock(fd_, LOCK_SH | LOCK_NB);
        }
        throw;
    }
}

void DbfTable::replaceFile(RecordStore& rows, const QString& failure) {
    // Rows move: the log's images name rows by position, so it must hold none.
    const QString directory = QFileInfo(path_).absolutePath();
    // The log is checkpointed first, since its images name rows by position.
    if (BookingLog::hasCommittedEntries(directory)) {
        BookingLog::checkpointIfOpen(directory);
    }
    dbf::Header header = header_;
    header.recordCount = rows.count();
    // The new header announces no production index.
    header.productionIndexFlag = false;
    const QByteArray head = dbf::encodeHeader(header, QDate::currentDate());
    const qint64 bytes = qint64(rows.count()) * header.recordLength;
    // The new table is written beside the old one and then takes its place, so an
    // interruption never leaves a half-written file.
    const QString temporary = path_ + QStringLiteral(".pak");
    int fd = posixfile::openFile(temporary, O_RDWR | O_CREAT | O_TRUNC);
    try {
        posixfile::writeAt(fd, head, 0, temporary);
        posixfile::writeAt(fd, rows.data(), bytes, head.size(), temporary);
        posixfile::writeAt(fd, QByteArray(1, dbf::kEndOfFile), head.size() + bytes, temporary);
        posixfile::syncData(fd, temporary);
        // The new file is locked before the rename, so under the table's name it is never
        // unlocked.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path_).constData()) != 0) {
            // Either failure removes the temporary file through the catch below.
            throw DataError(failure.arg(path_, posixfile::errorText(errno)));
        }
    } catch (...) {
        posixfile::closeFile(fd);
        QFile::remove(temporary);
        throw;
    }
    // The old descriptor goes after the rename, releasing its lock on the replaced file.
    posixfile::closeFile(fd_);
    fd_ = fd;
    // A shared table turns its new exclusive lock back into a shared one.
    if (!exclusive_) {
        ::flock(fd_, LOCK_SH | LOCK_NB);
    }
    // The rows just written become the table's, without reading them back.
    header_ = header;
    store_.swap(rows);
    // The caller's store ends up empty after the swap.
    rows.reset(1, 0);
    deletedCount_.reset();
    rebuildIndexes();
    resync(std::nullopt);
    // Cursor on the first row of the new contents.
    first();
    // Syncing the directory makes the rename itself last across a crash.
    posixfile::syncDirectory(directory);
}

void DbfTable::flushBuffers() {
    // A table that was not written since its last sync has nothing to flush.
    if (active() && writable_ && unsynced_) {
        syncToDisk();
    }
}

// --- writing ---------------------------------------------------------------------------------

void DbfTable::writeToFile(uint32_t record, const char* image) {
    if (pending_) {
        // While a batch is open in pending_ the image goes there instead of to the file.
        pending_->add(this, record, image);
    } else {
        writeRecordImage(record, image);
    }
}

void DbfTable::writeRecordImage(uint32_t record, const char* image) {
    requireWritable();
    unsynced_ = true;
    const qint64 offset = header_.headerLength + qint64(record) * header_.recordLength;
    // An existing row is overwritten in place; the stamp is rewritten only to clear a production
    // index flag.
    if (record < header_.recordCount) {
        posixfile::writeAt(fd_, image, header_.recordLength, offset, path_);
        if (header_.productionIndexFlag) {
            writeHeaderStamp();
        }
        return;
    }
    // Appends only at exactly recordCount, so rows follow without gaps.
    if (record != header_.recordCount) {
        throw DataError(
            QStringLiteral("Rij %1 kan niet worden toegevoegd aan %2: er zijn %3 rijen.")
                .arg(record + 1)
                .arg(path_)
                .arg(header_.recordCount));
    }
    // The record and the end marker first, then the count: an interruption in between leaves
    // the table as it was.
    QByteArray bytes(image, header_.recordLength);
    bytes.append(dbf::kEndOfFile);
    posixfile::writeAt(fd_, bytes, offset, path_);
    // The count in memory changes before the stamp is written from it.
    header_.recordCount = record + 1;
    writeHeaderStamp();
}

void DbfTable::writeHeaderStamp() {
    // Written at byte 1, with the current date and the new count.
    posixfile::writeAt(fd_, dbf::encodeUpdateStamp(QDate::currentDate(), header_.recordCount), 1,
                       path_);
    if (header_.productionIndexFlag) {
        // We keep no index file, so no other program may trust one left behind.
        posixfile::writeAt(fd_, QByteArray(1, '\0'), dbf::kProductionIndexOffset, path_);
        // Cleared in memory too, so later writes do not stamp for it again.
        header_.productionIndexFlag = false;
    }
}

void DbfTable::syncToDisk() {
    requireActive();
    posixfile::syncData(fd_, path_);
    memo_.sync();
    // Cleared only after both syncs succeed; a throw leaves the table marked unsynced.
    unsynced_ = false;
}

void DbfTable::reserveRecords(uint32_t rows) {
    requireWritable();
    // Only grows space; the count stays. Example: 10 rows of 50, reserving 15 asks for 251 bytes
    // past byte end, the extra one for the end marker.
    if (rows > header_.recordCount) {
        const qint64 end =
            header_.headerLength + qint64(header_.recordCount) * header_.recordLength;
        posixfile::reserveSpace(
            fd_, end, qint64(rows - header_.recordCount) * header_.recordLength + 1, path_);
    }
}

// --- filter and lookups ----------------------------------------------------------------------

void DbfTable::setFilter(Filter filter) {
    // A pending edit is posted before the visible rows change under it.
    if (active() && filtered_) {
        checkBrowseMode();
    }
    // With filtering off the filter is only stored, and the rows stay as they are.
    filter_ = std::move(filter);
    if (active() && filtered_) {
        resync(std::nullopt);
        first();
    }
}

void DbfTable::setFiltered(bool on) {
    if (active()) {
        checkBrowseMode();
    }
    filtered_ = on;
    if (active()) {
        // The cursor goes to the first row under the new filtering.
        resync(std::nullopt);
        first();
    }
}

void DbfTable::addLookupField(const QString& name, const QString& keyField, const DbfTable* source,
                              const QString& resultField) {
    // A lookup of the same exact name is replaced.
    lookups_[name] = Lookup{keyField, source, resultField};
}

std::optional<RecordView> DbfTable::keyView(double key) const {
    RecordIndex* index = activeIndex();
    // Only an active index is searched; a closed table or no index gives nothing.
    if (!active() || !index) {
        return std::nullopt;
    }
    // The filter is not applied: any live row found by the index counts.
    std::optional<uint32_t> record = index->findNumber(store_, key);
    if (!record) {
        return std::nullopt;
    }
    return RecordView(*this, store_.record(*record));
}

QString DbfTable::lookup(double key, const QString& resultField) const {
    const std::optional<RecordView> view = keyView(key);
    // A missing key reads as an empty string.
    return view ? view->asString(resultField) : QString();
}

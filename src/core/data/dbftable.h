#pragma once

#include "core/data/dbfformat.h"
#include "core/data/dbtmemo.h"
#include "core/data/recordindex.h"
#include "core/data/recordstore.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class DbfTable;
class PendingWrites;

// Read access to one record of a table: what a record filter sees.
class RecordView {
public:
    RecordView(const DbfTable& table, const char* record)
        : table_(table)
        , record_(record) {}

    double asFloat(const QString& field) const;
    int asInteger(const QString& field) const;
    QString asString(const QString& field) const;
    bool asBoolean(const QString& field) const;
    QDate asDate(const QString& field) const;

    // The stored bytes of a text field, blank-padded, for fast comparisons.
    QByteArrayView rawText(int fieldNo) const;
    double floatAt(int fieldNo) const;

private:
    const DbfTable& table_;
    const char* record_;
};

// One dBase table reached through a cursor, with the operations the screens and the ledger
// rely on: open shared or exclusive, indexes, navigation, typed field access, editing, record
// filter and lookup fields. Records live in memory; every post is written to the file at once.
class DbfTable {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Filter = std::function<bool(const RecordView&)>;

    struct IndexDef {
        QString name;
        QString fieldName;
    };

    explicit DbfTable(QString fileName = QString());
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // --- file and indexes ------------------------------------------------------------------
    void setDirectory(const QString& directory);
    const QString& directory() const { return directory_; }
    void setFileName(const QString& fileName);
    const QString& fileName() const { return fileName_; }
    // The path of the table file, found whatever the case of its name.
    QString filePath() const;

    void setIndexDefinitions(std::vector<IndexDef> indexes);
    void setIndexName(const QString& name);
    void setIndexFieldNames(const QString& fieldName);
    QString indexName() const;

    void setExclusive(bool exclusive);
    bool exclusive() const { return exclusive_; }

    void open();
    void close();
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isWritable() const { return writable_; }

    // --- cursor ----------------------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    bool eof() const {
        settleRows();
        return eof_;
    }
    bool bof() const {
        settleRows();
        return bof_;
    }
    bool isEmpty() const;
    int recordCount() const;
    // Rows in the table regardless of the filter, not counting deleted ones.
    int liveRecordCount() const;
    // 1-based position of the current row among the visible rows; 0 when there is none.
    int recNo() const;
    // Moves to the visible row at the 1-based position.
    void moveTo(int row);
    // The place in the file of the record the cursor stands on (0 for the first stored record),
    // which stays the same while rows are filtered or reordered; nothing without a current row.
    std::optional<uint32_t> storedRecord() const;
    // Moves to the stored record when it is one of the visible rows; false otherwise.
    bool moveToStoredRecord(uint32_t record);
    // The stored record of the visible row at the 1-based position, read without moving the
    // cursor (an edit in progress is not included). Valid until the table next changes. Throws
    // DataError when the table is closed or has no such row.
    RecordView rowView(int row) const;
    bool findKey(double key);
    bool findKey(const QString& key);
    // The stored record found by the key on the current index, read without moving the cursor;
    // nothing when the table is closed, has no index or no such record.
    std::optional<RecordView> keyView(double key) const;

    // --- fields ----------------------------------------------------------------------------
    const std::vector<dbf::FieldLayout>& fields() const { return header_.fields; }
    // Field number for a name, matched without regard to case (on its first ten characters
    // when longer); -1 when the table has no such field.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const;
    // Fast reads by field number, for loops over many rows.
    double floatAt(int fieldNo) const;
    QString stringAt(int fieldNo) const;
    bool booleanAt(int fieldNo) const;

    double asFloat(const QString& field) const;
    int asInteger(const QString& field) const;
    QString asString(const QString& field) const;
    bool asBoolean(const QString& field) const;
    QDate asDate(const QString& field) const;

    void setFloat(const QString& field, double value);
    void setInteger(const QString& field, int value);
    void setString(const QString& field, const QString& value);
    void setBoolean(const QString& field, bool value);
    void setDate(const QString& field, QDate value);

    // --- editing ---------------------------------------------------------------------------
    void edit();
    void append();
    void insert();
    void post();
    void cancel();
    void deleteRecord();
    void refresh();
    void flushBuffers();
    // Removes the deleted rows from the file and rebuilds the indexes. The table must be open
    // exclusively.
    void pack();
    // Replaces every row by the records of `rows` (this table's record length, each starting
    // with its deletion mark) in one durable step: the new file is written beside the old one,
    // synced, and takes its place, so an interruption leaves the old rows. Much faster than one
    // post per row. The table is held exclusively meanwhile (refused while another program has
    // it open) and keeps its own access afterwards. On success the table takes the records over
    // and `rows` holds none; on failure nothing changed.
    void replaceRecords(RecordStore& rows);

    // Calls `visit` with every stored record that is not deleted, in stored order, whatever
    // the filter and index: for walks over a whole table. The cursor does not move. A visitor
    // taking (uint32_t, const RecordView&) is given the record's place in the file too.
    template <typename Visit> void forEachStoredRecord(Visit&& visit) const {
        requireActive();
        for (uint32_t record = 0; record < store_.count(); ++record) {
            const char mark = *store_.record(record);
            if (mark == dbf::kActiveFlag) {
                if constexpr (std::is_invocable_v<Visit, uint32_t, const RecordView&>) {
                    visit(record, RecordView(*this, store_.record(record)));
                } else {
                    visit(RecordView(*this, store_.record(record)));
                }
            } else if (mark != dbf::kDeletedFlag) {
                checkDeletionMark(record);
            }
        }
    }

    // The last stored record that is not deleted, whatever the filter and index, found from
    // the end without a walk over the table; nothing when every record is deleted.
    std::optional<RecordView> lastStoredRecord() const;

    // --- filter and lookups ----------------------------------------------------------------
    void setFilter(Filter filter);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    void addLookupField(const QString& name, const QString& keyField, const DbfTable* source,
                        const QString& resultField);
    // The named field of the row of this table found on its current index by the key, or an
    // empty text when there is none. The cursor does not move.
    QString lookup(double key, const QString& resultField) const;

    // --- for the table layer itself --------------------------------------------------------
    const QString& openPath() const { return path_; }
    int headerLength() const { return header_.headerLength; }
    int recordLength() const { return header_.recordLength; }
    uint32_t physicalCount() const { return store_.count(); }
    // While set, record writes go to the pending writes instead of the file.
    void setPendingWrites(PendingWrites* pending) { pending_ = pending; }
    PendingWrites* pendingWrites() const { return pending_; }
    // Writes one record image to the file, appending it when it lies just past the end.
    void writeRecordImage(uint32_t record, const char* image);
    // The rows the file's header counts, which lag behind the memory during an atomic write.
    uint32_t fileRecordCount() const { return header_.recordCount; }
    // Sets aside the disk space for the file to hold `rows` rows.
    void reserveRecords(uint32_t rows);
    void syncToDisk();
    // Rereads the file, dropping what is in memory (after a failed atomic write).
    void reload();

private:
    friend class RecordView;
    struct Lookup {
        QString keyField;
        const DbfTable* source;
        QString resultField;
    };

    void requireActive() const;
    void requireBrowsable();
    void requireEditing(const QString& field) const;
    void checkBrowseMode();
    void readFile();
    void checkRecordArea(qint64 fileSize) const;
    void lockFile(int fd);
    void rebuildIndexes();
    // Refuses, naming the file, a row that does not start with a deletion mark.
    void checkDeletionMark(uint32_t record) const;
    void checkDeletionMarksOnOpen();
    uint32_t deletedCount() const;
    void rebuildRows() const;
    // Works out the visible rows when an open, a change of index or filter, or a write left
    // them to be worked out: a table that is opened and never browsed costs no sort or scan.
    void settleRows() const {
        if (rowsStale_) {
            settleStaleRows();
        }
    }
    void settleStaleRows() const;
    bool passesFilter(uint32_t record) const;
    int rowCount() const;
    uint32_t recordAtRow(int row) const;
    // The visible rows are to be worked out again, with the cursor on `keep` when it is one of
    // them and at the same position otherwise.
    void resync(std::optional<uint32_t> keep);
    void requireWritable() const;
    std::optional<uint32_t> currentRecord() const;
    const char* currentBytes() const;
    const dbf::FieldLayout& fieldFor(const QString& name) const;
    const dbf::FieldLayout* physicalField(const QString& name) const;
    const Lookup* lookupFor(const QString& name) const;
    QString lookupText(const QString& field) const;
    QString textOf(int fieldNo, const char* record) const;
    int fieldIndexOrThrow(const QString& name) const;
    void forgetFieldNumbers();
    char* editableField(const QString& name, const dbf::FieldLayout** layout);
    bool positionOnRecord(uint32_t record);
    void writeToFile(uint32_t record, const char* image);
    void writeHeaderStamp();
    // Writes the rows as a new file beside the table's, syncs it and renames it over the table's
    // file, then takes the rows over as the table's own.
    void replaceFile(RecordStore& rows, const QString& failure);
    QString memoText(const dbf::FieldLayout& field, const char* record) const;
    void storeMemos();
    RecordIndex* activeIndex() const;
    QString describe() const;

    QString directory_;
    QString fileName_;
    QString path_;
    std::vector<IndexDef> indexDefs_;
    QString activeIndexName_;
    bool exclusive_ = false;
    bool writable_ = false;
    bool unsynced_ = false; // written since the last sync
    State state_ = State::Inactive;
    int fd_ = -1;
    MemoFile memo_;
    dbf::Header header_;
    RecordStore store_;
    std::vector<std::unique_ptr<RecordIndex>> indexes_;

    // The visible rows in view order. Empty with `identityRows_` set when every physical
    // record is visible in physical order. Worked out on demand (`settleRows`), hence mutable:
    // while `rowsStale_` is set, `position_` is the position to return to when `staleKeep_` is
    // not visible, and `staleAtFirst_` says the cursor was sent to the first row.
    mutable std::vector<uint32_t> rows_;
    mutable bool identityRows_ = true;
    mutable bool rowsStale_ = false;
    mutable std::optional<uint32_t> staleKeep_;
    mutable bool staleAtFirst_ = false;
    // Counted when first needed; the count checks every row's deletion mark on the way.
    mutable std::optional<uint32_t> deletedCount_;
    mutable int position_ = -1; // index into the visible rows
    mutable bool eof_ = true;
    mutable bool bof_ = true;

    QByteArray editBuffer_;
    std::map<int, QString> pendingMemos_;
    std::optional<uint32_t> editedRecord_;
    int positionBeforeInsert_ = -1;

    Filter filter_;
    bool filtered_ = false;
    std::map<QString, Lookup> lookups_;
    struct RecentName {
        QString name;
        int fieldNo = -1;
    };
    mutable QHash<QString, int> fieldNumbers_;
    static constexpr size_t kNameWays = 4;
    void rememberName(size_t home, const QString& name, int fieldNo) const;
    mutable std::array<RecentName, 256> recentNames_;
    mutable size_t nextNameVictim_ = 0;
    PendingWrites* pending_ = nullptr;
};

inline double RecordView::floatAt(int fieldNo) const {
    return dbf::fieldNumber(table_.header_.fields[static_cast<size_t>(fieldNo)], record_);
}

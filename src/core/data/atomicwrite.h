#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class DbfTable;

// Record writes collected while an AtomicWrite is open.
class PendingWrites {
public:
    struct Image {
        DbfTable* table;
        uint32_t record;
        QByteArray bytes;
    };

    void add(DbfTable* table, uint32_t record, const char* bytes);
    const std::vector<Image>& images() const { return images_; }
    std::vector<DbfTable*> tables() const;

private:
    std::vector<Image> images_;
};

// Makes a group of record writes over tables of one data directory reach the files all or
// none. While it is open, the tables' posts change the rows in memory and are collected;
// commit() sets aside the disk space the new rows need, appends the record images to the
// directory's write-ahead log and syncs it (from then on the step is committed), then writes
// the tables without a sync of their own. A step interrupted after its commit is replayed from
// the log when the tables are next opened. Without commit() (an exception, also one from the
// commit before the log was synced) the tables are reread from disk, dropping the changes.
//
// An AtomicWrite opened while its tables already collect for an outer one joins that one.
class AtomicWrite {
public:
    explicit AtomicWrite(std::vector<DbfTable*> tables);
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;

    void commit();

    // The points of a commit, for tests that interrupt it there.
    enum class Step { LogSynced, RecordWritten, Done };
    using StepHook = std::function<void(Step, int recordsWritten)>;
    static void setStepHook(StepHook hook);

private:
    void detach();
    void rollback();
    void writeTables();

    std::vector<DbfTable*> tables_;
    PendingWrites pending_;
    bool owner_ = true;
    bool finished_ = false;
};

// Posts the table's edit or insert in progress as one durable write; does nothing while the
// table is browsing. Throws DataError, dropping the edit, when it cannot be stored.
void postDurably(DbfTable& table);
// Deletes the table's current row as one durable write.
void deleteDurably(DbfTable& table);

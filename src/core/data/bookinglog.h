#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class DbfTable;

// The write-ahead log of one data directory. Every atomic step appends one entry holding the
// record images it writes and the row counts of its tables before and after, and syncs it: from
// then on the step is committed, and the tables are written without a sync of their own. A
// checkpoint syncs the tables written since the last one and starts a new generation of the log,
// which makes the older entries void. Opening an administration replays the entries of the
// current generation, so a committed step is never lost and never half done.
//
// The file keeps its size: it is filled with zeros when created and entries are written over
// them, so that a sync writes only the entry and never the file's metadata.
class BookingLog {
public:
    static constexpr const char* kFileName = "boeking.log";

    struct TableCount {
        QString fileName;
        uint32_t before;
        uint32_t after;
    };
    struct Image {
        QString fileName;
        uint32_t record;
        QByteArray bytes;
    };
    struct Entry {
        std::vector<TableCount> counts;
        std::vector<Image> images;
    };

    // The log of the directory, opened (or created) at its first use in this process.
    static BookingLog& of(const QString& directory);
    // Checkpoints and closes the directory's log, once all its tables are closed.
    static void release(const QString& directory);
    // Checkpoints the directory's log when this process has it open.
    static void checkpointIfOpen(const QString& directory);
    // A table that synced itself before closing no longer needs a checkpoint.
    static void tableClosed(const DbfTable* table);

    // Replays what the log holds after its last checkpoint into the directory's tables, syncs
    // them and checkpoints. Refuses, changing nothing, a log that names a file that is not a
    // table of the directory or that does not fit the tables' row counts.
    static void recover(const QString& directory);
    // Whether the log holds committed entries not yet checkpointed.
    static bool hasCommittedEntries(const QString& directory);

    ~BookingLog();
    BookingLog(const BookingLog&) = delete;
    BookingLog& operator=(const BookingLog&) = delete;

    // Writes the entry and syncs it. When this returns the step is committed; when it throws,
    // the log holds nothing of it.
    void commit(const Entry& entry, const std::vector<DbfTable*>& tables);
    // Syncs the tables written since the last checkpoint and voids the entries.
    void checkpoint();

private:
    explicit BookingLog(const QString& directory);
    void makeRoomFor(qint64 size);
    void writeGeneration(uint64_t generation);

    QString path_;
    int fd_ = -1;
    uint64_t generation_ = 0;
    qint64 end_ = 0;      // where the next entry goes
    qint64 capacity_ = 0; // the file's size
    std::set<DbfTable*> unsynced_;
};

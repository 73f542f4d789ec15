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
// commit() first writes and syncs an intent file holding every record image, then writes the
// tables, syncs them and marks the intent done. A pending intent left by an interrupted commit
// is completed by recover() before the tables are next opened. Without commit() (an exception)
// the tables are reread from disk, dropping the collected changes.
//
// An AtomicWrite opened while its tables already collect for an outer one joins that one.
class AtomicWrite {
public:
    explicit AtomicWrite(std::vector<DbfTable*> tables);
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;

    void commit();

    static constexpr const char* kIntentFileName = "boeking.intent";

    // Completes a pending intent in the directory, if there is one.
    static void recover(const QString& directory);
    static bool hasPendingIntent(const QString& directory);

    // The points of a commit, for tests that interrupt it there.
    enum class Step { IntentSynced, RecordWritten, TablesSynced, Done };
    using StepHook = std::function<void(Step, int recordsWritten)>;
    static void setStepHook(StepHook hook);

private:
    void writeIntent(const QString& directory) const;
    void detach();
    void rollback();

    std::vector<DbfTable*> tables_;
    PendingWrites pending_;
    bool owner_ = true;
    bool finished_ = false;
};

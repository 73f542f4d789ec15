#pragma once

#include "core/data/dbftable.h"

#include <QString>
#include <memory>
#include <vector>

class AdministrationLock;

// The data module: the eight tables of the current administration, owned for the whole run.
class TDataModule1 {
public:
    TDataModule1();
    ~TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    DbfTable ledentabel;
    DbfTable rekeningtabel;
    DbfTable journaaltabel;
    DbfTable ontvangentabel;
    DbfTable betalentabel;
    DbfTable mailtjestabel;
    DbfTable hulpT;
    DbfTable begrotingtabel;

    // Points every table at the data directory; the tables must be closed.
    void setDataDirectory(const QString& directory);
    const QString& dataDirectory() const { return dataDirectory_; }

    // Write: takes the administration for this program alone (refused while another program
    // has it), replays the bookings the log holds, then opens the eight tables. Read: opens
    // them beside a writer, replaying the log first only when no program has the administration.
    enum class Access { Write, Read };
    void openTables(Access access = Access::Write);
    // Flushes and closes every table, checkpoints the log and lets go of the administration.
    void closeTables();
    void flushTables();
    // Whether this program has the administration as its only writer.
    bool holdsAdministration() const { return lock_ != nullptr; }

    std::vector<DbfTable*> tables();

    // True when the directory holds the eight table files.
    static bool holdsTables(const QString& directory);

private:
    void recoverLog();

    QString dataDirectory_;
    std::unique_ptr<AdministrationLock> lock_;
};

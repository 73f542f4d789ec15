#pragma once

#include "core/data/dbftable.h"

#include <QString>
#include <vector>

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

    // Completes an interrupted booking, then opens the eight tables shared.
    void openTables();
    // Flushes and closes every table.
    void closeTables();
    void flushTables();

    std::vector<DbfTable*> tables();

    // True when the directory holds the eight table files.
    static bool holdsTables(const QString& directory);

private:
    QString dataDirectory_;
};

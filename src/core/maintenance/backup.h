#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDataModule1;

// Copying the tables of an administration to a folder of the user's choice, and the rules for
// which folders may take a backup or give a restore.
namespace backup {

// A table that takes part in backup and restore, with its captions on the two screens.
struct BackupTable {
    QString fileName;
    QString checkBox; // on the backup screen
    QString legend;   // on the restore screen
};

// The seven tables, in the order they are copied. The work table hulp.dbf is not among them.
const std::vector<BackupTable>& tables();

// The files of a table in the directory: the table, its memo and its index file, as far as
// they exist.
QStringList filesOf(const QString& directory, const QString& fileName);
// Their size in bytes together.
qint64 tableBytes(const QString& directory, const QString& fileName);

// The folder as an absolute, cleaned path, with symbolic links resolved where it exists.
QString cleanFolder(const QString& folder);
// Whether the folder is one of the five administration folders.
bool isAdministrationFolder(const QString& folder);
// Why the folder cannot take a backup of the data directory, in Dutch; empty when it can.
QString destinationRefusal(const QString& dataDirectory, const QString& folder);

// Called after each table is copied, with its file name.
using Progress = std::function<void(const QString& fileName)>;

// Copies the tables named to the destination, replacing the copies there. Each file is written
// under a temporary name, synced, read back and compared with the table before it takes the
// table's name, so the destination never holds a half-written table under a table's name. The
// tables are flushed and the bookings' log checkpointed first, so the copies hold every booking.
// Throws DataError with the system's reason at the first table that cannot be copied; the tables
// copied before it stay in the destination.
void backupTables(TDataModule1& data, const QStringList& fileNames, const QString& destination,
                  const Progress& progress = {});

// Copies each source file to its target path, replacing what is there. Each is written under a
// temporary name beside its target, synced and compared with its source; only when all are whole
// do they take their names, so a table and its memo file are never left from different runs.
// Throws DataError with the system's reason, leaving the targets as they were.
void copyFilesAs(const QStringList& sources, const QStringList& targets);

} // namespace backup

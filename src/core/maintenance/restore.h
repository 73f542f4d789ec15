#pragma once

#include "core/maintenance/backup.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDataModule1;

// Putting tables of a backup folder back into the administration.
namespace restore {

// Why the file cannot be put back, in Dutch: it is not named as one of the seven tables, cannot
// be read as a table, or lacks a field of the table. Empty when it can.
QString fileRefusal(const QString& path);
// Why the folder cannot be a source, in Dutch: it is the data directory. Empty when it can.
QString sourceRefusal(const QString& dataDirectory, const QString& folder);

// The folder of the data directory that keeps the tables a restore on `date` replaces,
// "teruggezet-YYYY-MM-DD", with "-2", "-3", … when an earlier restore that day took the name.
QString keptFolderName(const QString& directory, QDate date);

struct Result {
    QStringList restored; // file names of the tables put back
    QStringList skipped;  // work tables in the selection, which are never put back
    QString kept;         // the folder holding the tables as they were; empty when none
};

// Puts the chosen files of the source folder back in place of their tables, as one step. Every
// file is checked first: a file that is not a table of the administration is refused by name and
// nothing changes. The tables it replaces are kept in a dated folder of the data directory, and
// an interruption at any moment leaves all tables as before or all as restored. The work table
// hulp.dbf is passed by. An empty selection changes nothing. Throws DataError, changing
// nothing, when a file is refused, a table is in use or a copy fails.
Result restoreTables(TDataModule1& data, const QString& source, const QStringList& fileNames,
                     QDate today, const backup::Progress& progress = {});

} // namespace restore

/*
 * Puts chosen table files from a backup folder back into the open administration as one step.
 * restoreTables first refuses a source that is the data directory. checkedTables then checks every
 * file (schema, backup list, duplicates, header fields, memo) and throws when any of them fails.
 * For the names that pass it looks up the open DbfTable objects and hands them to a TableSwap. It
 * copies the current files into a dated folder staged by the swap, copies each backup file over
 * the swap's staged copy with putBack, and calls commit last. Files are checked by their header
 * alone, not by their records.
 */
#include "core/maintenance/restore.h"

#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/posixfile.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/data/tableswap.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>

namespace restore {

namespace {

// File names match whatever their case; nullptr when no schema has this file name.
const schemas::TableSchema* schemaNamed(const QString& fileName) {
    for (const schemas::TableSchema* schema : schemas::all()) {
        if (schema->fileName.compare(fileName, Qt::CaseInsensitive) == 0) {
            return schema;
        }
    }
    return nullptr;
}

bool isBackupTable(const QString& fileName) {
    const auto& list = backup::tables();
    return std::any_of(list.begin(), list.end(), [&](const backup::BackupTable& table) {
        return table.fileName.compare(fileName, Qt::CaseInsensitive) == 0;
    });
}

bool isNumber(dbf::FieldType type) {
    return type == dbf::FieldType::Numeric || type == dbf::FieldType::Float;
}

bool hasField(const dbf::Header& header, const dbf::FieldDef& wanted) {
    const QByteArray name = dbf::storedNameOf(wanted.name);
    return std::any_of(header.fields.begin(), header.fields.end(), [&](const auto& field) {
        // Numeric and Float count as one type, so a Float field in the file satisfies a Numeric
        // field of the schema.
        const bool sameType =
            field.def.type == wanted.type || (isNumber(field.def.type) && isNumber(wanted.type));
        // The stored name from the header is uppercased before it is compared with the wanted name
        // in stored form.
        return field.storedName.toUpper() == name && sameType;
    });
}

dbf::Header headerOf(const QString& path) {
    // The descriptor is closed on both paths: after the header is read, or before any exception is
    // rethrown.
    const int fd = posixfile::openFile(path, O_RDONLY);
    try {
        dbf::Header header = tablefiles::readHeader(fd, path);
        posixfile::closeFile(fd);
        return header;
    } catch (...) {
        posixfile::closeFile(fd);
        throw;
    }
}

// The table of the data module a file of the backup replaces.
DbfTable& tableFor(TDataModule1& data, const QString& fileName) {
    for (DbfTable* table : data.tables()) {
        if (table->fileName().compare(fileName, Qt::CaseInsensitive) == 0) {
            return *table;
        }
    }
    // Reached when the data module holds no table of that file name.
    throw DataError(QStringLiteral("%1 is geen tabel van de administratie.").arg(fileName));
}

// Checks every chosen file and returns the tables to put back; refuses the lot when one fails.
QStringList checkedTables(const QString& source, const QStringList& fileNames, Result& result) {
    QStringList tables;
    QStringList refusals;
    for (const QString& fileName : fileNames) {
        const QString name = QFileInfo(fileName).fileName();
        // A known table that is not on the backup list is a work table; it is recorded as skipped
        // rather than refused.
        if (schemaNamed(name) && !isBackupTable(name)) {
            result.skipped << name;
            continue;
        }
        // Duplicates are compared without regard to case, so leden.dbf and LEDEN.DBF chosen
        // together are refused.
        const bool twice = std::any_of(tables.begin(), tables.end(), [&](const QString& other) {
            return other.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (twice) {
            refusals << QStringLiteral("%1 is twee keer gekozen.").arg(name);
            continue;
        }
        // Only the file name is kept, so the file checked is the one of that name in the source
        // folder.
        if (const QString why = fileRefusal(QDir(source).filePath(name)); !why.isEmpty()) {
            refusals << why;
            continue;
        }
        tables << name;
    }
    // All refusals are gathered and reported together, one per line, before any table is touched.
    if (!refusals.isEmpty()) {
        throw DataError(refusals.join(QLatin1Char('\n')) +
                        QStringLiteral("\nEr is niets teruggezet."));
    }
    return tables;
}

// Puts the backup's table (found whatever the case of its name) and its memo file in place of
// the staged copy, which keeps its own file names, and opens it again.
void putBack(DbfTable& copy, const QString& wanted, const QString& source) {
    // The staged table is closed before its files are overwritten and opened again once
    // copyFilesAs has succeeded.
    copy.close();
    const QString restored = tablefiles::findFile(source, QFileInfo(wanted).fileName());
    const QString target = tablefiles::findFile(copy.directory(), copy.fileName());
    QStringList files{restored};
    QStringList targets{target};
    // A memo file is carried along only when the backup has one, and copyFilesAs then replaces
    // table and memo together.
    if (const QString memo = tablefiles::memoPathFor(restored); QFileInfo(memo).isFile()) {
        files << memo;
        targets << tablefiles::memoPathFor(target);
    }
    backup::copyFilesAs(files, targets);
    copy.open();
}

} // namespace

QString fileRefusal(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const schemas::TableSchema* schema = schemaNamed(name);
    // A file with a schema but not on the backup list is refused here, though checkedTables skips
    // such files before calling this.
    if (!schema || !isBackupTable(name)) {
        return QStringLiteral("%1 is geen tabel van de administratie.").arg(name);
    }
    dbf::Header header;
    try {
        header = headerOf(path);
    } catch (const DataError& error) {
        return QStringLiteral("%1 kan niet als tabel worden gelezen: %2")
            .arg(name, error.message());
    }
    // Every field of the schema must be present; extra fields in the file are accepted.
    for (const dbf::FieldDef& field : schema->fields) {
        if (!hasField(header, field)) {
            return QStringLiteral("%1 is geen tabel van de administratie: het veld %2 ontbreekt.")
                .arg(name, field.name);
        }
    }
    // A header that has memo fields requires the memo file beside the table.
    if (header.hasMemo() && !QFileInfo(tablefiles::memoPathFor(path)).isFile()) {
        return QStringLiteral("Bij %1 ontbreekt het memobestand.").arg(name);
    }
    return QString();
}

QString sourceRefusal(const QString& dataDirectory, const QString& folder) {
    // Only the data directory itself is refused, so other administration folders may serve as a
    // source.
    if (backup::cleanFolder(folder) == backup::cleanFolder(dataDirectory)) {
        return QStringLiteral("%1 is de map van de administratie zelf; kies de map van een "
                              "backup.")
            .arg(QDir::toNativeSeparators(folder));
    }
    return QString();
}

QString keptFolderName(const QString& directory, QDate date) {
    const QString base = QStringLiteral("teruggezet-") + date.toString(Qt::ISODate);
    QString name = base;
    // Counts up from 2 until the name is free: teruggezet-YYYY-MM-DD, then
    // teruggezet-YYYY-MM-DD-2, then -3.
    for (int number = 2; QFileInfo::exists(QDir(directory).filePath(name)); ++number) {
        name = base + QStringLiteral("-%1").arg(number);
    }
    return name;
}

Result restoreTables(TDataModule1& data, const QString& source, const QStringList& fileNames,
                     QDate today, const backup::Progress& progress) {
    if (const QString why = sourceRefusal(data.dataDirectory(), source); !why.isEmpty()) {
        throw DataError(why + QStringLiteral(" Er is niets teruggezet."));
    }
    Result result;
    const QStringList names = checkedTables(source, fileNames, result);
    // A selection that is empty or holds only work tables returns here, with kept empty and no
    // folder made.
    if (names.isEmpty()) {
        return result;
    }
    std::vector<DbfTable*> replaced;
    for (const QString& name : names) {
        // tableFor throws for a name the module lacks before the swap is made.
        replaced.push_back(&tableFor(data, name));
    }
    TableSwap swap(data, replaced);
    const QString kept = keptFolderName(data.dataDirectory(), today);
    // The tables as they were are copied into the staged folder before any backup file is put
    // back.
    const QString keptPath = swap.stageFolder(kept);
    for (DbfTable* table : replaced) {
        tablefiles::copyTable(data.dataDirectory(), table->fileName(), keptPath);
    }
    for (DbfTable* table : replaced) {
        // Each backup file replaces the swap's staged copy of the table, not the file the module
        // uses now.
        putBack(swap.staged(*table), QDir(source).filePath(table->fileName()), source);
        result.restored << table->fileName();
        if (progress) {
            progress(table->fileName());
        }
    }
    // commit comes only after every table has been put back.
    swap.commit();
    // kept is the folder's path inside the data directory, built from the name chosen above.
    result.kept = QDir(data.dataDirectory()).filePath(kept);
    return result;
}

} // namespace restore

/*
 * Replaces a set of tables of an administration as a unit. The constructor reopens the tables
 * exclusively and copies them into a staging folder, where a second data module opens the copies.
 * The caller changes those copies through staged(), empty() and stageFolder(), then calls
 * commit(). Commit closes the copies, writes an intent file naming what to move, and renames each
 * named entry into the data directory; if that is interrupted, complete() on a later start reads
 * the intent and finishes the moves. Without a commit, the destructor throws the staging folder
 * away and reopens the originals with their earlier mode.
 */
#include "core/data/tableswap.h"

#include "core/data/bookinglog.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/posixfile.h"
#include "core/data/tablefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// A function-local static, so the hook exists whenever reach() or setStepHook() first runs.
TableSwap::StepHook& stepHook() {
    static TableSwap::StepHook hook;
    return hook;
}

// `moved` counts the entries moved so far and is only passed for Step::Moved.
void reach(TableSwap::Step step, int moved = 0) {
    if (stepHook()) {
        stepHook()(step, moved);
    }
}

QString stagingFolderOf(const QString& directory) {
    return QDir(directory).filePath(QString::fromLatin1(TableSwap::kStagingFolder));
}

QString intentPathIn(const QString& staging) {
    return QDir(staging).filePath(QString::fromLatin1(TableSwap::kIntentFile));
}

void renameOrThrow(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        throw DataError(QStringLiteral("Hernoemen van %1 naar %2 mislukt: %3.")
                            .arg(from, to, posixfile::errorText(errno)));
    }
}

// The intent is written under another name and renamed, so it is on disk whole or not at all.
void writeIntent(const QString& staging, const QStringList& names) {
    const QString path = intentPathIn(staging);
    const QString temporary = path + QStringLiteral(".tmp");
    const int fd = posixfile::openFile(temporary, O_RDWR | O_CREAT | O_TRUNC);
    try {
        // One name per line, each ending in a newline.
        posixfile::writeAt(fd, (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), 0,
                           temporary);
        posixfile::syncData(fd, temporary);
    } catch (...) {
        posixfile::closeFile(fd);
        throw;
    }
    posixfile::closeFile(fd);
    renameOrThrow(temporary, path);
    posixfile::syncDirectory(staging);
}

QStringList readIntent(const QString& staging) {
    QFile file(intentPathIn(staging));
    if (!file.open(QIODevice::ReadOnly)) {
        throw DataError(QStringLiteral("Lezen van %1 mislukt.").arg(file.fileName()));
    }
    QStringList names;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Only plain names of the staging folder: the intent never reaches elsewhere.
        if (!line.isEmpty() && !line.contains(QLatin1Char('/')) && line != QLatin1String(".") &&
            line != QLatin1String("..")) {
            names << line;
        }
    }
    return names;
}

// Moves what the intent names from the staging folder into the directory. What an earlier,
// interrupted run moved already is no longer in the staging folder and is passed by.
void moveInPlace(const QString& directory, const QString& staging) {
    int moved = 0;
    for (const QString& name : readIntent(staging)) {
        const QString from = QDir(staging).filePath(name);
        // Renaming into the directory replaces any file there with the same name.
        if (QFileInfo::exists(from)) {
            renameOrThrow(from, QDir(directory).filePath(name));
            reach(TableSwap::Step::Moved, ++moved);
        }
    }
    // The directory is synced before the intent is removed, so the intent cannot disappear from
    // disk while a rename it stands for is still unrecorded.
    posixfile::syncDirectory(directory);
    QFile::remove(intentPathIn(staging));
    posixfile::syncDirectory(staging);
    // The staging folder goes last, after the intent is gone.
    QDir(staging).removeRecursively();
}

} // namespace

void TableSwap::setStepHook(StepHook hook) {
    stepHook() = std::move(hook);
}

void TableSwap::complete(const QString& directory) {
    const QString staging = stagingFolderOf(directory);
    // Without a staging folder, nothing was left behind.
    if (!QFileInfo(staging).isDir()) {
        return;
    }
    if (QFileInfo(intentPathIn(staging)).isFile()) {
        moveInPlace(directory, staging);
    } else {
        // A staging folder without an intent was never committed, so its copies are dropped and
        // the tables stay as they were.
        QDir(staging).removeRecursively();
    }
}

TableSwap::TableSwap(TDataModule1& data, std::vector<DbfTable*> tables)
    : data_(data)
    , tables_(std::move(tables))
    , staging_(stagingFolderOf(data.dataDirectory())) {
    if (!data_.holdsAdministration()) {
        throw DataError(QStringLiteral("De administratie in %1 is niet voor dit programma alleen "
                                       "geopend; er is niets gewijzigd.")
                            .arg(QDir::toNativeSeparators(data_.dataDirectory())));
    }
    // A leftover intent must be finished by complete() first; stageCopies would otherwise wipe the
    // staging folder it relies on.
    if (QFileInfo(intentPathIn(staging_)).isFile()) {
        throw DataError(QStringLiteral("Een eerdere wijziging in %1 is nog niet afgemaakt. Start "
                                       "het programma opnieuw; er is niets gewijzigd.")
                            .arg(QDir::toNativeSeparators(data_.dataDirectory())));
    }
    // The tables must be on disk as they stand, with no log entry left to replay over them.
    BookingLog::checkpointIfOpen(data_.dataDirectory());
    takeExclusively();
    try {
        stageCopies();
    } catch (...) {
        closeStaged();
        QDir(staging_).removeRecursively();
        reopenShared();
        throw;
    }
    reach(Step::Staged);
}

TableSwap::~TableSwap() {
    // After a commit, the staging folder has either been emptied by moveInPlace or still holds the
    // intent that complete() needs, so it is left alone.
    if (committed_) {
        return;
    }
    try {
        closeStaged();
    } catch (const DataError&) {
        // The staging folder goes anyway; the error that led here is reported.
    }
    QDir(staging_).removeRecursively();
    try {
        reopenShared();
    } catch (const DataError&) {
        // The tables stay closed; the screens report that when they next read them.
    }
}

void TableSwap::takeExclusively() {
    for (DbfTable* table : tables_) {
        // All earlier flags are recorded before any table is touched, so reopenShared() can
        // restore each one even if reopening fails partway.
        wasExclusive_.push_back(table->exclusive());
    }
    try {
        for (DbfTable* table : tables_) {
            table->close();
            table->setExclusive(true);
            table->open();
        }
    } catch (...) {
        reopenShared();
        throw;
    }
}

void TableSwap::reopenShared() {
    // Every table is closed and given back its earlier flag before any table is opened again.
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        tables_[i]->close();
        tables_[i]->setExclusive(wasExclusive_[i]);
    }
    for (DbfTable* table : tables_) {
        table->open();
    }
}

void TableSwap::stageCopies() {
    QDir(staging_).removeRecursively(); // what a failed earlier attempt left
    if (!QDir().mkpath(staging_)) {
        throw DataError(QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(staging_));
    }
    // A second data module over the staging folder, whose tables open the copies.
    staged_ = std::make_unique<TDataModule1>();
    staged_->setDataDirectory(staging_);
    for (DbfTable* table : tables_) {
        tablefiles::copyTable(data_.dataDirectory(), table->fileName(), staging_);
        // Opens the staged table that sits at the same position as this one.
        staged(*table).open();
    }
}

TDataModule1& TableSwap::staged() {
    return *staged_;
}

DbfTable& TableSwap::staged(const DbfTable& original) {
    // The copy is found by position, as the table at the same index in data_.tables() and in the
    // staged module's tables(). A table that is not in data_ throws.
    const std::vector<DbfTable*> originals = data_.tables();
    const auto place = std::find(originals.begin(), originals.end(), &original);
    if (place == originals.end()) {
        throw DataError(QStringLiteral("De tabel %1 hoort niet bij de administratie.")
                            .arg(original.fileName()));
    }
    return *staged_->tables()[static_cast<std::size_t>(place - originals.begin())];
}

void TableSwap::empty(const DbfTable& original) {
    DbfTable& copy = staged(original);
    // The copy is closed while emptyTable works on its file under an exclusive lock, then reopened
    // on the emptied file.
    copy.close();
    tablefiles::emptyTable(staging_, copy.fileName());
    copy.open();
}

QString TableSwap::stageFolder(const QString& name) {
    const QString path = QDir(staging_).filePath(name);
    if (!QDir().mkpath(path)) {
        throw DataError(QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(path));
    }
    // The folder name joins the list of entries commit() moves into the data directory.
    folders_ << name;
    return path;
}

void TableSwap::closeStaged() {
    if (staged_) {
        staged_->closeTables();
        // Also releases the booking log held for the staging folder.
        BookingLog::release(staging_);
    }
}

QStringList TableSwap::namesToMove() const {
    QStringList names;
    for (DbfTable* table : tables_) {
        // Names are taken as they appear in the staging folder, whatever their case. A memo file
        // is listed only when one exists.
        const QString copy = tablefiles::findFile(staging_, table->fileName());
        names << QFileInfo(copy).fileName();
        const QString memo = tablefiles::memoPathFor(copy);
        if (QFileInfo(memo).isFile()) {
            names << QFileInfo(memo).fileName();
        }
    }
    return names + folders_;
}

void TableSwap::commit() {
    const QStringList names = namesToMove();
    closeStaged(); // syncs the copies
    reach(Step::Synced);
    // Once the intent is on disk the change counts as made, and committed_ keeps the destructor
    // from deleting the staging folder that holds it.
    writeIntent(staging_, names);
    committed_ = true;
    reach(Step::IntentWritten);
    try {
        moveInPlace(data_.dataDirectory(), staging_);
    } catch (const DataError& error) {
        // The tables stay closed: opened now they could mix old and new files.
        for (DbfTable* table : tables_) {
            table->close();
        }
        throw DataError(QStringLiteral("De wijziging is vastgelegd, maar het vervangen van de "
                                       "tabellen mislukte: %1 Start het programma opnieuw; dan "
                                       "wordt ze afgemaakt.")
                            .arg(error.message()));
    }
    // The tables reopen on the new files with their earlier mode.
    reopenShared();
    reach(Step::Done);
}

/*
 * Owns the eight tables of one administration and drives their life: pointing them at a directory,
 * opening them with or without the administration lock, and closing them. Opening for writing
 * takes the lock first. On the first open it then finishes interrupted table swaps and replays the
 * booking log before any table is opened. Closing flushes every table before the log is released,
 * and only then lets the lock go.
 */
#include "core/data/databases.h"

#include "core/data/administrationlock.h"
#include "core/data/bookinglog.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/data/tableswap.h"

#include <QFileInfo>

TDataModule1::TDataModule1()
    : ledentabel(schemas::leden().fileName)
    , rekeningtabel(schemas::rekeningen().fileName)
    , journaaltabel(schemas::journaal().fileName)
    , ontvangentabel(schemas::teontvangen().fileName)
    , betalentabel(schemas::tebetalen().fileName)
    , mailtjestabel(schemas::mailtjes().fileName)
    , hulpT(schemas::hulp().fileName)
    , begrotingtabel(schemas::begroting().fileName) {
    ledentabel.setIndexDefinitions({{QStringLiteral("NAAM"), field::kNaam}});
    ledentabel.setIndexFieldNames(field::kNaam);
    rekeningtabel.setIndexDefinitions({{QStringLiteral("NUMMER"), field::kNummer}});
    rekeningtabel.setIndexName(QStringLiteral("NUMMER"));
    begrotingtabel.setIndexDefinitions({{QStringLiteral("JAAR"), QStringLiteral("jaar")}});
    begrotingtabel.setIndexName(QStringLiteral("JAAR"));
    journaaltabel.addLookupField(QStringLiteral("van"), field::kVanrekening, &rekeningtabel,
                                 field::kNaam);
    journaaltabel.addLookupField(QStringLiteral("naar"), field::kNaarrekening, &rekeningtabel,
                                 field::kNaam);
}

TDataModule1::~TDataModule1() {
    // A DataError from flushing or closing is dropped here so that it does not leave the
    // destructor. Other exception types are not caught.
    try {
        closeTables();
    } catch (const DataError&) {
        // Nothing left to report to at this point.
    }
}

std::vector<DbfTable*> TDataModule1::tables() {
    return {&ledentabel,   &rekeningtabel, &journaaltabel, &ontvangentabel,
            &betalentabel, &mailtjestabel, &hulpT,         &begrotingtabel};
}

void TDataModule1::setDataDirectory(const QString& directory) {
    for (DbfTable* table : tables()) {
        table->setDirectory(directory);
    }
    dataDirectory_ = directory;
}

void TDataModule1::openTables(Access access) {
    // This is computed before the lock is taken, since taking it sets lock_. A later call while
    // the lock is held or the tables are open skips recovery.
    const bool firstOpen = !lock_ && !ledentabel.active();
    if (access == Access::Write && !lock_) {
        lock_ = AdministrationLock::take(dataDirectory_);
    }
    // Any failure, including a refused replay, closes what was opened before rethrowing. In write
    // mode that also releases the log and the lock, so a failed open leaves nothing held.
    try {
        if (firstOpen) {
            recoverLog();
        }
        for (DbfTable* table : tables()) {
            table->open();
        }
    } catch (...) {
        closeTables();
        throw;
    }
}

namespace {

// Finishes what an interruption left: a replacement of whole tables, then the logged bookings.
void finishInterruptedSteps(const QString& directory) {
    TableSwap::complete(directory);
    BookingLog::recover(directory);
}

} // namespace

// The writer finishes interrupted steps; a reader does so only when no program has the
// administration, since a program that has it does that itself.
void TDataModule1::recoverLog() {
    if (lock_) {
        finishInterruptedSteps(dataDirectory_);
        return;
    }
    // A directory that cannot be written cannot be repaired, so a reader opens the tables as they
    // stand.
    if (!QFileInfo(dataDirectory_).isWritable()) {
        return;
    }
    // tryTake yields nothing while another program has the administration, and that program
    // recovers itself. The log is released while the temporary lock is still held, because the
    // lock is destroyed only at the end of this block.
    if (std::unique_ptr<AdministrationLock> lock = AdministrationLock::tryTake(dataDirectory_)) {
        finishInterruptedSteps(dataDirectory_);
        BookingLog::release(dataDirectory_);
    }
}

void TDataModule1::flushTables() {
    for (DbfTable* table : tables()) {
        table->flushBuffers();
    }
}

void TDataModule1::closeTables() {
    for (DbfTable* table : tables()) {
        table->flushBuffers();
        table->close();
    }
    // Only the lock holder releases the log here, and it does so before the lock goes.
    if (lock_) {
        BookingLog::release(dataDirectory_);
        lock_.reset();
    }
}

bool TDataModule1::holdsTables(const QString& directory) {
    for (const schemas::TableSchema* schema : schemas::all()) {
        if (!QFileInfo(tablefiles::findFile(directory, schema->fileName)).isFile()) {
            return false;
        }
    }
    return true;
}

/*
 * Makes record writes all-or-nothing. While an AtomicWrite is open, its tables hand every record
 * image to one PendingWrites. commit() builds a log entry from the images, reserves file space,
 * appends and syncs the entry in the directory's BookingLog, then writes the images into the
 * tables. A nested AtomicWrite joins the outer collector and leaves commit and rollback to the
 * owner, which rereads the tables from disk if it is never committed.
 */
#include "core/data/atomicwrite.h"

#include "core/data/bookinglog.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// One process-wide hook shared by every AtomicWrite; it is empty unless a test sets it, so reach()
// then does nothing.
AtomicWrite::StepHook& stepHook() {
    static AtomicWrite::StepHook hook;
    return hook;
}

void reach(AtomicWrite::Step step, int written) {
    if (stepHook()) {
        stepHook()(step, written);
    }
}

// The log entry of the collected writes: each table's row count in its file before the step
// and after it, and every record image.
BookingLog::Entry entryFor(const PendingWrites& pending, const std::vector<DbfTable*>& tables) {
    BookingLog::Entry entry;
    for (DbfTable* table : tables) {
        // The after count is the larger of the file's rows and one past the highest record
        // written; a file of 10 rows with images for records 3 and 10 gives before 10, after 11.
        uint32_t after = table->fileRecordCount();
        for (const PendingWrites::Image& image : pending.images()) {
            if (image.table == table) {
                after = std::max(after, image.record + 1);
            }
        }
        entry.counts.push_back(
            {QFileInfo(table->openPath()).fileName(), table->fileRecordCount(), after});
    }
    for (const PendingWrites::Image& image : pending.images()) {
        entry.images.push_back(
            {QFileInfo(image.table->openPath()).fileName(), image.record, image.bytes});
    }
    return entry;
}

} // namespace

void PendingWrites::add(DbfTable* table, uint32_t record, const char* bytes) {
    // Exactly recordLength bytes are copied from the caller's buffer into the image.
    images_.push_back({table, record, QByteArray(bytes, table->recordLength())});
}

std::vector<DbfTable*> PendingWrites::tables() const {
    std::vector<DbfTable*> tables;
    for (const Image& image : images_) {
        // Tables keep the order of their first image; commit() relies on counts[i] from entryFor
        // matching tables[i].
        if (std::find(tables.begin(), tables.end(), image.table) == tables.end()) {
            tables.push_back(image.table);
        }
    }
    return tables;
}

void AtomicWrite::setStepHook(StepHook hook) {
    stepHook() = std::move(hook);
}

AtomicWrite::AtomicWrite(std::vector<DbfTable*> tables)
    : tables_(std::move(tables)) {
    PendingWrites* outer = nullptr;
    for (DbfTable* table : tables_) {
        // The first table already collecting for an outer write decides; when none is, this
        // instance owns the collection.
        outer = outer ? outer : table->pendingWrites();
    }
    owner_ = outer == nullptr;
    for (DbfTable* table : tables_) {
        table->setPendingWrites(owner_ ? &pending_ : outer);
    }
}

AtomicWrite::~AtomicWrite() {
    // Only an owner that did not finish rolls back; detaching first means no table still points at
    // pending_, which dies with this object.
    if (owner_ && !finished_) {
        detach();
        rollback();
    }
}

void AtomicWrite::detach() {
    for (DbfTable* table : tables_) {
        table->setPendingWrites(nullptr);
    }
}

void AtomicWrite::rollback() {
    for (DbfTable* table : tables_) {
        if (table->active()) {
            try {
                table->reload();
            } catch (const DataError&) {
                // The table stays as it was read last; the error that led here is reported.
            }
        }
    }
}

void AtomicWrite::commit() {
    if (!owner_ || finished_) {
        return;
    }
    detach();
    // An open write with no posts needs neither a log entry nor a table write.
    if (pending_.images().empty()) {
        finished_ = true;
        return;
    }
    const std::vector<DbfTable*> tables = pending_.tables();
    const BookingLog::Entry entry = entryFor(pending_, tables);
    // The new rows' space is taken before the commit, so that writing them cannot fail for a
    // full disk once the step counts as done.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        tables[i]->reserveRecords(entry.counts[i].after);
    }
    // All tables belong to one data directory, so the first table's directory names the log.
    const QString directory = QFileInfo(tables.front()->openPath()).absolutePath();
    BookingLog::of(directory).commit(entry, tables);
    finished_ = true; // from here on the log, not the memory, is the truth
    reach(Step::LogSynced, 0);
    writeTables();
}

// A failure here is not rolled back, because the log already holds the step; the message says it
// is completed on the next open.
void AtomicWrite::writeTables() {
    int written = 0;
    try {
        for (const PendingWrites::Image& image : pending_.images()) {
            image.table->writeRecordImage(image.record, image.bytes.constData());
            reach(Step::RecordWritten, ++written);
        }
    } catch (const DataError& error) {
        throw DataError(QStringLiteral("De wijziging is vastgelegd in het logbestand, maar het "
                                       "bijwerken van de tabellen mislukte: %1 Ze wordt afgemaakt "
                                       "wanneer de administratie opnieuw wordt geopend.")
                            .arg(error.message()));
    }
    reach(Step::Done, written);
}

void postDurably(DbfTable& table) {
    // A browsing table has nothing to post, so no AtomicWrite is opened.
    if (table.state() == DbfTable::State::Browse) {
        return;
    }
    AtomicWrite write({&table});
    table.post();
    write.commit();
}

void deleteDurably(DbfTable& table) {
    AtomicWrite write({&table});
    table.deleteRecord();
    write.commit();
}

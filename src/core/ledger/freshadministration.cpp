/*
 * Brings a data directory up to a full set of tables. Each schema whose file cannot be found gets
 * a new empty table, except the accounts table, which is built and filled from the chart under a
 * temporary name and then renamed into place.
 */
#include "core/ledger/freshadministration.h"

#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/ledger/chart.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The accounts table is made and filled under a temporary name and then put in place, so an
// interruption never leaves an accounts table without its chart.
void createChart(const QString& directory) {
    const QString temporaryName = QStringLiteral("rekeningen-nieuw.dbf");
    tablefiles::createTable(directory, temporaryName, schemas::rekeningen().fields);
    DbfTable accounts(temporaryName);
    accounts.setDirectory(directory);
    accounts.setExclusive(true);
    accounts.open();
    for (const chart::Account& account : chart::accounts()) {
        accounts.append();
        accounts.setInteger(field::kNummer, account.number);
        accounts.setString(field::kNaam, account.defaultName);
        accounts.setFloat(field::kSaldo, 0.0);
        accounts.setBoolean(field::kAltijdtonen, account.alwaysShow);
        accounts.post();
    }
    // Buffers are flushed and the table closed before the rename, so the file that is renamed
    // already holds every appended row.
    accounts.flushBuffers();
    accounts.close();
    tablefiles::renameTable(directory, temporaryName, schemas::rekeningen().fileName);
}

} // namespace

bool createMissingTables(const QString& directory) {
    if (!QDir().mkpath(directory)) {
        throw DataError(QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(directory));
    }
    bool created = false;
    for (const schemas::TableSchema* schema : schemas::all()) {
        // A table counts as present when findFile resolves to an existing regular file; a present
        // table is never opened or changed.
        if (QFileInfo(tablefiles::findFile(directory, schema->fileName)).isFile()) {
            continue;
        }
        // The comparison is by address, so it matches only when all() lists the very schema object
        // that rekeningen() returns.
        if (schema == &schemas::rekeningen()) {
            createChart(directory);
        } else {
            tablefiles::createTable(directory, schema->fileName, schema->fields);
        }
        // Set for either kind of table, so the result is true as soon as at least one file was
        // made.
        created = true;
    }
    return created;
}

#include "core/data/databases.h"

#include "core/data/atomicwrite.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"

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

void TDataModule1::openTables() {
    AtomicWrite::recover(dataDirectory_);
    try {
        for (DbfTable* table : tables()) {
            table->open();
        }
    } catch (...) {
        for (DbfTable* table : tables()) {
            table->close();
        }
        throw;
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
}

bool TDataModule1::holdsTables(const QString& directory) {
    for (const schemas::TableSchema* schema : schemas::all()) {
        if (!QFileInfo(tablefiles::findFile(directory, schema->fileName)).isFile()) {
            return false;
        }
    }
    return true;
}

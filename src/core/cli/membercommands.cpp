/*
 * Provides the members subcommand, which writes the member table as CSV with the columns
 * membercsv::columns gives. It also provides import-members, which appends the members of a CSV
 * file in one step. The export checks every column against the table before writing anything, and
 * prints logical fields through membercsv::flagText. The import reads the whole file first, then
 * opens the tables for writing, appends and closes them.
 */
#include "core/cli/arguments.h"
#include "core/data/dataerror.h"
#include "core/members/membercsv.h"

#include <QFile>

namespace commands {

namespace {

// Every member as the desktop program shows them, in its order, one CSV line each.
int members(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Read);
    const DbfTable& table = data.ledentabel;
    const QStringList& columns = membercsv::columns();
    std::vector<bool> flags;
    // Each column must exist in the table. A missing field aborts before the header is written, so
    // no partial CSV is produced.
    for (const QString& column : columns) {
        const int number = table.fieldIndex(column);
        if (number < 0) {
            throw DataError(QStringLiteral("De ledentabel in %1 heeft geen veld %2.")
                                .arg(arguments.positional[0], column));
        }
        // Whether each column is a logical field is worked out once here, so the row loop only
        // indexes flags.
        flags.push_back(table.fields()[size_t(number)].def.type == dbf::FieldType::Logical);
    }
    out << columns.join(QLatin1Char(',')) << '\n';
    // Rows are numbered from 1 up to and including recordCount.
    for (int row = 1; row <= table.recordCount(); ++row) {
        const RecordView view = table.rowView(row);
        QStringList fields;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // Logical columns are written as flag text, every other column through csvField.
            fields << (flags[size_t(i)] ? membercsv::flagText(view.asBoolean(columns[i]))
                                        : csvField(view.asString(columns[i])));
        }
        out << fields.join(QLatin1Char(',')) << '\n';
    }
    return 0;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file is reported as a usage error, naming the path and Qt's reason.
        throw UsageError{QStringLiteral("Het bestand %1 kan niet worden gelezen: %2.")
                             .arg(path, file.errorString())};
    }
    return file.readAll();
}

// Appends the members of a CSV file as one step, or refuses the file whole.
int importMembers(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 2);
    const QString directory = arguments.positional[0];
    // The administration and the file are both checked before the tables are opened for writing.
    requireAdministration(directory);
    const QByteArray file = readFile(arguments.positional[1]);
    TDataModule1 data;
    openTables(data, directory, Access::Write);
    // appendMembers returns how many members it added, which the message reports with lid for 1
    // and leden otherwise.
    const int added = membercsv::appendMembers(data.ledentabel, file);
    data.closeTables();
    out << QStringLiteral("%1 %2 ingelezen in %3\n")
               .arg(added)
               .arg(added == 1 ? QStringLiteral("lid") : QStringLiteral("leden"))
               .arg(directory);
    return 0;
}

} // namespace

void addMemberCommands(CommandTable& table) {
    table[QStringLiteral("members")] = {
        members,
        {},
        {},
        QStringLiteral("members MAP          de leden als CSV: een kopregel met de veldnamen, dan "
                       "een regel per lid;\n      maandvlaggen als T (betaald) of F")};
    table[QStringLiteral("import-members")] = {
        importMembers,
        {},
        {},
        QStringLiteral("import-members MAP BESTAND.csv\n      voeg de leden uit een CSV-bestand "
                       "(UTF-8, kolommen als bij members) in een keer toe;\n      een regel die "
                       "niet past weigert het hele bestand")};
}

} // namespace commands

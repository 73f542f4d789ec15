/*
 * Provides the maintenance subcommands: backup, restore, switch and settings. backup copies every
 * table listed by backup::tables into a target folder, reporting each file. restore copies tables
 * back from a backup folder and reports what was restored, skipped and kept. By default it takes
 * every backup table found there; extra arguments narrow it to named tables. switch makes a
 * numbered administration the current one and prints its folder. settings lists all settings as
 * KEY=VALUE and, with --set, first applies changes and saves them once under the administration
 * lock.
 */
#include "core/cli/arguments.h"
#include "core/data/administrationlock.h"
#include "core/data/tablefiles.h"
#include "core/maintenance/administrationswitch.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/restore.h"
#include "core/maintenance/settingskeys.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace commands {

namespace {

int backupCommand(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 2);
    const QString destination = arguments.positional[1];
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Write);
    QStringList names;
    // The names come from backup::tables() in its order, so backup copies exactly those tables.
    // The callback prints one line per copied file.
    for (const backup::BackupTable& table : backup::tables()) {
        names << table.fileName;
    }
    backup::backupTables(data, names, destination, [&](const QString& fileName) {
        out << QStringLiteral("%1 gekopieerd\n").arg(fileName);
    });
    // Tables are closed before the summary line is written.
    data.closeTables();
    out << QStringLiteral("Backup van %1 tabellen staat in %2\n")
               .arg(names.size())
               .arg(QDir::toNativeSeparators(destination));
    return 0;
}

// The tables of the backup in the folder, in the order of the backup.
QStringList tablesIn(const QString& folder) {
    // Only backup tables that resolve to an existing file are listed, using the file name as found
    // on disk. A backup missing one table still restores the others.
    QStringList names;
    for (const backup::BackupTable& table : backup::tables()) {
        const QString path = tablefiles::findFile(folder, table.fileName);
        if (QFileInfo(path).isFile()) {
            names << QFileInfo(path).fileName();
        }
    }
    return names;
}

int restoreCommand(const Arguments& arguments, QTextStream& out) {
    // requireCount is not used because table names may follow the two folders. Only too few
    // arguments are refused.
    if (arguments.positional.size() < 2) {
        throw UsageError{QStringLiteral("Geef de map van de administratie en de map van de backup; "
                                        "er is niets gewijzigd.")};
    }
    const QString source = arguments.positional[1];
    // The source must be an existing folder, checked before the administration is opened.
    if (!QFileInfo(source).isDir()) {
        throw UsageError{QStringLiteral("De map %1 bestaat niet; er is niets gewijzigd.")
                             .arg(QDir::toNativeSeparators(source))};
    }
    // Names after the second argument restrict the restore to those tables. Otherwise every backup
    // table present in the source is taken.
    const QStringList names =
        arguments.positional.size() > 2 ? arguments.positional.mid(2) : tablesIn(source);
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Write);
    // Today's date is passed for the folder that keeps the replaced tables. The callback prints
    // one line per restored file.
    const restore::Result result = restore::restoreTables(
        data, source, names, QDate::currentDate(),
        [&](const QString& fileName) { out << QStringLiteral("%1 teruggezet\n").arg(fileName); });
    data.closeTables();
    // Tables that restoreTables skipped as work tables are reported after the tables are closed.
    for (const QString& skipped : result.skipped) {
        out << QStringLiteral("%1 is een werktabel en is niet teruggezet\n").arg(skipped);
    }
    // The folder with the replaced tables is named only when at least one table was restored.
    if (result.restored.isEmpty()) {
        out << QStringLiteral("Er is niets teruggezet\n");
    } else {
        out << QStringLiteral("De vervangen tabellen staan in %1\n")
                   .arg(QDir::toNativeSeparators(result.kept));
    }
    return 0;
}

int switchCommand(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    bool ok = false;
    // Only text that is not an integer is refused here. The range named in the message is not
    // checked in this function.
    const int administration = arguments.positional[0].toInt(&ok);
    if (!ok) {
        throw UsageError{QStringLiteral("'%1' is geen administratie; kies 0 tot en met 4.")
                             .arg(arguments.positional[0])};
    }
    const QString directory = administrationswitch::repoint(
        administration, arguments.flags.contains(QStringLiteral("--nieuw")));
    // The resulting folder is printed in the platform's separators so scripts can use it.
    out << QDir::toNativeSeparators(directory) << '\n';
    return 0;
}

// Every setting as KEY=VALUE; with --set, first changes the settings given as KEY=VALUE, all of
// them or, when one is refused, none.
int settingsCommand(const Arguments& arguments, QTextStream& out) {
    if (arguments.positional.isEmpty()) {
        throw UsageError{QStringLiteral("Geef de map van de administratie.")};
    }
    const QString directory = arguments.positional[0];
    requireAdministration(directory);
    const QStringList changes = arguments.positional.mid(1);
    const bool setting = arguments.flags.contains(QStringLiteral("--set"));
    // --set and KEY=VALUE arguments must come together. --set without changes, and changes without
    // --set, are both refused.
    if (setting != !changes.isEmpty()) {
        throw UsageError{QStringLiteral("Gebruik: kiwo settings MAP [--set SLEUTEL=WAARDE ...]")};
    }
    administrationswitch::Settings settings = settingskeys::load(directory, QString());
    if (setting) {
        // The lock is held until the end of this block, covering every change and the save.
        const auto lock = AdministrationLock::take(directory);
        for (const QString& change : changes) {
            const qsizetype equals = change.indexOf(QLatin1Char('='));
            // equals is -1 without '=' and 0 for an empty key as in "=x", both refused. "a=" sets
            // a to empty, and "k=a=b" sets k to "a=b" because the split is at the first '='.
            if (equals <= 0) {
                throw UsageError{QStringLiteral("'%1' is niet van de vorm SLEUTEL=WAARDE; er is "
                                                "niets gewijzigd.")
                                     .arg(change)};
            }
            settingskeys::set(settings, change.left(equals), change.mid(equals + 1));
        }
        // Changes only touch the in-memory settings and are saved once after the loop. A throw
        // during any change leaves the stored settings as they were.
        settingskeys::save(directory, settings);
    }
    // The listing comes after the save, so it shows the new values.
    for (const auto& [key, value] : settingskeys::list(settings)) {
        out << key << '=' << value << '\n';
    }
    return 0;
}

} // namespace

void addMaintenanceCommands(CommandTable& table) {
    table[QStringLiteral("backup")] = {
        backupCommand,
        {},
        {},
        QStringLiteral("backup MAP DOELMAP        kopieert de zeven tabellen naar de doelmap")};
    table[QStringLiteral("restore")] = {
        restoreCommand,
        {},
        {},
        QStringLiteral("restore MAP BRONMAP [TABEL...]  zet tabellen van een backup terug (de "
                       "vervangen tabellen blijven in een map met de datum)")};
    table[QStringLiteral("switch")] = {
        switchCommand,
        {},
        {QStringLiteral("--nieuw")},
        QStringLiteral("switch N [--nieuw]        maakt administratie N (0-4) de huidige; met "
                       "--nieuw wordt een lege map een nieuwe administratie")};
    table[QStringLiteral("settings")] = {
        settingsCommand,
        {},
        {QStringLiteral("--set")},
        QStringLiteral("settings MAP [--set SLEUTEL=WAARDE ...]  toont (en wijzigt) de "
                       "instellingen als sleutel=waarde")};
}

} // namespace commands

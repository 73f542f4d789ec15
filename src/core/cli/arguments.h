#pragma once

#include "core/data/databases.h"
#include "core/settings/appstate.h"

#include <QDate>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <optional>

// What every headless command shares: its parsed arguments, how it refuses input, and how it
// opens an administration.
namespace commands {

// Input the user got wrong: reported as it stands, nothing is changed.
struct UsageError {
    QString message;
};

// The arguments after the command: positional ones and --options with a value.
struct Arguments {
    QStringList positional;
    std::map<QString, QString> options;
    QStringList flags;

    bool has(const QString& option) const { return options.count(option) > 0; }
    // The option's value, or `fallback` when it was not given.
    QString value(const QString& option, const QString& fallback = QString()) const;
};

Arguments parse(const QStringList& words, const QStringList& valueOptions,
                const QStringList& flagOptions);

using Handler = std::function<int(const Arguments&, QTextStream&)>;

struct Command {
    Handler handler;
    QStringList valueOptions;
    QStringList flagOptions;
    // The line of the usage text, after "kiwo ".
    QString usage;
    // True for a command that lays out text: it needs a QGuiApplication (fonts), not a display.
    bool drawsText = false;
};

using CommandTable = std::map<QString, Command>;

// The usage text of every command.
QString usage();

void requireCount(const Arguments& arguments, int count);
void requireAdministration(const QString& directory);

using Access = TDataModule1::Access;

// Opens the tables of the administration in the directory: to write, as the only writer; to
// read, beside whatever program writes.
void openTables(TDataModule1& data, const QString& directory, Access access);
// Opens the administration in the directory, refusing a directory that holds none.
void openAdministration(TDataModule1& data, const QString& directory, Access access);

int detailAccount(const QString& text);
double parseAmount(const QString& text);
QDate parseDate(const QString& text);
int positiveCount(const QString& text, const QString& option);

// An amount in the plain form the listings use ("1234.5"), with the decimals it is stored with.
QString plainAmount(double amount);
// A field as RFC 4180 writes it: quoted, with its quotes doubled, when it holds a comma, a quote
// or a line break.
QString csvField(const QString& text);

// What the main screen would hold for this administration when printing: its settings (the
// main screen's defaults for a missing file, which is not created: printing changes nothing)
// and the print year.
AppState printState(const QString& directory, const QString& year);

// Narrows the members as the box of the "Mailing" screen would, for --filter VELD=TEKST.
void selectMembers(const Arguments& arguments, DbfTable& members);

// The commands of each area, added to the table.
void addLedgerCommands(CommandTable& table);
void addPrintCommand(CommandTable& table);
void addLetterCommand(CommandTable& table);
void addYearEndCommands(CommandTable& table);
void addMemberCommands(CommandTable& table);
void addMaintenanceCommands(CommandTable& table);
void addMailCommand(CommandTable& table);
void addBankCommand(CommandTable& table);

} // namespace commands

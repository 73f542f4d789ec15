/*
 * Dispatches a headless command. The first word selects an entry in a table built from every
 * area's add function. The rest of the words is parsed with that command's options and passed to
 * its handler. The exit status is the handler's own, 2 for usage trouble and 1 for data errors.
 */
#include "core/cli/commands.h"

#include "core/cli/arguments.h"
#include "core/data/dataerror.h"

namespace commands {

namespace {

const CommandTable& table() {
    // Built once, on first use; an area that adds a name already present replaces the earlier
    // entry.
    static const CommandTable commands = [] {
        CommandTable table;
        addLedgerCommands(table);
        addPrintCommand(table);
        addLetterCommand(table);
        addYearEndCommands(table);
        addMemberCommands(table);
        addMaintenanceCommands(table);
        addMailCommand(table);
        addBankCommand(table);
        return table;
    }();
    return commands;
}

bool asksForHelp(const QStringList& arguments) {
    // Any first word containing "help" counts, and so does an empty argument list.
    return arguments.isEmpty() || arguments.first().contains(QLatin1String("help"));
}

} // namespace

QString usage() {
    QString text = QStringLiteral("Gebruik:\n  kiwo                      start het programma\n");
    // std::map keeps names sorted, so the commands are listed alphabetically.
    for (const auto& [name, command] : table()) {
        text += QStringLiteral("  kiwo ") + command.usage + QLatin1Char('\n');
    }
    return text;
}

bool isCommand(const QString& word) {
    return table().count(word) > 0 || word == QLatin1String("--help") ||
           word == QLatin1String("help");
}

bool drawsText(const QString& word) {
    const auto command = table().find(word);
    return command != table().end() && command->second.drawsText;
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty() || !table().count(arguments.first())) {
        (asksForHelp(arguments) ? out : err) << usage();
        return asksForHelp(arguments) ? 0 : 2;
    }
    const Command& command = table().at(arguments.first());
    try {
        // Parse errors are UsageErrors thrown inside the try, so they also end with status 2;
        // other exceptions pass through.
        return command.handler(parse(arguments.mid(1), command.valueOptions, command.flagOptions),
                               out);
    } catch (const UsageError& error) {
        err << error.message << '\n';
        return 2;
    } catch (const DataError& error) {
        err << error.message() << '\n';
        return 1;
    }
}

} // namespace commands

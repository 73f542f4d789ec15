/*
 * Runs the close-year command. It checks that there is one directory argument and a --date option,
 * then opens the administration for writing and lets yearend::closeYear close the year at that
 * date. After closing the tables it reports how many journal rows with the opening description
 * were booked, and where the archived tables of the closed year were put.
 */
#include "core/cli/arguments.h"
#include "core/ledger/yearend.h"

#include <QDir>

namespace commands {

namespace {

int closeYear(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    const QString directory = arguments.positional[0];
    // The date is demanded before anything is opened, so a missing option ends with a UsageError
    // and leaves the administration untouched.
    if (!arguments.has(QStringLiteral("--date"))) {
        throw UsageError{QStringLiteral("Geef de afsluitdatum met --date JJJJ-MM-DD; er is niets "
                                        "gewijzigd.")};
    }
    const QDate date = parseDate(arguments.value(QStringLiteral("--date")));
    TDataModule1 data;
    openAdministration(data, directory, Access::Write);
    const yearend::Result result = yearend::closeYear(data, date);
    data.closeTables();
    out << QStringLiteral("Boekjaar afgesloten per %1: %2 journaalregels \"%3\" geboekt\n")
               .arg(date.toString(Qt::ISODate))
               .arg(result.journalRows)
               .arg(yearend::kOpeningDescription);
    out << QStringLiteral("De tabellen van het afgesloten jaar staan in %1\n")
               .arg(QDir::toNativeSeparators(result.archive));
    return 0;
}

} // namespace

void addYearEndCommands(CommandTable& table) {
    table[QStringLiteral("close-year")] = {
        closeYear,
        {QStringLiteral("--date")},
        {},
        QStringLiteral("close-year MAP --date JJJJ-MM-DD  sluit het boekjaar af (een kopie van "
                       "het afgesloten jaar blijft in de map)")};
}

} // namespace commands

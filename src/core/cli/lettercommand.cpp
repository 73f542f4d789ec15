/*
 * Provides the letters subcommand, which fills a letter template once per member and writes all
 * letters as one PDF. It also provides selectMembers, the --filter step the mail command uses as
 * well. The command validates its arguments and requires a graphical application before touching
 * data. It then loads the template, builds the print state, opens the tables read-only, narrows
 * the members and lays out the pages. The result goes to writePdf.
 */
#include "core/cli/arguments.h"
#include "core/correspondence/letterprint.h"
#include "core/correspondence/templatefile.h"
#include "core/data/dataerror.h"
#include "core/report/reportpainter.h"
#include "core/statements/overviewfilters.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace commands {

// Narrows the members as the box of the "Mailing" screen would, for --filter VELD=TEKST.
void selectMembers(const Arguments& arguments, DbfTable& members) {
    // Without --filter the member table stays unfiltered, so every member is selected.
    if (!arguments.has(QStringLiteral("--filter"))) {
        return;
    }
    // condition gives no value when the text is not VELD=TEKST or names no box of the mailing
    // screen. The error then lists the labels the screen shows.
    const auto condition = overviewfilters::condition(overviewfilters::mailing(),
                                                      arguments.value(QStringLiteral("--filter")));
    if (!condition) {
        QStringList names;
        for (const FilterBox& box : overviewfilters::mailing()) {
            names << box.shownLabel();
        }
        throw UsageError{QStringLiteral("--filter verwacht VELD=TEKST met als veld een van: %1.")
                             .arg(names.join(QStringLiteral(", ")))};
    }
    // The predicate is built against this table and installed first, then switched on with
    // setFiltered.
    members.setFilter(RecordFilter({*condition}).predicate(members));
    members.setFiltered(true);
}

namespace {

int letters(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 2);
    const QString directory = arguments.positional[0];
    // --pdf is required and checked before the administration or the template is read.
    if (!arguments.has(QStringLiteral("--pdf"))) {
        throw UsageError{QStringLiteral("Geef met --pdf BESTAND aan waar de PDF moet komen.")};
    }
    const QString pdf = arguments.value(QStringLiteral("--pdf"));
    requireAdministration(directory);
    // Laying out and painting text needs a QGuiApplication. Under a plain QCoreApplication the
    // command stops here with a data error.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        throw DataError(QStringLiteral("Afdrukken kan alleen met een grafische toepassing."));
    }
    QTextDocument letter;
    // templatefile::load returns an empty string on success, otherwise the problem text, which is
    // thrown unchanged.
    if (const QString problem = templatefile::load(arguments.positional[1], letter);
        !problem.isEmpty()) {
        throw DataError(problem);
    }

    // No print year is passed, so the state's printYear stays empty for letters.
    const AppState state = printState(directory, QString());
    TDataModule1 data;
    openTables(data, directory, Access::Read);
    selectMembers(arguments, data.ledentabel);
    // The count is read after selectMembers, so it reflects the filter when one is given.
    const int count = data.ledentabel.recordCount();
    const TQuickrepbrief print(report::reportSettings(state, QDate::currentDate()));
    const std::vector<report::Page> pages = print.pages(letter, data.ledentabel);
    if (!report::writePdf(pages, pdf, QStringLiteral("brieven"))) {
        throw DataError(QStringLiteral("Het bestand %1 kan niet worden geschreven.").arg(pdf));
    }
    // Both nouns follow their numbers: 1 gives brief and blad, 3 gives brieven and bladen.
    out << QStringLiteral("%1 %2 geschreven naar %3 (%4 %5)\n")
               .arg(count)
               .arg(count == 1 ? QStringLiteral("brief") : QStringLiteral("brieven"), pdf)
               .arg(pages.size())
               .arg(pages.size() == 1 ? QStringLiteral("blad") : QStringLiteral("bladen"));
    return 0;
}

} // namespace

void addLetterCommand(CommandTable& table) {
    Command command{letters,
                    {QStringLiteral("--pdf"), QStringLiteral("--filter")},
                    {},
                    QStringLiteral("letters MAP BRIEF.rtf --pdf BESTAND [--filter VELD=TEKST]\n"
                                   "      een brief per lid dat het filter doorlaat, met de "
                                   "codes (<naam>, <straat>, ...) ingevuld")};
    // drawsText is set after construction because the brace initialiser above fills only the first
    // four members.
    command.drawsText = true;
    table[QStringLiteral("letters")] = command;
}

} // namespace commands

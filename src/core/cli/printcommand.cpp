/*
 * Provides the print subcommand, which lays out one named report and writes it as a PDF. It also
 * provides printState, the print settings that letters uses as well. printableReports maps each
 * report name to a Printable: a page layout, optionally the table and filter boxes a --filter
 * narrows, a builder for single-account reports, and whether a stored budget is read. print checks
 * name, account, --pdf and --year, requires a graphical application, then opens the tables
 * read-only. It then chooses the budget, readies the account statement, applies the filter, lays
 * out the pages and writes the PDF, in that order. The filter must come after the account builder
 * because that builder readies the table the filter narrows.
 */
#include "core/budget/budgetlines.h"
#include "core/cli/arguments.h"
#include "core/data/cp1252.h"
#include "core/data/dataerror.h"
#include "core/help/manualfile.h"
#include "core/ledger/chart.h"
#include "core/report/reportpainter.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"
#include "core/shell/logofit.h"
#include "core/statements/balans.h"
#include "core/statements/grafieken.h"
#include "core/statements/openitemlist.h"
#include "core/statements/overviewfilters.h"
#include "core/statements/overzichtmutrekeningen.h"
#include "core/statements/printbalans.h"
#include "core/statements/printbegroot.h"
#include "core/statements/printcontribut.h"
#include "core/statements/printcontrijour.h"
#include "core/statements/printleden.h"
#include "core/statements/printrekeningen.h"
#include "core/statements/voortgang.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QTextDocument>

namespace commands {

namespace {

// The print year as the main screen's field takes it: any text of the field's length, on one
// line.
QString printYear(const QString& text) {
    // Text longer than kPrintYearLength is refused with its length. Shorter text of any kind, such
    // as 2024/25, is accepted.
    if (text.size() > AppState::kPrintYearLength) {
        throw UsageError{QStringLiteral("Het jaar '%1' is te lang (%2 tekens, hoogstens %3).")
                             .arg(text)
                             .arg(text.size())
                             .arg(AppState::kPrintYearLength)};
    }
    // Control characters such as tab or newline are refused and named through
    // cp1252::characterName.
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control) {
            throw UsageError{QStringLiteral("Het jaar bevat het teken %1, dat niet kan worden "
                                            "afgedrukt.")
                                 .arg(cp1252::characterName(character))};
        }
    }
    return text;
}

} // namespace

// Every load uses IfMissing::UseDefaults, named readOnly here, so missing settings read as
// defaults. Building the print state writes nothing.
AppState printState(const QString& directory, const QString& year) {
    using settingsfiles::Creator;
    constexpr auto readOnly = settingsfiles::IfMissing::UseDefaults;
    AppState state;
    state.dataDirectory = directory;
    state.programPath = QCoreApplication::applicationFilePath();
    state.associationName = settingsfiles::loadAssociationName(directory, readOnly);
    const SettingsRecord settings =
        settingsfiles::loadSettings(directory, Creator::MainScreen, readOnly);
    state.printLogo = settings.printLogo;
    state.printLogoLeft = settings.printLogoLeft;
    state.printLogoRight = settings.printLogoRight;
    state.logoPath =
        settingsfiles::loadLogoPath(directory, Creator::MainScreen, state.programPath, readOnly);
    // QImageReader reads the logo's size. A missing or unreadable logo gives an invalid size and
    // an empty fitted size, and fitLogo is not called.
    const QSize picture = QImageReader(state.logoPath).size();
    state.fittedLogoSize = picture.isValid() ? fitLogo(picture) : QSize();
    const ConfigRecord config = settingsfiles::loadConfig(directory, Creator::MainScreen, readOnly);
    state.numberFormat = NumberFormat::withDecimalComma(config.decimalComma);
    state.firstMonth = config.firstMonth;
    state.printYear = year;
    return state;
}

namespace {

// A report the print command writes.
struct Printable {
    using Pages = std::function<std::vector<report::Page>(TDataModule1&, const AppState&)>;
    // Stays null for the account report, whose layout comes from forAccount instead.
    Pages pages = nullptr;
    // The table a --filter narrows, and the boxes of its screen; none for a report without
    // filter.
    DbfTable TDataModule1::*filteredTable = nullptr;
    const std::vector<FilterBox>* boxes = nullptr;
    // For a report of one account, whose number follows the report's name: readies the tables
    // for that account (before a filter applies) and gives what lays out its pages.
    std::function<Pages(TDataModule1&, const AppState&, int account)> forAccount = nullptr;
    // Reads a stored budget: the first in the table's order, or the one --budget names.
    bool readsBudget = false;
};

// An account of the chart, given on the command line.
int chartAccount(const QString& text) {
    // The text must parse as an integer and be a number in chart::accounts(). Both "abc" and a
    // number absent from the chart are refused.
    bool ok = false;
    const int number = text.toInt(&ok);
    const auto& accounts = chart::accounts();
    if (!ok || std::none_of(accounts.begin(), accounts.end(),
                            [number](const chart::Account& a) { return a.number == number; })) {
        throw UsageError{QStringLiteral("'%1' is geen rekening van het rekeningschema.").arg(text)};
    }
    return number;
}

// The statement of one account, built outside the administration: printing writes nothing in it.
Printable::Pages accountStatement(TDataModule1& data, const AppState& state, int account) {
    // std::function needs a copyable callable. Holding the statement in a shared_ptr lets the
    // lambda be copied while every copy uses the one statement.
    auto statement = std::make_shared<DetachedStatement>(data, account, state.numberFormat);
    return [statement](TDataModule1& data, const AppState& state) {
        return TQuickReport11(data, state).pages(statement->heading());
    };
}

// A report of the stored budget the budget table stands on.
Printable ofBudget(Printable::Pages pages) {
    Printable printable;
    printable.pages = std::move(pages);
    // readsBudget is what lets chooseBudget accept --budget for this report.
    printable.readsBudget = true;
    return printable;
}

// A progress print of the stored budget against the books.
template <typename Print> Printable progressOf() {
    return ofBudget([](TDataModule1& data, const AppState& state) {
        budget::BudgetLines lines;
        Print print(state);
        // The stored budget is compared with the account table, and only the rows for this print's
        // side are filled in.
        print.fill(budget::compareWithBooks(lines, data.rekeningtabel, data.begrotingtabel)
                       .rows(print.side()));
        return print.pages();
    });
}

// Moves the budget table to the budget --budget names, or to its first budget.
void chooseBudget(const Arguments& arguments, const Printable& report, DbfTable& budgets) {
    const bool named = arguments.has(QStringLiteral("--budget"));
    if (named && !report.readsBudget) {
        throw UsageError{QStringLiteral("--budget hoort alleen bij de begrotingsrapporten.")};
    }
    // The budget table is placed on its first record even without --budget, so budget reports read
    // the first budget by default.
    budgets.first();
    const QString name = arguments.value(QStringLiteral("--budget"));
    // selectBudget is tried only when --budget was given. A name matching no budget is refused.
    if (named && !budget::selectBudget(budgets, name)) {
        throw UsageError{
            QStringLiteral("Er is geen begroting met jaar of omschrijving '%1'.").arg(name)};
    }
}

// The manual the program shows: the user's copy once saved, otherwise the installed one.
std::vector<report::Page> manual(TDataModule1& /*data*/, const AppState& state) {
    QTextDocument document;
    // The manual ignores the administration's data and depends only on the program's installed
    // location.
    const QString path = help::manualToRead(help::installedManual(state.programPath));
    if (const QString problem = help::loadManual(path, document); !problem.isEmpty()) {
        throw DataError(problem);
    }
    return help::manualPages(document);
}

template <typename Report>
Printable listOf(DbfTable TDataModule1::*table, const std::vector<FilterBox>& boxes) {
    // Fills pages, filteredTable and boxes. forAccount and readsBudget keep their defaults.
    return {[](TDataModule1& data, const AppState& state) { return Report(data, state).pages(); },
            table, &boxes};
}

const std::map<QString, Printable>& printableReports() {
    // Built once on first use. std::map keeps the names sorted, so error messages list reports
    // alphabetically.
    static const std::map<QString, Printable> reports = {
        {QStringLiteral("winstverlies"), {[](TDataModule1& data, const AppState& state) {
             TQuickReport05 report(data, state);
             report.toonsaldo();
             return report.pages();
         }}},
        {QStringLiteral("balans"), {[](TDataModule1& data, const AppState& state) {
             TQuickReport12 report(data, state);
             report.Toonsaldo();
             return report.pages();
         }}},
        {QStringLiteral("rekeningen"), {[](TDataModule1& data, const AppState& state) {
             return TQuickReport02(data, state).pages();
         }}},
        {QStringLiteral("journaal"),
         listOf<TQuickReport04>(&TDataModule1::journaaltabel, overviewfilters::journal())},
        {QStringLiteral("teontvangen"),
         listOf<TQuickReport06>(&TDataModule1::ontvangentabel, overviewfilters::openItems())},
        {QStringLiteral("tebetalen"),
         listOf<TQuickReport07>(&TDataModule1::betalentabel, overviewfilters::openItems())},
        {QStringLiteral("leden1"),
         listOf<TQuickReport01>(&TDataModule1::ledentabel, overviewfilters::members())},
        {QStringLiteral("leden2"),
         listOf<TQuickReport10>(&TDataModule1::ledentabel, overviewfilters::members())},
        {QStringLiteral("leden3"),
         listOf<TQuickReport13>(&TDataModule1::ledentabel, overviewfilters::members())},
        {QStringLiteral("ledenalles"),
         listOf<TQuickReport08>(&TDataModule1::ledentabel, overviewfilters::members())},
        {QStringLiteral("contributies"),
         listOf<TQuickReport03>(&TDataModule1::ledentabel, overviewfilters::contributions())},
        {QStringLiteral("rekening"),
         {{}, &TDataModule1::hulpT, &overviewfilters::statement(), accountStatement}},
        {QStringLiteral("begroting"), ofBudget([](TDataModule1& data, const AppState& state) {
             TQuickReport09 report(state);
             report.fill(budget::storedBudget(data.rekeningtabel, data.begrotingtabel),
                         budget::currentDescription(data.begrotingtabel));
             return report.pages();
         })},
        {QStringLiteral("voortgang-inkomsten"), progressOf<TQuickReport15>()},
        {QStringLiteral("voortgang-uitgaven"), progressOf<TQuickReport16>()},
        {QStringLiteral("grafiek1"), {[](TDataModule1& data, const AppState& state) {
             budget::BudgetLines lines;
             TQR1 chart(data, state, lines);
             chart.build();
             return chart.pages();
         }}},
        {QStringLiteral("handleiding"), {manual}},
        {QStringLiteral("grafiek2"), {[](TDataModule1& data, const AppState& state) {
             TQuickReport14 chart(data, state);
             chart.build(true, true);
             return chart.pages();
         }}},
    };
    return reports;
}

QString reportNames() {
    QStringList names;
    for (const auto& [name, report] : printableReports()) {
        names << name;
    }
    return names.join(QStringLiteral(", "));
}

QString boxNames(const std::vector<FilterBox>& boxes) {
    QStringList names;
    for (const FilterBox& box : boxes) {
        names << box.shownLabel();
    }
    return names.join(QStringLiteral(", "));
}

// Narrows the report's table as its screen's filter box would, for --filter VELD=TEKST.
void applyFilter(const QString& name, const Printable& report, const QString& fieldIsText,
                 TDataModule1& data) {
    // A report without filter boxes refuses --filter.
    if (!report.boxes) {
        throw UsageError{QStringLiteral("Het rapport %1 kan niet worden gefilterd.").arg(name)};
    }
    const std::optional<RecordFilter::Condition> condition =
        overviewfilters::condition(*report.boxes, fieldIsText);
    if (!condition) {
        throw UsageError{QStringLiteral("--filter verwacht VELD=TEKST met als veld een van: %1.")
                             .arg(boxNames(*report.boxes))};
    }
    // The member pointer picks this report's table out of the opened module.
    DbfTable& table = data.*report.filteredTable;
    table.setFilter(RecordFilter({*condition}).predicate(table));
    table.setFiltered(true);
}

int print(const Arguments& arguments, QTextStream& out) {
    // The report name is needed before the exact count is known. With fewer than two arguments
    // requireCount reports the shortage.
    if (arguments.positional.size() < 2) {
        requireCount(arguments, 2);
    }
    const QString directory = arguments.positional[0];
    const QString name = arguments.positional[1];
    const auto found = printableReports().find(name);
    if (found == printableReports().end()) {
        throw UsageError{
            QStringLiteral("Onbekend rapport '%1'; kies een van: %2.").arg(name, reportNames())};
    }
    const Printable& report = found->second;
    // rekening needs a third argument, the account number; every other report takes two.
    requireCount(arguments, report.forAccount ? 3 : 2);
    const std::optional<int> account =
        report.forAccount ? std::optional(chartAccount(arguments.positional[2])) : std::nullopt;
    if (!arguments.has(QStringLiteral("--pdf"))) {
        throw UsageError{QStringLiteral("Geef met --pdf BESTAND aan waar de PDF moet komen.")};
    }
    const QString pdf = arguments.value(QStringLiteral("--pdf"));
    // Without --year the current calendar year is printed, still passed through the same checks.
    const QString year = printYear(
        arguments.value(QStringLiteral("--year"), QString::number(QDate::currentDate().year())));
    // All argument checks come before the administration is required and before the application
    // type is tested.
    requireAdministration(directory);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        throw DataError(QStringLiteral("Afdrukken kan alleen met een grafische toepassing."));
    }

    const AppState state = printState(directory, year);
    TDataModule1 data;
    openTables(data, directory, Access::Read);
    // Runs for every report, so --budget on a report that does not read a budget is refused here.
    chooseBudget(arguments, report, data.begrotingtabel);
    // forAccount runs before applyFilter so the filter narrows the statement it readied.
    const Printable::Pages layOut =
        account ? report.forAccount(data, state, *account) : report.pages;
    if (arguments.has(QStringLiteral("--filter"))) {
        applyFilter(name, report, arguments.value(QStringLiteral("--filter")), data);
    }
    // Pages are laid out only after budget choice and filter, so they reflect both.
    const std::vector<report::Page> pages = layOut(data, state);
    if (!report::writePdf(pages, pdf, name)) {
        throw DataError(QStringLiteral("Het bestand %1 kan niet worden geschreven.").arg(pdf));
    }
    out << QStringLiteral("Rapport %1 geschreven naar %2 (%3 %4)\n")
               .arg(name, pdf)
               .arg(pages.size())
               .arg(pages.size() == 1 ? QStringLiteral("blad") : QStringLiteral("bladen"));
    return 0;
}

} // namespace

void addPrintCommand(CommandTable& table) {
    Command command{print,
                    {QStringLiteral("--pdf"), QStringLiteral("--year"), QStringLiteral("--filter"),
                     QStringLiteral("--budget")},
                    {},
                    QStringLiteral("print MAP RAPPORT --pdf BESTAND [--year JAAR] "
                                   "[--filter VELD=TEKST] [--budget NAAM]\n"
                                   "      RAPPORT: winstverlies, balans, rekeningen, journaal, "
                                   "teontvangen, tebetalen, rekening NUMMER,\n"
                                   "               leden1, leden2, leden3, ledenalles, "
                                   "contributies,\n"
                                   "               begroting, voortgang-inkomsten, "
                                   "voortgang-uitgaven, grafiek1, grafiek2, handleiding")};
    // drawsText is set after construction because the brace initialiser above fills only the first
    // four members.
    command.drawsText = true;
    table[QStringLiteral("print")] = command;
}

} // namespace commands

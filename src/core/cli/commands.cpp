#include "core/cli/commands.h"

#include "core/cli/demo.h"
#include "core/data/cp1252.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/ledger/freshadministration.h"
#include "core/report/reportpainter.h"
#include "core/settings/appstate.h"
#include "core/settings/numberformat.h"
#include "core/settings/settingsfiles.h"
#include "core/shell/logofit.h"
#include "core/statements/balans.h"
#include "core/statements/printbalans.h"
#include "core/statements/printrekeningen.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace commands {

namespace {

// Input the user got wrong: reported as it stands, nothing is changed.
struct UsageError {
    QString message;
};

const QString kUsage = QStringLiteral(
    "Gebruik:\n"
    "  kiwo                      start het programma\n"
    "  kiwo init MAP [--name NAAM]  maak een nieuwe administratie voor de vereniging NAAM\n"
    "  kiwo book MAP VAN NAAR BEDRAG [--date JJJJ-MM-DD] [--desc TEKST] [--payable|--receivable]\n"
    "  kiwo check MAP            controleer of het grootboek in balans is\n"
    "  kiwo accounts MAP         rekeningen met hun saldo\n"
    "  kiwo journal MAP          het journaal als CSV\n"
    "  kiwo demo MAP [--members N] [--bookings N] [--name NAAM]\n"
    "  kiwo print MAP winstverlies|balans|rekeningen --pdf BESTAND [--year JAAR]\n");

// Splits the arguments after the command into positional ones and --options with a value.
struct Arguments {
    QStringList positional;
    std::map<QString, QString> options;
    QStringList flags;
};

Arguments parse(const QStringList& words, const QStringList& valueOptions,
                const QStringList& flagOptions) {
    Arguments parsed;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (valueOptions.contains(word)) {
            if (i + 1 >= words.size()) {
                throw UsageError{QStringLiteral("Optie %1 mist een waarde.").arg(word)};
            }
            parsed.options[word] = words[++i];
        } else if (flagOptions.contains(word)) {
            parsed.flags << word;
        } else if (word.startsWith(QLatin1String("--")) && word.size() > 2) {
            throw UsageError{QStringLiteral("Onbekende optie %1.").arg(word)};
        } else {
            parsed.positional << word;
        }
    }
    return parsed;
}

void requireCount(const Arguments& arguments, int count) {
    if (arguments.positional.size() != count) {
        throw UsageError{QStringLiteral("Verkeerd aantal argumenten.\n") + kUsage};
    }
}

void requireAdministration(const QString& directory) {
    if (!TDataModule1::holdsTables(directory)) {
        throw UsageError{
            QStringLiteral("In %1 staat geen administratie (maak er een met 'kiwo init').")
                .arg(directory)};
    }
}

using Access = TDataModule1::Access;

// Opens the tables of the administration in the directory: to write, as the only writer; to
// read, beside whatever program writes.
void openTables(TDataModule1& data, const QString& directory, Access access) {
    data.setDataDirectory(directory);
    data.openTables(access);
}

// Opens the administration in the directory, refusing a directory that holds none.
void openAdministration(TDataModule1& data, const QString& directory, Access access) {
    requireAdministration(directory);
    openTables(data, directory, access);
}

int detailAccount(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || !chart::isDetailAccount(number)) {
        throw UsageError{
            QStringLiteral("'%1' is geen rekening waarop geboekt kan worden.").arg(text)};
    }
    return number;
}

double parseAmount(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d{1,12}([.,]\\d{1,4})?$"));
    if (!pattern.match(text).hasMatch()) {
        throw UsageError{QStringLiteral("'%1' is geen bedrag (bijvoorbeeld 12.50).").arg(text)};
    }
    QString normalised = text;
    return normalised.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QDate parseDate(const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        throw UsageError{QStringLiteral("'%1' is geen datum (JJJJ-MM-DD).").arg(text)};
    }
    return date;
}

int positiveCount(const QString& text, const QString& option) {
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok || count < 0) {
        throw UsageError{QStringLiteral("%1 verwacht een aantal, niet '%2'.").arg(option, text)};
    }
    return count;
}

// The association name the --name option gives, refused when it cannot be stored whole.
std::optional<QString> associationName(const Arguments& arguments) {
    const auto given = arguments.options.find(QStringLiteral("--name"));
    if (given == arguments.options.end()) {
        return std::nullopt;
    }
    if (const QString why = settingsfiles::associationNameRefusal(given->second); !why.isEmpty()) {
        throw UsageError{why + QStringLiteral(" Er is niets gewijzigd.")};
    }
    return given->second;
}

// An amount in the plain form the listings use ("1234.5"), with the decimals it is stored with.
QString plainAmount(double amount) {
    return QString::number(amount, 'f', storedDecimals(amount));
}

// The print year as the main screen's field takes it: any text of the field's length, on one
// line.
QString printYear(const QString& text) {
    if (text.size() > AppState::kPrintYearLength) {
        throw UsageError{QStringLiteral("Het jaar '%1' is te lang (%2 tekens, hoogstens %3).")
                             .arg(text)
                             .arg(text.size())
                             .arg(AppState::kPrintYearLength)};
    }
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control) {
            throw UsageError{QStringLiteral("Het jaar bevat het teken %1, dat niet kan worden "
                                            "afgedrukt.")
                                 .arg(cp1252::characterName(character))};
        }
    }
    return text;
}

// A field as RFC 4180 writes it: quoted, with its quotes doubled, when it holds a comma, a quote
// or a line break.
QString csvField(const QString& text) {
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(needsQuotes)) {
        return text;
    }
    QString quoted = text;
    return QLatin1Char('"') + quoted.replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// --- the commands ------------------------------------------------------------------------

int init(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    const QString directory = arguments.positional[0];
    if (TDataModule1::holdsTables(directory)) {
        throw UsageError{QStringLiteral("In %1 staat al een administratie; er is niets gewijzigd.")
                             .arg(directory)};
    }
    const std::optional<QString> name = associationName(arguments);
    createMissingTables(directory);
    if (name) {
        settingsfiles::saveAssociationName(directory, *name);
    }
    out << QStringLiteral("Nieuwe administratie aangemaakt in %1\n").arg(directory);
    return 0;
}

int book(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 4);
    const QString directory = arguments.positional[0];
    const int from = detailAccount(arguments.positional[1]);
    const int to = detailAccount(arguments.positional[2]);
    const double amount = parseAmount(arguments.positional[3]);
    const QDate date = arguments.options.count(QStringLiteral("--date"))
                           ? parseDate(arguments.options.at(QStringLiteral("--date")))
                           : QDate::currentDate();
    const QString description = arguments.options.count(QStringLiteral("--desc"))
                                    ? arguments.options.at(QStringLiteral("--desc"))
                                    : QString();
    if (const QString why = declar::refusal(description, amount, NumberFormat()); !why.isEmpty()) {
        throw UsageError{why};
    }
    const bool payable = arguments.flags.contains(QStringLiteral("--payable"));
    const bool receivable = arguments.flags.contains(QStringLiteral("--receivable"));
    if (payable && receivable) {
        throw UsageError{QStringLiteral("Kies --payable of --receivable, niet allebei.")};
    }
    if (payable && from != chart::kPayables) {
        throw UsageError{QStringLiteral("--payable hoort bij een boeking vanaf rekening 201.")};
    }
    if (receivable && to != chart::kReceivables) {
        throw UsageError{QStringLiteral("--receivable hoort bij een boeking naar rekening 211.")};
    }
    TDataModule1 data;
    openAdministration(data, directory, Access::Write);
    const declar::OpenItemAction action = payable      ? declar::OpenItemAction::AppendPayable
                                          : receivable ? declar::OpenItemAction::AppendReceivable
                                                       : declar::OpenItemAction::None;
    // Every group total is brought up to date within the booking's own write, as the main
    // screen would: the totals are right when the command reports success, and a total that
    // cannot be written leaves the booking undone.
    const int journalNumber = declar::bookWithOpenItem(data, from, to, description, date, amount,
                                                       action, chart::groupTotals());
    out << QStringLiteral("Geboekt als boekstuk %1: %2 van %3 naar %4\n")
               .arg(journalNumber)
               .arg(NumberFormat().storedAmount(amount))
               .arg(from)
               .arg(to);
    data.closeTables();
    return 0;
}

int check(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Read);
    const declar::LedgerCheck result = declar::checkLedger(data);
    for (int missing : result.missingAccounts) {
        out << QStringLiteral("Rekening %1 ontbreekt in de rekeningentabel (geteld als 0)\n")
                   .arg(missing);
    }
    out << declar::ledgerCheckMessage(result, NumberFormat()) << '\n';
    return result.balanced ? 0 : 1;
}

int accounts(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Read);
    DbfTable& table = data.rekeningtabel;
    for (table.first(); !table.eof(); table.next()) {
        out << table.asInteger(field::kNummer) << '\t' << table.asString(field::kNaam) << '\t'
            << plainAmount(table.asFloat(field::kSaldo)) << '\n';
    }
    return 0;
}

int journal(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Read);
    DbfTable& table = data.journaaltabel;
    out << "JrNr,Datum,Omschrijving,Vanrekening,Van,Naarrekening,Naar,Bedrag\n";
    for (table.first(); !table.eof(); table.next()) {
        out << table.asInteger(field::kJrNr) << ','
            << table.asDate(field::kDatum).toString(Qt::ISODate) << ','
            << csvField(table.asString(field::kOmschrijving)) << ','
            << table.asInteger(field::kVanrekening) << ','
            << csvField(table.asString(QStringLiteral("van"))) << ','
            << table.asInteger(field::kNaarrekening) << ','
            << csvField(table.asString(QStringLiteral("naar"))) << ','
            << plainAmount(table.asFloat(field::kBedrag)) << '\n';
    }
    return 0;
}

int demo(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    const QString directory = arguments.positional[0];
    DemoOptions options;
    if (arguments.options.count(QStringLiteral("--members"))) {
        options.members = positiveCount(arguments.options.at(QStringLiteral("--members")),
                                        QStringLiteral("--members"));
    }
    if (arguments.options.count(QStringLiteral("--bookings"))) {
        options.bookings = positiveCount(arguments.options.at(QStringLiteral("--bookings")),
                                         QStringLiteral("--bookings"));
    }
    const std::optional<QString> name = associationName(arguments);
    createMissingTables(directory);
    TDataModule1 data;
    openTables(data, directory, Access::Write);
    // The example association keeps a name the administration already has.
    if (name || settingsfiles::loadAssociationName(directory, settingsfiles::IfMissing::UseDefaults)
                    .isEmpty()) {
        settingsfiles::saveAssociationName(directory, name.value_or(kDemoAssociationName));
    }
    addDemoData(data, options);
    out << QStringLiteral("Voorbeeldvereniging toegevoegd in %1: %2 leden, %3 boekingen\n")
               .arg(directory)
               .arg(data.ledentabel.liveRecordCount())
               .arg(data.journaaltabel.liveRecordCount());
    data.closeTables();
    return 0;
}

// What the main screen would hold for this administration when printing: its settings (the
// main screen's defaults for a missing file, which is not created: printing changes nothing)
// and the print year.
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
    const QSize picture = QImageReader(state.logoPath).size();
    state.fittedLogoSize = picture.isValid() ? fitLogo(picture) : QSize();
    const ConfigRecord config = settingsfiles::loadConfig(directory, Creator::MainScreen, readOnly);
    state.numberFormat = NumberFormat::withDecimalComma(config.decimalComma);
    state.firstMonth = config.firstMonth;
    state.printYear = year;
    return state;
}

using ReportMaker = std::function<std::vector<report::Page>(TDataModule1&, const AppState&)>;

const std::map<QString, ReportMaker>& printableReports() {
    static const std::map<QString, ReportMaker> reports = {
        {QStringLiteral("winstverlies"),
         [](TDataModule1& data, const AppState& state) {
             TQuickReport05 report(data, state);
             report.toonsaldo();
             return report.pages();
         }},
        {QStringLiteral("balans"),
         [](TDataModule1& data, const AppState& state) {
             TQuickReport12 report(data, state);
             report.Toonsaldo();
             return report.pages();
         }},
        {QStringLiteral("rekeningen"),
         [](TDataModule1& data, const AppState& state) {
             return TQuickReport02(data, state).pages();
         }},
    };
    return reports;
}

int print(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 2);
    const QString directory = arguments.positional[0];
    const QString name = arguments.positional[1];
    if (!printableReports().count(name)) {
        throw UsageError{QStringLiteral("Onbekend rapport '%1'; kies winstverlies, balans of "
                                        "rekeningen.")
                             .arg(name)};
    }
    if (!arguments.options.count(QStringLiteral("--pdf"))) {
        throw UsageError{QStringLiteral("Geef met --pdf BESTAND aan waar de PDF moet komen.")};
    }
    const QString pdf = arguments.options.at(QStringLiteral("--pdf"));
    const QString year = arguments.options.count(QStringLiteral("--year"))
                             ? printYear(arguments.options.at(QStringLiteral("--year")))
                             : QString::number(QDate::currentDate().year());
    requireAdministration(directory);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        throw DataError(QStringLiteral("Afdrukken kan alleen met een grafische toepassing."));
    }

    const AppState state = printState(directory, year);
    TDataModule1 data;
    openTables(data, directory, Access::Read);
    const std::vector<report::Page> pages = printableReports().at(name)(data, state);
    if (!report::writePdf(pages, pdf, name)) {
        throw DataError(QStringLiteral("Het bestand %1 kan niet worden geschreven.").arg(pdf));
    }
    out << QStringLiteral("Rapport %1 geschreven naar %2 (%3 %4)\n")
               .arg(name, pdf)
               .arg(pages.size())
               .arg(pages.size() == 1 ? QStringLiteral("blad") : QStringLiteral("bladen"));
    return 0;
}

using Handler = std::function<int(const Arguments&, QTextStream&)>;

struct Command {
    Handler handler;
    QStringList valueOptions;
    QStringList flagOptions;
};

const std::map<QString, Command>& table() {
    static const std::map<QString, Command> commands = {
        {QStringLiteral("init"), {init, {QStringLiteral("--name")}, {}}},
        {QStringLiteral("book"),
         {book,
          {QStringLiteral("--date"), QStringLiteral("--desc")},
          {QStringLiteral("--payable"), QStringLiteral("--receivable")}}},
        {QStringLiteral("check"), {check, {}, {}}},
        {QStringLiteral("accounts"), {accounts, {}, {}}},
        {QStringLiteral("journal"), {journal, {}, {}}},
        {QStringLiteral("demo"),
         {demo,
          {QStringLiteral("--members"), QStringLiteral("--bookings"), QStringLiteral("--name")},
          {}}},
        {QStringLiteral("print"), {print, {QStringLiteral("--pdf"), QStringLiteral("--year")}, {}}},
    };
    return commands;
}

} // namespace

bool isCommand(const QString& word) {
    return table().count(word) > 0 || word == QLatin1String("--help") ||
           word == QLatin1String("help");
}

bool drawsText(const QString& word) {
    return word == QLatin1String("print");
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty() || !table().count(arguments.first())) {
        (arguments.isEmpty() || arguments.first().contains(QLatin1String("help")) ? out : err)
            << kUsage;
        return arguments.isEmpty() || arguments.first().contains(QLatin1String("help")) ? 0 : 2;
    }
    const Command& command = table().at(arguments.first());
    try {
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

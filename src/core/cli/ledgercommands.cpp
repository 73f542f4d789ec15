/*
 * Implements the ledger subcommands and registers them in the command table: creating an empty
 * administration, booking one amount between two accounts, checking the ledger balance, listing
 * accounts and journal, and filling a folder with example data. Each handler takes the parsed
 * Arguments and an output stream and returns the exit status. Every handler validates its input
 * and throws UsageError before opening tables for writing, so a refused command writes nothing.
 * Handlers that write close their TDataModule1 tables explicitly after the work. The read-only
 * handlers let the module go out of scope.
 */
#include "core/cli/arguments.h"
#include "core/cli/demo.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/ledger/freshadministration.h"
#include "core/settings/numberformat.h"
#include "core/settings/settingsfiles.h"

namespace commands {

namespace {

// The association name the --name option gives, refused when it cannot be stored whole.
std::optional<QString> associationName(const Arguments& arguments) {
    // When --name is absent the result is nullopt, so callers keep whatever name is stored and
    // save nothing.
    const auto given = arguments.options.find(QStringLiteral("--name"));
    if (given == arguments.options.end()) {
        return std::nullopt;
    }
    // associationNameRefusal returns an empty string for an acceptable name. A non-empty reason
    // aborts the whole command, with a sentence added saying nothing was changed.
    if (const QString why = settingsfiles::associationNameRefusal(given->second); !why.isEmpty()) {
        throw UsageError{why + QStringLiteral(" Er is niets gewijzigd.")};
    }
    return given->second;
}

int init(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    const QString directory = arguments.positional[0];
    // A folder that already holds tables is refused, so init never mixes a fresh administration
    // into an existing one.
    if (TDataModule1::holdsTables(directory)) {
        throw UsageError{QStringLiteral("In %1 staat al een administratie; er is niets gewijzigd.")
                             .arg(directory)};
    }
    // The name is checked before any table is created, so a bad --name leaves the folder untouched
    // rather than holding tables without a name.
    const std::optional<QString> name = associationName(arguments);
    createMissingTables(directory);
    if (name) {
        settingsfiles::saveAssociationName(directory, *name);
    }
    out << QStringLiteral("Nieuwe administratie aangemaakt in %1\n").arg(directory);
    return 0;
}

// Checks everything on the command line first, then opens the administration for writing and books
// once. It prints the journal number the booking received.
int book(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 4);
    const QString directory = arguments.positional[0];
    // Both accounts and the amount are parsed before the administration is opened, so a malformed
    // value throws with nothing opened.
    const int from = detailAccount(arguments.positional[1]);
    const int to = detailAccount(arguments.positional[2]);
    const double amount = parseAmount(arguments.positional[3]);
    // Without --date the booking is dated today; without --desc the description is empty and is
    // still passed through the refusal check below.
    const QDate date = arguments.options.count(QStringLiteral("--date"))
                           ? parseDate(arguments.options.at(QStringLiteral("--date")))
                           : QDate::currentDate();
    const QString description = arguments.options.count(QStringLiteral("--desc"))
                                    ? arguments.options.at(QStringLiteral("--desc"))
                                    : QString();
    // declar::refusal returns an empty string when description and amount are acceptable. Any
    // other text becomes the usage error as given.
    if (const QString why = declar::refusal(description, amount, NumberFormat()); !why.isEmpty()) {
        throw UsageError{why};
    }
    const bool payable = arguments.flags.contains(QStringLiteral("--payable"));
    const bool receivable = arguments.flags.contains(QStringLiteral("--receivable"));
    // The flags exclude each other because a booking appends at most one open item.
    if (payable && receivable) {
        throw UsageError{QStringLiteral("Kies --payable of --receivable, niet allebei.")};
    }
    // --payable only fits a booking from chart::kPayables and --receivable only one to
    // chart::kReceivables. Any other account with that flag is refused before the tables are
    // opened.
    if (payable && from != chart::kPayables) {
        throw UsageError{QStringLiteral("--payable hoort bij een boeking vanaf rekening 201.")};
    }
    if (receivable && to != chart::kReceivables) {
        throw UsageError{QStringLiteral("--receivable hoort bij een boeking naar rekening 211.")};
    }
    TDataModule1 data;
    openAdministration(data, directory, Access::Write);
    // Neither flag maps to OpenItemAction::None, so a plain booking appends no open item.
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
    // Tables are closed only after the confirmation line is written.
    data.closeTables();
    return 0;
}

int check(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Read);
    const declar::LedgerCheck result = declar::checkLedger(data);
    // Missing accounts are listed one per line before the summary, so the summary's totals can be
    // read knowing which accounts counted as zero.
    for (int missing : result.missingAccounts) {
        out << QStringLiteral("Rekening %1 ontbreekt in de rekeningentabel (geteld als 0)\n")
                   .arg(missing);
    }
    out << declar::ledgerCheckMessage(result, NumberFormat()) << '\n';
    // Exit status 1 for an unbalanced ledger lets scripts test the result without parsing the
    // text.
    return result.balanced ? 0 : 1;
}

int accounts(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    TDataModule1 data;
    openAdministration(data, arguments.positional[0], Access::Read);
    DbfTable& table = data.rekeningtabel;
    // Walks the account table from first to eof in table order, one tab-separated line of number,
    // name and balance per account.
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
    // The header's eight column names must stay in the same order as the eight values written per
    // row below.
    out << "JrNr,Datum,Omschrijving,Vanrekening,Van,Naarrekening,Naar,Bedrag\n";
    for (table.first(); !table.eof(); table.next()) {
        // Text fields go through csvField, the date is written in ISO form (YYYY-MM-DD) and the
        // amount through plainAmount. The van and naar names are read by literal field name.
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

// Unlike init, demo does not refuse a folder that already holds tables. It opens whatever
// createMissingTables leaves and adds the example data to it.
int demo(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    const QString directory = arguments.positional[0];
    DemoOptions options;
    // Omitted counts keep the DemoOptions defaults. Both counts are parsed before anything is
    // created, so a bad --members or --bookings leaves the folder unchanged.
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
        // value_or falls back to kDemoAssociationName only when no --name was given and no name is
        // stored.
        settingsfiles::saveAssociationName(directory, name.value_or(kDemoAssociationName));
    }
    addDemoData(data, options);
    // The counts are taken from the whole tables after addDemoData. In a folder that already held
    // members or bookings, they report totals, not only the added records.
    out << QStringLiteral("Voorbeeldvereniging toegevoegd in %1: %2 leden, %3 boekingen\n")
               .arg(directory)
               .arg(data.ledentabel.liveRecordCount())
               .arg(data.journaaltabel.liveRecordCount());
    data.closeTables();
    return 0;
}

} // namespace

// Each entry holds the handler, the options that take a value, the bare flags and the usage text.
// An option or flag missing from these lists is not offered for that command.
void addLedgerCommands(CommandTable& table) {
    table[QStringLiteral("init")] = {init,
                                     {QStringLiteral("--name")},
                                     {},
                                     QStringLiteral("init MAP [--name NAAM]  maak een nieuwe "
                                                    "administratie voor de vereniging NAAM")};
    table[QStringLiteral("book")] = {
        book,
        {QStringLiteral("--date"), QStringLiteral("--desc")},
        {QStringLiteral("--payable"), QStringLiteral("--receivable")},
        QStringLiteral("book MAP VAN NAAR BEDRAG [--date JJJJ-MM-DD] [--desc TEKST] "
                       "[--payable|--receivable]")};
    table[QStringLiteral("check")] = {
        check,
        {},
        {},
        QStringLiteral("check MAP            controleer of het grootboek in balans is")};
    table[QStringLiteral("accounts")] = {
        accounts, {}, {}, QStringLiteral("accounts MAP         rekeningen met hun saldo")};
    table[QStringLiteral("journal")] = {
        journal, {}, {}, QStringLiteral("journal MAP          het journaal als CSV")};
    table[QStringLiteral("demo")] = {
        demo,
        {QStringLiteral("--members"), QStringLiteral("--bookings"), QStringLiteral("--name")},
        {},
        QStringLiteral("demo MAP [--members N] [--bookings N] [--name NAAM]")};
}

} // namespace commands

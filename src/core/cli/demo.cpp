/*
 * Fills an administration with generated demonstration data for one year. It adds members with
 * addresses, IBANs and paid months, an opening balance, weighted random bookings spread over the
 * year, four open items and two logged mails. A DemoBuilder holds the data module, the options and
 * one mt19937 seeded from the options, so every random choice comes from that generator in call
 * order. The same seed and options therefore give the same data on the same standard library.
 * Writes go in AtomicWrite groups committed one by one, and addDemoData flushes the tables at the
 * end.
 */
#include "core/cli/demo.h"

#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/data/tableschemas.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/members/iban.h"
#include "core/members/memberfields.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <random>

namespace {

// Several names hold non-ASCII letters, so the generated text includes such characters.
const QStringList kSurnames = {
    "de Jong",      "Jansen",        "de Vries",  "van den Berg", "van Dijk",  "Bakker",
    "Janssen",      "Visser",        "Smit",      "Meijer",       "de Boer",   "Mulder",
    "de Groot",     "Bos",           "Vos",       "Peters",       "Hendriks",  "van Leeuwen",
    "Dekker",       "Brouwer",       "de Wit",    "Dijkstra",     "Smits",     "de Graaf",
    "van der Meer", "Kok",           "Jacobs",    "de Haan",      "Vermeulen", "van den Heuvel",
    "van der Veen", "van den Broek", "de Bruijn", "Schouten",     "Hoekstra",  "van Wijk",
    "Maas",         "Verhoeven",     "Koster",    "Prins",        "Blom",      "Huisman",
    "Peeters",      "Kuipers",       "van Veen",  "Post",         "Kuiper",    "Veenstra",
    "Kramer",       "Brands",        "Çelik",     "Willems",      "Evers",     "Noël",
    "Geurts"};
const QStringList kFirstNames = {"Jan",    "Anna",  "Pieter", "Maria",  "Kees",  "Sanne",  "Willem",
                                 "Emma",   "Henk",  "Lotte",  "Joost",  "Femke", "Bram",   "Iris",
                                 "Sven",   "Noor",  "Ruud",   "Ingrid", "Daan",  "Eva",    "Gerrit",
                                 "Mirjam", "Thijs", "Chloë",  "Joëlle", "Frank", "Marloes"};
const QStringList kStreets = {"Kerkstraat",       "Dorpsstraat", "Schoolstraat",
                              "Molenweg",         "Stationsweg", "Julianastraat",
                              "Beatrixlaan",      "Nieuwstraat", "Parallelweg",
                              "Wilhelminastraat", "Eikenlaan",   "Prinses Irenestraat"};
const QStringList kTowns = {"Amersfoort", "Zwolle",  "Deventer", "Apeldoorn", "Ede",
                            "Leeuwarden", "Haarlem", "Tilburg",  "Breda",     "Groningen"};
const QStringList kKinds = {"Senior", "Junior", "Donateur", "Erelid", "Jeugdlid"};

// A kind of booking: the two accounts passed to declar::book, a description, the range the amount
// is drawn from, and a weight relative to the other kinds.
struct BookingKind {
    int from;
    int to;
    QString description;
    double minimum;
    double maximum;
    int weight;
};

// What a year of a sports club's books consists of, and how often each kind comes by.
const std::vector<BookingKind> kBookingKinds = {
    {701, 101, "Contributie", 12.50, 45.00, 30},
    {702, 101, "Donatie", 5.00, 100.00, 6},
    {721, 111, "Kantine-omzet", 40.00, 450.00, 14},
    {722, 111, "Bar", 20.00, 200.00, 6},
    {705, 101, "Sponsorbijdrage", 100.00, 750.00, 2},
    {711, 101, "Opbrengst activiteit", 50.00, 400.00, 3},
    {101, 401, "Huur zaal", 250.00, 650.00, 4},
    {101, 402, "Energie", 60.00, 180.00, 3},
    {101, 414, "Afdracht bond", 80.00, 300.00, 1},
    {101, 431, "Drukwerk", 15.00, 120.00, 3},
    {101, 433, "Clubblad", 40.00, 160.00, 2},
    {101, 461, "Bankkosten", 4.50, 12.50, 4},
    {111, 444, "Inkoop kantine", 25.00, 300.00, 10},
    {111, 101, "Storting kas naar bank", 100.00, 800.00, 3},
    {101, 452, "Vrijwilligersvergoeding", 20.00, 150.00, 3},
    {101, 424, "Prijzen en bekers", 10.00, 90.00, 2},
};

class DemoBuilder {
public:
    // The generator is seeded once here, and every later draw advances it.
    DemoBuilder(TDataModule1& data, const DemoOptions& options)
        : data_(data)
        , options_(options)
        , random_(options.seed) {}

    void addMembers();
    void addBookings();
    void addMailLog();

private:
    double amountBetween(double low, double high) {
        // Rounds to cents: a draw of 12.3456 becomes 1234.56, then 1235, then 12.35.
        return std::round(std::uniform_real_distribution<double>(low, high)(random_) * 100) / 100;
    }
    const QString& pick(const QStringList& list) {
        // Returns a reference into the list; the lists are namespace constants, so the reference
        // stays valid.
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random_)];
    }
    QDate dayOfYear(int index, int count) const {
        const QDate start(options_.year, 1, 1);
        const int days = start.daysInYear();
        // Spreads indexes 0 to count-1 evenly from 1 January to 31 December. In 2024 (366 days)
        // with count 1000, index 500 gives 500*365/999 = 182 days, which is 1 July, and index 999
        // gives 31 December. The qint64 product keeps large counts from overflowing, and a single
        // booking lands on 1 January.
        return start.addDays(count <= 1 ? 0
                                        : static_cast<qint64>(index) * (days - 1) / (count - 1));
    }
    void addMember(int number);
    void bookOpeningBalance();
    void bookOne(int index, int count);
    void bookOpenItems();

    TDataModule1& data_;
    DemoOptions options_;
    std::mt19937 random_;
};

void DemoBuilder::addMember(int number) {
    DbfTable& members = data_.ledentabel;
    members.append();
    members.setString(field::kNaam, pick(kSurnames));
    members.setString(QStringLiteral("Voornaam"), pick(kFirstNames));
    members.setString(QStringLiteral("Straat"),
                      QStringLiteral("%1 %2").arg(pick(kStreets)).arg(1 + number % 140));
    // The postcode digits fall between 1000 and 9998, and both letters come from the number:
    // member 1 gets 1037 BA.
    members.setString(QStringLiteral("Pcode"), QStringLiteral("%1 %2%3")
                                                   .arg(1000 + (number * 37) % 8999)
                                                   .arg(QChar('A' + number % 26))
                                                   .arg(QChar('A' + (number / 26) % 26)));
    members.setString(QStringLiteral("Plaats"), pick(kTowns));
    members.setString(QStringLiteral("Email"), QStringLiteral("lid%1@voorbeeld.nl").arg(number));
    // The account part is BANK followed by the member number padded with zeros to ten digits.
    const QString account = iban::withCheckDigits(
        QStringLiteral("NL"), QStringLiteral("BANK%1").arg(number, 10, 10, QLatin1Char('0')));
    // An older member table's bank account field is too narrow for an IBAN: never cut one.
    if (account.size() <= memberfields::width(members, field::kBankGiro)) {
        members.setString(field::kBankGiro, account);
    }
    // Keeping the day between 1 and 28 makes each date valid in any month. Member 1 is born
    // 02-02-1941, and birth years run from 1940 to 2009.
    members.setString(QStringLiteral("GebDatum"), QStringLiteral("%1-%2-%3")
                                                      .arg(1 + number % 28, 2, 10, QLatin1Char('0'))
                                                      .arg(1 + number % 12, 2, 10, QLatin1Char('0'))
                                                      .arg(1940 + number % 70));
    members.setString(QStringLiteral("Telefoon1"), QStringLiteral("06-%1").arg(10000000 + number));
    const QString& kind = pick(kKinds);
    members.setString(QStringLiteral("SoortLid"), kind);
    // Juniors get 12,50 and every other kind 25,00, stored as text with a decimal comma.
    members.setString(QStringLiteral("Contributie"), kind == QLatin1String("Junior")
                                                         ? QStringLiteral("12,50")
                                                         : QStringLiteral("25,00"));
    // Everyone paid last year; this year up to some month; a few paid ahead.
    const int paidUpTo = std::uniform_int_distribution<int>(0, 12)(random_);
    for (int month = 0; month < 12; ++month) {
        members.setBoolean(schemas::previousYearMonths()[month], true);
        members.setBoolean(schemas::currentYearMonths()[month], month < paidUpTo);
        members.setBoolean(schemas::nextYearMonths()[month], paidUpTo == 12 && month < 3);
    }
    members.post();
}

void DemoBuilder::addMembers() {
    constexpr int kBatch = 500;
    // Members are numbered from 1 and written in groups of 500, each committed on its own. For
    // example, 1200 members make the groups 1–500, 501–1000 and 1001–1200.
    for (int first = 0; first < options_.members; first += kBatch) {
        AtomicWrite write({&data_.ledentabel});
        for (int number = first; number < std::min(first + kBatch, options_.members); ++number) {
            addMember(number + 1);
        }
        write.commit();
    }
}

void DemoBuilder::bookOpeningBalance() {
    const QDate start(options_.year, 1, 1);
    // Opening balances are booked on 1 January, each against the equity account.
    declar::book(data_, chart::kEquity, 101, QStringLiteral("Beginbalans bank"), start, 4250.00);
    declar::book(data_, chart::kEquity, 111, QStringLiteral("Beginbalans kas"), start, 185.40);
    declar::book(data_, chart::kEquity, 131, QStringLiteral("Beginbalans inventaris"), start,
                 1800.00);
}

void DemoBuilder::bookOne(int index, int count) {
    // The weights add up to 96, and the roll walks through them. A roll of 40 passes Contributie
    // (40-30=10) and Donatie (10-6=4) and lands on Kantine-omzet.
    int total = 0;
    for (const BookingKind& kind : kBookingKinds) {
        total += kind.weight;
    }
    int roll = std::uniform_int_distribution<int>(0, total - 1)(random_);
    // The roll is always below the total, so the loop always sets chosen; front() is only a
    // starting value.
    const BookingKind* chosen = &kBookingKinds.front();
    for (const BookingKind& kind : kBookingKinds) {
        if (roll < kind.weight) {
            chosen = &kind;
            break;
        }
        roll -= kind.weight;
    }
    const QDate date = dayOfYear(index, count);
    // The Dutch month name of the date is appended, giving for example "Bar juli".
    const QString description = QStringLiteral("%1 %2").arg(
        chosen->description, QLocale(QLocale::Dutch).monthName(date.month(), QLocale::LongFormat));
    declar::book(data_, chosen->from, chosen->to, description, date,
                 amountBetween(chosen->minimum, chosen->maximum));
}

void DemoBuilder::bookOpenItems() {
    const QDate date(options_.year, 11, 15);
    struct Item {
        int from;
        int to;
        const char* description;
        double amount;
    };
    // Four items dated 15 November. Two have the receivables account as second account, and two
    // have the payables account as first.
    const Item items[] = {{731, chart::kReceivables, "Subsidie gemeente nog te ontvangen", 750.00},
                          {705, chart::kReceivables, "Sponsor shirtreclame", 300.00},
                          {chart::kPayables, 401, "Huur zaal december", 425.00},
                          {chart::kPayables, 431, "Drukwerk jaarverslag", 86.35}};
    for (const Item& item : items) {
        declar::bookWithOpenItem(
            data_, item.from, item.to, QString::fromUtf8(item.description), date, item.amount,
            item.to == chart::kReceivables ? declar::OpenItemAction::AppendReceivable
                                           : declar::OpenItemAction::AppendPayable);
    }
}

void DemoBuilder::addBookings() {
    // The opening balance goes only into an empty journal, so running again on existing books does
    // not book it twice.
    if (data_.journaaltabel.liveRecordCount() == 0) {
        bookOpeningBalance();
    }
    // Large volumes are written in groups, each group atomic as a whole.
    constexpr int kBatch = 1000;
    const int count = options_.bookings;
    for (int first = 0; first < count; first += kBatch) {
        // Each group of up to 1000 bookings covers both the accounts table and the journal table.
        AtomicWrite write({&data_.rekeningtabel, &data_.journaaltabel});
        for (int index = first; index < std::min(first + kBatch, count); ++index) {
            bookOne(index, count);
        }
        write.commit();
    }
    // Open items follow the random bookings, outside any AtomicWrite group, and are skipped when
    // no bookings were asked for.
    if (count > 0) {
        bookOpenItems();
    }
    // Group totals are computed once, after every booking of this run.
    declar::computeAllGroupTotals(data_);
}

void DemoBuilder::addMailLog() {
    struct Mail {
        const char* name;
        const char* address;
        const char* subject;
        const char* text;
    };
    const Mail mails[] = {
        {"Noël de Vries", "lid3@voorbeeld.nl", "Uitnodiging ledenvergadering",
         "Beste Noël,\n\nHierbij nodigen wij je uit voor de algemene ledenvergadering.\n"
         "De contributie blijft € 25,00 per maand.\n\nMet vriendelijke groet,\nHet bestuur"},
        {"Chloë Bakker", "lid7@voorbeeld.nl", "Herinnering contributie",
         "Beste Chloë,\n\nWij hebben je contributie over maart nog niet ontvangen.\n"
         "Wil je € 12,50 overmaken?\n\nDe penningmeester"},
    };
    // Both mails are written in one group.
    AtomicWrite write({&data_.mailtjestabel});
    DbfTable& log = data_.mailtjestabel;
    // minute is raised before each use, so the two mails get 20:05:00 and 20:10:00, both dated 14
    // March of the year.
    int minute = 0;
    for (const Mail& mail : mails) {
        log.append();
        log.setString(QStringLiteral("Mnaam"), QString::fromUtf8(mail.name));
        log.setDate(field::kDatum, QDate(options_.year, 3, 14));
        log.setString(QStringLiteral("Tijd"),
                      QStringLiteral("20:%1:00").arg(minute += 5, 2, 10, QLatin1Char('0')));
        log.setString(QStringLiteral("Madres"), QString::fromUtf8(mail.address));
        log.setString(QStringLiteral("Monderwerp"), QString::fromUtf8(mail.subject));
        log.setString(QStringLiteral("Mmail"), QString::fromUtf8(mail.text));
        log.post();
    }
    write.commit();
}

} // namespace

void addDemoData(TDataModule1& data, const DemoOptions& options) {
    DemoBuilder builder(data, options);
    builder.addMembers();
    builder.addBookings();
    // The mail log is added only when members were generated.
    if (options.members > 0) {
        builder.addMailLog();
    }
    // The tables are flushed once, after every step has run.
    data.flushTables();
}

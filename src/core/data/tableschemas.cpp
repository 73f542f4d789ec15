/*
 * Defines the eight table layouts of an administration as lazily built statics, each a file name
 * with an ordered field list. Small helpers fix each kind of field: text of a given length,
 * amounts of 20 digits with four decimals, whole numbers of 10 digits, 8-byte dates, 1-byte
 * logicals and 10-byte memo fields. The member table and the budget table are generated in loops;
 * the other tables are listed by hand. all() returns the eight in one fixed order.
 */
#include "core/data/tableschemas.h"

#include "core/data/fieldnames.h"

namespace schemas {

namespace {

using dbf::FieldDef;
using dbf::FieldType;

// Amounts keep four decimals; account and journal numbers are whole numbers.
FieldDef text(const QString& name, int length) {
    // Field definitions are built in the order name, type, length, decimals.
    return {name, FieldType::Character, length, 0};
}
FieldDef amount(const QString& name) {
    return {name, FieldType::Numeric, 20, 4};
}
FieldDef wholeNumber(const QString& name) {
    return {name, FieldType::Numeric, 10, 0};
}
FieldDef date(const QString& name) {
    return {name, FieldType::Date, 8, 0};
}
FieldDef logical(const QString& name) {
    return {name, FieldType::Logical, 1, 0};
}
// A memo field takes ten bytes in the row, and creating a table that has one also creates its memo
// file.
FieldDef memo(const QString& name) {
    return {name, FieldType::Memo, 10, 0};
}

const std::vector<QString> kMonths = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                      "jul", "aug", "sep", "okt", "nov", "dec"};

// Each name is the prefix plus the month, with the first character upper-cased. So "A" gives
// "Ajan", an empty prefix gives "Jan", and "V" gives "Vjan".
std::vector<QString> monthNames(const QString& prefix) {
    std::vector<QString> names;
    for (const QString& month : kMonths) {
        QString name = prefix + month;
        name[0] = name[0].toUpper();
        names.push_back(name);
    }
    return names;
}

TableSchema makeLeden() {
    TableSchema schema{QStringLiteral("leden.dbf"),
                       {text("Naam", 40), text("Voornaam", 30), text("Straat", 40),
                        text("Pcode", 10), text("Plaats", 40), text("Email", 60),
                        text("BankGiro", 34), text("GebDatum", 20), text("Telefoon1", 12),
                        text("Telefoon2", 12), text("SoortLid", 15), text("Contributie", 15)}};
    // Adds ten text fields, KM1 to KM10, each 40 characters long.
    for (int i = 1; i <= 10; ++i) {
        schema.fields.push_back(text(QStringLiteral("KM%1").arg(i), 40));
    }
    // Then come 36 logical fields, twelve per year in previous, current, next order, for 58 fields
    // in all.
    for (const auto* months : {&previousYearMonths(), &currentYearMonths(), &nextYearMonths()}) {
        for (const QString& month : *months) {
            schema.fields.push_back(logical(month));
        }
    }
    return schema;
}

TableSchema makeBegroting() {
    TableSchema schema{QStringLiteral("begroting.dbf"),
                       {text("jaar", 4), text("Omschrijving", 40)}};
    for (const char* prefix : {"ink", "uit"}) {
        for (int i = 1; i <= 40; ++i) {
            // Numbers are two digits with a leading zero: ink01 to ink40, then uit01 to uit40.
            // With jaar and Omschrijving that makes 82 fields.
            schema.fields.push_back(
                amount(QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'))));
        }
    }
    return schema;
}

} // namespace

const std::vector<QString>& previousYearMonths() {
    // Built on the first call and kept for the rest of the run; later calls return the same
    // vector.
    static const std::vector<QString> names = monthNames(QStringLiteral("A"));
    return names;
}

const std::vector<QString>& currentYearMonths() {
    static const std::vector<QString> names = monthNames(QString());
    return names;
}

const std::vector<QString>& nextYearMonths() {
    static const std::vector<QString> names = monthNames(QStringLiteral("V"));
    return names;
}

const TableSchema& leden() {
    // Built on first use, and makeLeden calls the month-list functions itself, so those lists
    // exist before it reads them.
    static const TableSchema schema = makeLeden();
    return schema;
}

const TableSchema& rekeningen() {
    static const TableSchema schema{QStringLiteral("rekeningen.dbf"),
                                    {wholeNumber(field::kNummer), text(field::kNaam, 40),
                                     amount(field::kSaldo), logical(field::kAltijdtonen)}};
    return schema;
}

const TableSchema& journaal() {
    static const TableSchema schema{QStringLiteral("journaal.dbf"),
                                    {wholeNumber(field::kJrNr), date(field::kDatum),
                                     text(field::kOmschrijving, 40),
                                     wholeNumber(field::kVanrekening),
                                     wholeNumber(field::kNaarrekening), amount(field::kBedrag)}};
    return schema;
}

const TableSchema& teontvangen() {
    static const TableSchema schema{
        QStringLiteral("teontvangen.dbf"),
        {date(field::kDatum), text(field::kOmschrijving, 40), amount(field::kBedrag)}};
    return schema;
}

const TableSchema& tebetalen() {
    static const TableSchema schema{
        QStringLiteral("tebetalen.dbf"),
        {date(field::kDatum), text(field::kOmschrijving, 40), amount(field::kBedrag)}};
    return schema;
}

const TableSchema& mailtjes() {
    static const TableSchema schema{QStringLiteral("mailtjes.dbf"),
                                    {text("Mnaam", 40), date("Datum"), text("Tijd", 8),
                                     text("Madres", 60), text("Monderwerp", 60), memo("Mmail")}};
    return schema;
}

const TableSchema& hulp() {
    static const TableSchema schema{
        QStringLiteral("hulp.dbf"),
        {wholeNumber("JrNr"), date("Datum"), text("Omschrijving", 40), amount("Bedrag")}};
    return schema;
}

const TableSchema& begroting() {
    static const TableSchema schema = makeBegroting();
    return schema;
}

// Holds pointers into function statics, which live until the program ends.
const std::vector<const TableSchema*>& all() {
    static const std::vector<const TableSchema*> schemas = {
        &leden(),     &rekeningen(), &journaal(), &teontvangen(),
        &tebetalen(), &mailtjes(),   &hulp(),     &begroting()};
    return schemas;
}

} // namespace schemas

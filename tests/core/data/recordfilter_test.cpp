/*
 * Tests RecordFilter, which turns a list of field conditions into a row predicate for a DbfTable.
 * It also tests the filter's number reader, its date reader and its default compare for each field
 * type. A suite-wide fixture creates and fills a payables, a members and a mails table once, in a
 * temporary directory. Each parameterized case builds a predicate from its conditions against one
 * of those tables. The case then compares the sorted name field of the rows the predicate passes
 * with its expected list. Other tests cover conditions with no text, a table reopened on another
 * layout, and the static parsers.
 */
#include "core/data/recordfilter.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "support/administration.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using CompareType = RecordFilter::CompareType;
using Conditions = std::vector<RecordFilter::Condition>;

// The rows the predicate lets through, by the field that names them; every row without one.
QStringList passing(const DbfTable& table, const DbfTable::Filter& filter, const QString& name) {
    QStringList names;
    // Rows are numbered from 1 through recordCount inclusive, so the loop visits every record
    // once.
    for (int row = 1; row <= table.recordCount(); ++row) {
        const RecordView view = table.rowView(row);
        // A null filter lets every row through, so the helper also lists a whole table.
        if (!filter || filter(view)) {
            names << view.asString(name);
        }
    }
    // Sorting makes the result independent of row order. QStringList::sort is case-sensitive, so
    // capitals come first: "Afrekening HUUR", "Huur zaal maart", then "huur zaal april". The
    // expected lists below are written in that order.
    names.sort();
    return names;
}

// An empty table of the schema in the directory, opened.
void createAndOpen(const QString& directory, const schemas::TableSchema& schema, DbfTable& table) {
    // The file is created on disk first; the table is then named, placed in the directory and
    // opened, in that order.
    tablefiles::createTable(directory, schema.fileName, schema.fields);
    table.setFileName(schema.fileName);
    table.setDirectory(directory);
    table.open();
}

// Selects one of the fixture's three tables for a case; listed maps it to the table and its name
// field.
enum class Table { Payables, Members, Mails };

// Payables, members and mails in a throw-away directory, shared by every case.
class RecordFilterTables : public ::testing::Test {
public:
    // Runs once before every test of the suite, so all cases read the same rows. A case that wrote
    // to these tables would change what the other cases see.
    static void SetUpTestSuite() {
        // The Tables constructor creates and opens all three tables before the fill functions
        // append rows.
        tables = std::make_unique<Tables>();
        fillPayables(tables->payables);
        fillMembers(tables->members);
        fillMails(tables->mails);
    }

    // Members are destroyed in reverse order of declaration, so the three tables go before dir.
    static void TearDownTestSuite() { tables.reset(); }

protected:
    struct Tables {
        // All members, dir included, are constructed before this body runs, so dir.path() already
        // names the directory.
        Tables() {
            createAndOpen(dir.path(), schemas::tebetalen(), payables);
            createAndOpen(dir.path(), schemas::leden(), members);
            createAndOpen(dir.path(), schemas::mailtjes(), mails);
        }

        TempDir dir;
        DbfTable payables;
        DbfTable members;
        DbfTable mails;
    };

    // A table and the field that names its rows.
    struct Listed {
        DbfTable& table;
        QString nameField;
    };

    // Mails breaks out of the switch to the final return, so every path returns a table. A value
    // outside the enum also gets mails.
    static Listed listed(Table which) {
        switch (which) {
        case Table::Payables:
            return {tables->payables, "Omschrijving"};
        case Table::Members:
            return {tables->members, "Naam"};
        case Table::Mails:
            break;
        }
        return {tables->mails, "Mnaam"};
    }

    // Shared by every test in the suite; set by SetUpTestSuite and cleared by TearDownTestSuite.
    static std::unique_ptr<Tables> tables;

private:
    static void fillPayables(DbfTable& items) {
        // Two rows share the date 20-04-2026 and two share the amount 125, so date and amount
        // conditions can match more than one row. The texts mix case for the case-insensitive text
        // conditions.
        addOpenItem(items, QDate(2026, 3, 1), "Huur zaal maart", 125);
        addOpenItem(items, QDate(2026, 3, 15), "Drukwerk nieuwsbrief", 12.5);
        addOpenItem(items, QDate(2026, 4, 1), "huur zaal april", 125);
        addOpenItem(items, QDate(2026, 4, 20), "Bloemen jubileum", 1234.56);
        addOpenItem(items, QDate(2026, 4, 20), "Afrekening HUUR", -20);
        // Appended by hand without a date, so the date conditions must skip a row whose Datum is
        // empty.
        items.append();
        items.setString("Omschrijving", "Zonder datum");
        items.setFloat("Bedrag", 7);
        items.post();
    }

    static void fillMembers(DbfTable& members) {
        // "Zoë" is stored from UTF-8 to test accent folding. The names that end in "ker", Bakker
        // and Dekker, get Jan true, which is the kYes list.
        for (const char* name : {"de Vries", "Bakker", "Zoë", "Dekker", "van Dijk"}) {
            members.append();
            members.setString("Naam", QString::fromUtf8(name));
            members.setBoolean("Jan", QByteArray(name).endsWith("ker"));
            members.post();
        }
    }

    static void fillMails(DbfTable& mails) {
        for (const char* subject : {"Uitnodiging ALV", "Herinnering contributie", "Verslag alv"}) {
            mails.append();
            mails.setString("Mnaam", QString::fromLatin1(subject));
            // Every memo begins with the same greeting line followed by its subject, so a
            // begins-with condition on the greeting matches all three mails.
            mails.setString("Mmail", QStringLiteral("Beste lid,\n%1").arg(subject));
            mails.post();
        }
    }
};

// Out-of-class definition of the static fixture pointer.
std::unique_ptr<RecordFilterTables::Tables> RecordFilterTables::tables;

// --- conditions against real rows ------------------------------------------------------------

struct FilterCase {
    const char* name;
    Table table;
    Conditions conditions;
    // Written in the sorted order that passing returns.
    QStringList expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FilterCase& filterCase, std::ostream* out) {
    *out << filterCase.name;
}

class RecordFilterCases : public RecordFilterTables,
                          public ::testing::WithParamInterface<FilterCase> {};

constexpr auto kExact = RecordFilter::ctExact;
constexpr auto kInitial = RecordFilter::ctInitial;
constexpr auto kInternal = RecordFilter::ctInternal;

// Shared expected lists, each already sorted as passing sorts them.
const QStringList kHuur{"Afrekening HUUR", "Huur zaal maart", "huur zaal april"};
const QStringList kRent{"Huur zaal maart", "huur zaal april"};
const QStringList kJubilee{"Bloemen jubileum"};
const QStringList kPrint{"Drukwerk nieuwsbrief"};
const QStringList kApril20{"Afrekening HUUR", "Bloemen jubileum"};
const QStringList kYes{"Bakker", "Dekker"};
const QStringList kNo{"Zoë", "de Vries", "van Dijk"};
const QStringList kNone;

// A condition is {field, text} or {field, text, compare}; the short form uses the field type's
// default compare. Worked examples: "0" with kInitial passes only 01-03-2026 and 01-04-2026 and
// skips the undated row. "12" with kInitial passes 125, 12.5 and 1234.56 but not -20. A condition
// on a field the table lacks makes every row fail.
const FilterCase kFilterCases[] = {
    // Text fields, case ignored, accented letters folded too.
    {"TextDefaultBeginsWith", Table::Members, {{"Naam", "b"}}, {"Bakker"}},
    {"TextBeginsWithAnyCase", Table::Members, {{"naam", "DE", kInitial}}, {"Dekker", "de Vries"}},
    {"TextBeginsWithAccented", Table::Members, {{"Naam", "zoË", kInitial}}, {"Zoë"}},
    {"TextBeginsWithBlankInside", Table::Members, {{"Naam", "van ", kInitial}}, {"van Dijk"}},
    {"TextBeginsWithNotInside", Table::Members, {{"Naam", "vries", kInitial}}, kNone},
    {"TextContains", Table::Members, {{"Naam", "VRIES", kInternal}}, {"de Vries"}},
    {"TextContainsSeveral",
     Table::Members,
     {{"Naam", "k", kInternal}},
     {"Bakker", "Dekker", "van Dijk"}},
    {"TextContainsAccented", Table::Members, {{"Naam", "Ë", kInternal}}, {"Zoë"}},
    {"TextContainsAnyCase", Table::Payables, {{"Omschrijving", "hUUr", kInternal}}, kHuur},
    {"TextExact", Table::Members, {{"Naam", "bakker", kExact}}, {"Bakker"}},
    {"TextExactBlanksAround", Table::Members, {{"Naam", " de vries ", kExact}}, {"de Vries"}},
    {"TextExactPartOnly", Table::Members, {{"Naam", "bakk", kExact}}, kNone},
    {"TextLetterNoTableHolds", Table::Members, {{"Naam", "Ł", kInternal}}, kNone},
    // Dates: exact compares the day, the other two the date as shown, dd-MM-yyyy.
    {"DateExact", Table::Payables, {{"Datum", "01-03-2026"}}, {"Huur zaal maart"}},
    {"DateWithoutZeros", Table::Payables, {{"Datum", "1-4-2026"}}, {"huur zaal april"}},
    {"DateWithSlashes", Table::Payables, {{"Datum", "1/4/2026"}}, {"huur zaal april"}},
    {"DateWithDots", Table::Payables, {{"Datum", "01.04.2026"}}, {"huur zaal april"}},
    {"DateBlanksAround", Table::Payables, {{"Datum", " 20-04-2026 "}}, kApril20},
    {"DateHalf", Table::Payables, {{"Datum", "01-03"}}, kNone},
    {"DateNoSuchDay", Table::Payables, {{"Datum", "31-02-2026"}}, kNone},
    {"DateYearFirst", Table::Payables, {{"Datum", "2026-03-01"}}, kNone},
    {"DateNoDate", Table::Payables, {{"Datum", "maart"}}, kNone},
    {"DateBeginsWith", Table::Payables, {{"Datum", "20-04", kInitial}}, kApril20},
    {"DateBeginsWithSkipsEmptyDate", Table::Payables, {{"Datum", "0", kInitial}}, kRent},
    {"DateContainsMonth",
     Table::Payables,
     {{"Datum", "-03-", kInternal}},
     {"Drukwerk nieuwsbrief", "Huur zaal maart"}},
    {"DateExactWithExplicitCompare", Table::Payables, {{"Datum", "15-3-2026", kExact}}, kPrint},
    // Amounts: exact compares the value to the cent, the other two the stored digits.
    {"AmountDecimalPoint", Table::Payables, {{"Bedrag", "12.5"}}, kPrint},
    {"AmountDecimalComma", Table::Payables, {{"Bedrag", "12,50"}}, kPrint},
    {"AmountEuroSign", Table::Payables, {{"Bedrag", "€ 12,50"}}, kPrint},
    {"AmountWhole", Table::Payables, {{"Bedrag", "125"}}, kRent},
    {"AmountPlusSign", Table::Payables, {{"Bedrag", "+125"}}, kRent},
    {"AmountThousands", Table::Payables, {{"Bedrag", "1,234.56"}}, kJubilee},
    {"AmountDutchThousands", Table::Payables, {{"Bedrag", "1.234,56"}}, kJubilee},
    {"AmountNegative", Table::Payables, {{"Bedrag", "-20"}}, {"Afrekening HUUR"}},
    {"AmountOneCentOff", Table::Payables, {{"Bedrag", "12.51"}}, kNone},
    {"AmountNoNumber", Table::Payables, {{"Bedrag", "12a"}}, kNone},
    {"AmountBadGrouping", Table::Payables, {{"Bedrag", "12.3.4"}}, kNone},
    {"AmountSignOnly", Table::Payables, {{"Bedrag", "-"}}, kNone},
    {"AmountBeginsWith",
     Table::Payables,
     {{"Bedrag", "12", kInitial}},
     {"Bloemen jubileum", "Drukwerk nieuwsbrief", "Huur zaal maart", "huur zaal april"}},
    {"AmountContainsDecimalComma", Table::Payables, {{"Bedrag", ",56", kInternal}}, kJubilee},
    // Yes/no fields: the first letter, Dutch or English, or a digit.
    {"LogicalJa", Table::Members, {{"Jan", "j"}}, kYes},
    {"LogicalTrue", Table::Members, {{"Jan", "T"}}, kYes},
    {"LogicalYes", Table::Members, {{"Jan", " yes"}}, kYes},
    {"LogicalOne", Table::Members, {{"Jan", "1"}}, kYes},
    {"LogicalNee", Table::Members, {{"Jan", "Nee"}}, kNo},
    {"LogicalFalse", Table::Members, {{"Jan", "f"}}, kNo},
    {"LogicalZero", Table::Members, {{"Jan", "0"}}, kNo},
    {"LogicalNeither", Table::Members, {{"Jan", "x"}}, kNone},
    // Memo text, case ignored.
    {"MemoContains",
     Table::Mails,
     {{"Mmail", "alv", kInternal}},
     {"Uitnodiging ALV", "Verslag alv"}},
    {"MemoBeginsWith",
     Table::Mails,
     {{"Mmail", "BESTE LID"}},
     {"Herinnering contributie", "Uitnodiging ALV", "Verslag alv"}},
    {"MemoExact", Table::Mails, {{"Mmail", "beste lid,\nverslag ALV ", kExact}}, {"Verslag alv"}},
    // Several conditions: a row meets all with text in them.
    {"TwoConditions",
     Table::Payables,
     {{"Omschrijving", "huur", kInternal}, {"Bedrag", "125"}},
     kRent},
    {"ThreeConditions",
     Table::Payables,
     {{"Datum", "01-04-2026"}, {"Omschrijving", "huur", kInternal}, {"Bedrag", "125"}},
     {"huur zaal april"}},
    {"ConditionsThatExcludeEachOther",
     Table::Payables,
     {{"Omschrijving", "bloemen", kInternal}, {"Bedrag", "125"}},
     kNone},
    {"EmptyConditionsAreLeftOut",
     Table::Payables,
     {{"Datum", ""}, {"Omschrijving", "  ", kInternal}, {"Bedrag", "125"}},
     kRent},
    {"FieldTheTableLacks", Table::Payables, {{"Bestaatniet", "x"}, {"Bedrag", "125"}}, kNone},
};

TEST_P(RecordFilterCases, LetsThroughTheRowsThatMeetEveryCondition) {
    const FilterCase& filterCase = GetParam();
    const Listed rows = listed(filterCase.table);
    // The predicate is built against this table, so it is bound to this table's field layout.
    const DbfTable::Filter filter = RecordFilter(filterCase.conditions).predicate(rows.table);
    // Asserted, because a null filter would let every row through passing and hide a failure.
    ASSERT_TRUE(filter);
    EXPECT_EQ(passing(rows.table, filter, rows.nameField), filterCase.expected);
}

INSTANTIATE_TEST_SUITE_P(Typed, RecordFilterCases, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RecordFilterTables, NoPredicateWithoutTextSoEveryRowShows) {
    DbfTable& items = listed(Table::Payables).table;
    // Conditions whose text is empty or only blanks are left out, even for a field the table
    // lacks. With nothing left, no predicate is made.
    for (const Conditions& conditions :
         {Conditions{}, Conditions{{"Omschrijving", ""}, {"Bedrag", " \t "}},
          Conditions{{"Bestaatniet", ""}, {"Datum", "   ", RecordFilter::ctInternal}}}) {
        // An empty predicate lets the caller show every row unfiltered.
        EXPECT_FALSE(RecordFilter(conditions).predicate(items));
    }
}

// A predicate outlives a reopening of its table on a file with another layout: it then lets
// no row through instead of comparing another field's bytes.
TEST(RecordFilter, TableReopenedWithAnotherLayoutPassesNothing) {
    TempDir directory;
    DbfTable table;
    createAndOpen(directory.path(), schemas::tebetalen(), table);
    addOpenItem(table, QDate(2026, 3, 1), "Huur", 125);
    // Built while the table has the payables layout.
    const DbfTable::Filter filter = RecordFilter(Conditions{{"Bedrag", "125"}}).predicate(table);
    EXPECT_TRUE(filter(table.rowView(1)));

    table.close();
    // The same DbfTable object is reopened on a new file with the members layout.
    createAndOpen(directory.path(), schemas::leden(), table);
    table.append();
    table.setString("Naam", "Bakker");
    // Straat holds the same text as the amount the predicate looks for, yet the row must not pass.
    table.setString("Straat", "125");
    table.post();
    EXPECT_FALSE(filter(table.rowView(1)));
}

// --- typed values ----------------------------------------------------------------------------

struct NumberCase {
    const char* typed;
    // Empty when the text is not a number.
    std::optional<double> value;
};

TEST(RecordFilter, ReadsNumbersAsDutchOrEnglishTypeThem) {
    // A comma or dot may be either the decimal or the grouping mark. When both appear, the last
    // one is the decimal mark. A single mark that appears once is decimal, so "1.234" reads as
    // 1.234, while the same mark repeated is grouping. Groups must hold three digits. Exponents,
    // double signs, stray letters and a digit string too long to hold all give no value.
    const NumberCase cases[] = {
        {"12.5", 12.5},
        {"12,50", 12.5},
        {" 1 234 ", 1234},
        {"€12", 12},
        {"-0,5", -0.5},
        {"+3", 3},
        {",5", 0.5},
        {"12,", 12},
        {"1,234.56", 1234.56},
        {"1.234,56", 1234.56},
        {"1.234.567", 1234567},
        {"1,234,567", 1234567},
        {"1.234", 1.234}, // one separator, once: the decimal one
        {"", std::nullopt},
        {"-", std::nullopt},
        {"--5", std::nullopt},
        {"1e5", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,23.4", std::nullopt},
        {"1234,567.8", std::nullopt},
        {",234.5", std::nullopt},
        {"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999",
         std::nullopt},
    };
    for (const NumberCase& number : cases) {
        // Streaming the typed text names the failing input in the test output.
        EXPECT_EQ(RecordFilter::parseNumber(QString::fromUtf8(number.typed)), number.value)
            << number.typed;
    }
}

TEST(RecordFilter, ReadsDatesDayFirst) {
    // Only day-month-year with a four-digit year is read, with '-', '/' or '.' as separator;
    // blanks around the date are ignored. A day that does not exist, such as 29-02-2026, gives a
    // null QDate.
    const std::pair<const char*, QDate> cases[] = {
        {"01-03-2026", QDate(2026, 3, 1)},
        {"1-3-2026", QDate(2026, 3, 1)},
        {"1/3/2026", QDate(2026, 3, 1)},
        {"01.03.2026", QDate(2026, 3, 1)},
        {" 29-2-2024 ", QDate(2024, 2, 29)},
        {"29-02-2026", QDate()},
        {"13-13-2026", QDate()},
        {"2026-03-01", QDate()},
        {"01-03-26", QDate()},
        {"01-03", QDate()},
        {"", QDate()},
        {"gisteren", QDate()},
    };
    for (const auto& [typed, date] : cases) {
        EXPECT_EQ(RecordFilter::parseDate(QString::fromUtf8(typed)), date) << typed;
    }
}

TEST(RecordFilter, DatesNumbersAndYesNoCompareExactlyAndTextsByTheirStart) {
    using dbf::FieldType;
    // Dates, numbers and yes/no fields default to an exact compare, while character and memo
    // fields default to begins-with.
    const std::pair<FieldType, CompareType> cases[] = {
        {FieldType::Date, RecordFilter::ctExact},
        {FieldType::Numeric, RecordFilter::ctExact},
        {FieldType::Float, RecordFilter::ctExact},
        {FieldType::Logical, RecordFilter::ctExact},
        {FieldType::Character, RecordFilter::ctInitial},
        {FieldType::Memo, RecordFilter::ctInitial},
    };
    for (const auto& [type, compare] : cases) {
        // The type is printed as a character in the failure message.
        EXPECT_EQ(RecordFilter::defaultCompare(type), compare) << char(type);
    }
}

} // namespace

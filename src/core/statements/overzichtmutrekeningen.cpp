/*
 * Builds an account statement. Every journal row naming the account as from-account becomes a
 * negative line, and as to-account a positive line. StatementRecords maps JrNr, Datum,
 * Omschrijving and Bedrag onto the statement table's record layout, copying bytes where both
 * fields are stored alike and converting otherwise. buildStatement collects every line first, then
 * replaces the table's records in one call. buildAccountStatement fills hulpT for the account
 * table's current row. DetachedStatement fills a hulpT created in a temporary directory and points
 * it back at the data directory on release. statementLines and layOutStatement turn the filled
 * table into pages.
 */
#include "core/statements/overzichtmutrekeningen.h"

#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/report/letterhead.h"
#include "core/settings/appstate.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// A field of a statement line and the journal field it is taken from.
struct LineField {
    // Holds -1 only until lineField fills it; lineField throws instead of returning a missing
    // field.
    int from = -1; // field number in the journal
    const dbf::FieldLayout* to = nullptr;
    bool sameShape = false; // both stored alike: the bytes are copied as they are
};

// When either table lacks the field it throws, naming the journal if the journal lacks it and
// otherwise the statement table. sameShape needs equal type, length and decimals.
LineField lineField(const DbfTable& journal, const DbfTable& statement, const QString& name) {
    const int from = journal.fieldIndex(name);
    const int to = statement.fieldIndex(name);
    if (from < 0 || to < 0) {
        throw DataError(QStringLiteral("Het veld %1 ontbreekt in %2.")
                            .arg(name, from < 0 ? journal.filePath() : statement.filePath()));
    }
    const dbf::FieldDef& source = journal.fields()[size_t(from)].def;
    const dbf::FieldLayout& target = statement.fields()[size_t(to)];
    return {from, &target,
            source.type == target.def.type && source.length == target.def.length &&
                source.decimals == target.def.decimals};
}

// formatNumber gives nothing when the value does not fit the field's length and decimals. The
// error then ends the whole build before replaceRecords runs, so the table keeps its old rows.
void putNumber(char* line, const dbf::FieldLayout& field, double value, const DbfTable& table) {
    const std::optional<QByteArray> text =
        dbf::formatNumber(value, field.def.length, field.def.decimals);
    if (!text) {
        throw DataError(QStringLiteral("Het getal %1 past niet in veld %2 van %3; er is niets "
                                       "gewijzigd.")
                            .arg(QString::number(value, 'f', 4), field.def.name, table.filePath()));
    }
    std::memcpy(line + field.offset, text->constData(), size_t(field.def.length));
}

// Puts the journal row's value of the field into the line: its stored bytes when both fields
// are stored alike, otherwise the value converted to the line's field.
void putField(char* line, const LineField& field, const RecordView& row, const DbfTable& table) {
    char* target = line + field.to->offset;
    const int length = field.to->def.length;
    const QByteArrayView stored = row.rawText(field.from);
    if (field.sameShape) {
        // sameShape guarantees equal lengths, so copying the target's length reads exactly the
        // stored field.
        std::memcpy(target, stored.data(), size_t(length));
        return;
    }
    switch (field.to->def.type) {
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        putNumber(line, *field.to, row.floatAt(field.from), table);
        return;
    case dbf::FieldType::Date:
        // A date is copied only when it is 8 bytes and parses to a valid date. Otherwise the field
        // stays as the blanks add wrote.
        if (stored.size() == 8 && dbf::parseDate(stored.data()).isValid()) {
            std::memcpy(target, stored.data(), 8);
        }
        return;
    default: {
        // Text is trimmed and cut to the target length. The rest stays blank, so the text ends up
        // left-aligned.
        const QByteArrayView text = stored.trimmed();
        std::memcpy(target, text.data(), size_t(std::min<qsizetype>(text.size(), length)));
    }
    }
}

// A whole number as dBase stores it, right-aligned in blanks, read without the general parser;
// nothing when the text holds anything else (a sign, decimals).
std::optional<long long> wholeNumber(QByteArrayView text) {
    qsizetype at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    // At most 18 digits fit below the long long maximum of about 9.22e18. Longer text goes to the
    // general parser instead.
    if (text.size() - at > 18) {
        return std::nullopt;
    }
    long long value = 0;
    // A field of only blanks gives 0. A trailing blank, a sign or a point gives nothing.
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Writes the negated value of a stored number in place of the field's text, without parsing
// it: a minus sign is dropped, or put before the first digit when a blank is free there; zero
// stays as it is. False, leaving the field alone, when the text is anything else.
bool negateStoredNumber(char* text, int length) {
    int first = 0;
    while (first < length && text[first] == ' ') {
        ++first;
    }
    // A field of only blanks is not a number, so it is left alone.
    if (first == length) {
        return false;
    }
    // "  -12.50" becomes "   12.50": the minus turns into a blank and the width stays the same.
    if (text[first] == '-') {
        text[first] = ' ';
        return true;
    }
    // Only digits and points are accepted. "0.00" counts as zero and stays unchanged, so no
    // "-0.00" is written.
    bool zero = true;
    for (int at = first; at < length; ++at) {
        const char c = text[at];
        if ((c < '0' || c > '9') && c != '.') {
            return false;
        }
        zero = zero && (c == '0' || c == '.');
    }
    if (!zero) {
        // With no blank before the first digit there is no room for a sign, so false sends the
        // caller to the converting path.
        if (first == 0) {
            return false;
        }
        // " 12.50" becomes "-12.50".
        text[first - 1] = '-';
    }
    return true;
}

bool holdsAccount(const RecordView& row, int fieldNo, int account) {
    // Stored whole numbers are compared exactly. Text with decimals or a sign goes through
    // floatAt, where "412.00" still matches 412.
    if (const std::optional<long long> whole = wholeNumber(row.rawText(fieldNo))) {
        return *whole == account;
    }
    return row.floatAt(fieldNo) == account;
}

// The statement lines as records of the statement table's layout, laid end to end.
class StatementRecords {
public:
    StatementRecords(const DbfTable& journal, const DbfTable& statement)
        : statement_(statement)
        , recordLength_(statement.recordLength())
        , fields_{lineField(journal, statement, field::kJrNr),
                  lineField(journal, statement, field::kDatum),
                  lineField(journal, statement, field::kOmschrijving)}
        , amount_(lineField(journal, statement, field::kBedrag)) {
        // The store starts empty, with records of the statement's record length.
        rows_.reset(recordLength_, 0);
    }

    void add(const RecordView& row, double sign) {
        char* line = rows_.appendRecord();
        // Every new record is first filled with blanks, so any field not written below stays
        // blank.
        std::memset(line, ' ', size_t(recordLength_));
        for (const LineField& field : fields_) {
            putField(line, field, row, statement_);
        }
        // The stored amount as it is, or negated in its text; otherwise converted.
        if (amount_.sameShape) {
            // This copies the stored amount bytes. For a from-account line they are then negated
            // in place below.
            putField(line, amount_, row, statement_);
        }
        // The converting path is taken when the shapes differ, or when the copied text could not
        // be negated in place. In that case the copied bytes are overwritten.
        if (!amount_.sameShape ||
            (sign < 0 && !negateStoredNumber(line + amount_.to->offset, amount_.to->def.length))) {
            // Adding 0 keeps a negated 0 from being stored as -0.
            putNumber(line, *amount_.to, sign * row.floatAt(amount_.from) + 0.0, statement_);
        }
    }

    RecordStore& rows() { return rows_; }

private:
    const DbfTable& statement_;
    int recordLength_;
    LineField fields_[3];
    LineField amount_;
    RecordStore rows_;
};

} // namespace

int buildStatement(const DbfTable& journal, DbfTable& statement, int account) {
    StatementRecords records(journal, statement);
    const int from = journal.fieldIndex(field::kVanrekening);
    const int to = journal.fieldIndex(field::kNaarrekening);
    if (from < 0 || to < 0) {
        throw DataError(
            QStringLiteral("De rekeningvelden ontbreken in %1.").arg(journal.filePath()));
    }
    // A row with the account on both sides adds two lines, first minus and then plus the amount,
    // which cancel in the total.
    journal.forEachStoredRecord([&](const RecordView& row) {
        if (holdsAccount(row, from, account)) {
            records.add(row, -1.0);
        }
        if (holdsAccount(row, to, account)) {
            records.add(row, 1.0);
        }
    });
    // Counted before the replace; this count is the function's result.
    const int lines = int(records.rows().count());
    // Held exclusively while its rows are replaced, refused while another program reads it.
    statement.replaceRecords(records.rows());
    return lines;
}

StatementHeading buildAccountStatement(TDataModule1& data, const NumberFormat& format) {
    DbfTable& accounts = data.rekeningtabel;
    // The table must be open with a current row; recNo 0 means there is none.
    if (!accounts.active() || accounts.recNo() == 0) {
        throw DataError(QStringLiteral("Kies eerst een rekening in de lijst."));
    }
    // The name and formatted balance are taken before the build, from the account's current row.
    const StatementHeading heading{accounts.asString(field::kNaam),
                                   format.amount(accounts.asFloat(field::kSaldo))};
    // Fills hulpT in whatever directory it points at now; the line count is not used.
    buildStatement(data.journaaltabel, data.hulpT, accounts.asInteger(field::kNummer));
    return heading;
}

DetachedStatement::DetachedStatement(TDataModule1& data, int account, const NumberFormat& format)
    : data_(data) {
    // The account is looked up by key. If it is not found, nothing is created or changed.
    const std::optional<RecordView> row = data.rekeningtabel.keyView(account);
    if (!row) {
        throw DataError(
            QStringLiteral("Rekening %1 staat niet in de rekeningentabel.").arg(account));
    }
    heading_ = {row->asString(field::kNaam), format.amount(row->asFloat(field::kSaldo))};
    // The heading is filled first. An unusable temporary directory throws before hulpT is touched.
    if (!directory_.isValid()) {
        throw DataError(QStringLiteral("Er kan geen tijdelijke map worden gemaakt: %1.")
                            .arg(directory_.errorString()));
    }
    const schemas::TableSchema& schema = schemas::hulp();
    tablefiles::createTable(directory_.path(), schema.fileName, schema.fields);
    // hulpT is closed before its directory changes, so the following open uses the newly created
    // file.
    data.hulpT.close();
    data.hulpT.setDirectory(directory_.path());
    try {
        data.hulpT.open();
        buildStatement(data.journaaltabel, data.hulpT, account);
    } catch (...) {
        release();
        throw;
    }
}

DetachedStatement::~DetachedStatement() {
    release();
}

// Closes the table and points hulpT at the data directory again.
void DetachedStatement::release() noexcept {
    // Only DataError is caught here. Under noexcept, any other exception ends the program through
    // std::terminate.
    try {
        data_.hulpT.close();
        data_.hulpT.setDirectory(data_.dataDirectory());
    } catch (const DataError&) {
        // The table lies in a folder that goes away with it.
    }
}

// The statement's rows are read by position, in stored order. The Boekstuk number is printed
// rounded to a whole number, so 12.0 prints as "12".
std::vector<report::ListRow> statementLines(const DbfTable& statement) {
    const int jrNr = statement.fieldIndex(field::kJrNr);
    const int amount = statement.fieldIndex(field::kBedrag);
    std::vector<report::ListRow> lines;
    const int count = statement.recordCount();
    lines.reserve(size_t(count));
    for (int row = 1; row <= count; ++row) {
        const RecordView view = statement.rowView(row);
        lines.push_back(
            {{QString::number(qRound64(view.floatAt(jrNr))),
              report::printedDate(view.asDate(field::kDatum)), view.asString(field::kOmschrijving)},
             view.floatAt(amount)});
    }
    return lines;
}

TQuickReport11::TQuickReport11(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

std::vector<report::Page> TQuickReport11::pages(const StatementHeading& heading) const {
    return layOutStatement(statementLines(data_.hulpT), heading,
                           report::reportSettings(state_, QDate::currentDate()));
}

namespace {

// Labels are 9 pt bold, and the name and balance are the same size but not bold. The balance is
// right-aligned and shrunk to fit its 44-wide box.
report::Band accountHeading(const StatementHeading& heading) {
    report::TextStyle label;
    label.pointSize = 9.0;
    label.bold = true;
    report::TextStyle name = label;
    name.bold = false;
    report::TextStyle balance = name;
    balance.alignment = Qt::AlignRight | Qt::AlignVCenter;
    balance.fit = report::Fit::Shrink;
    report::Band band;
    band.text(QRectF(0, 0, 28, 6), QStringLiteral("Rekening naam :"), label);
    band.text(QRectF(29, 0, 95, 6), heading.name, name);
    band.text(QRectF(128, 0, 18, 6), QStringLiteral("Saldo :"), label);
    band.text(QRectF(146, 0, 44, 6), heading.balance, balance);
    band.height = 8.0;
    return band;
}

} // namespace

std::vector<report::Page> layOutStatement(std::vector<report::ListRow> rows,
                                          const StatementHeading& heading,
                                          const report::ReportSettings& settings) {
    report::AmountList list;
    list.titleWords = QStringLiteral("Overzicht mutaties rekeningen : ");
    list.footerWords = QStringLiteral("Overzicht mutaties rekeningen ");
    list.columns = {
        {QStringLiteral("Boekstuk"), 0, 18, Qt::AlignRight},
        {QStringLiteral("Datum . . . ."), 22, 24, Qt::AlignRight},
        {QStringLiteral("Omschrijving"), 52, 94},
        {QStringLiteral("Bedrag"), 150, 40, Qt::AlignRight},
    };
    // The account heading band is printed above the column headings.
    list.aboveHeadings = accountHeading(heading);
    list.summaryWords = QStringLiteral("Totaaltelling van de getoonde posten");
    list.rows = std::move(rows);
    return report::layOutAmountList(list, settings);
}

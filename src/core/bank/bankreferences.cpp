/*
 * Keeps a table of the bank entries an import has booked, one row per entry with its bank account,
 * key, booking date, amount and journal number, and answers whether an entry still counts as
 * booked. The constructor loads every stored row into `booked_` once; `isBooked` finds an entry
 * there and then checks it against the journal, which it reads only on the first hit and keeps
 * from then on; `add` appends a row through the open table. Keys come from `keyOf`, which both the
 * lookup and `add` use, so the two always agree.
 */
#include "core/bank/bankreferences.h"

#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/data/tablefiles.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

const QString kAccountField = QStringLiteral("REKENING");
const QString kKeyField = QStringLiteral("SLEUTEL");
const QString kDateField = QStringLiteral("DATUM");
const QString kAmountField = QStringLiteral("BEDRAG");
const QString kJournalField = QStringLiteral("JRNR");
// Every key from keyOf fits in these 40 characters: a two-character prefix plus at most 38 more.
constexpr int kKeyLength = 40;

// BEDRAG holds euros with four decimals; add divides the cents by 100 and the constructor turns
// them back into cents with centsOf.
std::vector<dbf::FieldDef> fields() {
    using dbf::FieldType;
    return {{kAccountField, FieldType::Numeric, 3, 0},
            {kKeyField, FieldType::Character, kKeyLength, 0},
            {kDateField, FieldType::Date, 8, 0},
            {kAmountField, FieldType::Numeric, 20, 4},
            {kJournalField, FieldType::Numeric, 10, 0}};
}

// Made under a temporary name and then put in place, so an interruption never leaves a table
// without its header.
void createTable(const QString& directory) {
    const QString temporary = QStringLiteral("bankref-nieuw.dbf");
    tablefiles::createTable(directory, temporary, fields());
    tablefiles::renameTable(directory, temporary, QString::fromLatin1(BankReferences::kFileName));
}

// The bank account goes in front, so one key under Bank 1 and Bank 2 stays two entries, e.g.
// "101/R:ABC" and "102/R:ABC".
QString lookupKey(int bankAccount, const QString& key) {
    return QString::number(bankAccount) + QLatin1Char('/') + key;
}

// A bank reference is used as the key only when it is 1 to 38 printable ASCII characters without
// spaces; "AB 12" has a space and is passed over for the next choice.
bool isPlainReference(const QString& text) {
    if (text.isEmpty() || text.size() > kKeyLength - 2) {
        return false;
    }
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E) {
            return false;
        }
    }
    return true;
}

} // namespace

BankReferences::BankReferences(const QString& directory, bool writable)
    : table_(QString::fromLatin1(kFileName)) {
    table_.setDirectory(directory);
    // Read-only with no file, the table stays unopened and `booked_` empty, so isBooked answers
    // false for every entry and add throws.
    const bool exists = QFileInfo(tablefiles::findFile(directory, table_.fileName())).isFile();
    if (!exists && !writable) {
        return;
    }
    if (!exists) {
        createTable(directory);
    }
    table_.open();
    // The key is trimmed, since keyOf's keys never carry spaces; when two rows share a key, the
    // later row replaces the earlier one in the hash.
    table_.forEachStoredRecord([this](const RecordView& row) {
        booked_.insert(lookupKey(row.asInteger(kAccountField), row.asString(kKeyField).trimmed()),
                       {row.asInteger(kJournalField), row.asDate(kDateField),
                        bank::centsOf(row.asFloat(kAmountField))});
    });
}

BankReferences::~BankReferences() {
    // A destructor must not throw, so a failure to flush or close is swallowed here.
    try {
        table_.flushBuffers();
        table_.close();
    } catch (const DataError&) {
        // Nothing left to report to at this point; the log holds every booked row.
    }
}

QString BankReferences::keyOf(const bank::Entry& entry) {
    if (isPlainReference(entry.entryReference)) {
        return QStringLiteral("R:") + entry.entryReference;
    }
    if (isPlainReference(entry.endToEndId)) {
        return QStringLiteral("E:") + entry.endToEndId;
    }
    // Without a usable reference, seven fields joined by the 0x1F separator are hashed; the
    // separator stops shifted text from giving the same string, such as name "A B" with remittance
    // "C" against name "A" with remittance "B C". The signed amount carries the direction.
    const QString whole = QStringList{entry.bookingDate.toString(Qt::ISODate),
                                      QString::number(entry.signedCents()),
                                      entry.counterpartyIban,
                                      entry.counterpartyName,
                                      entry.remittance,
                                      entry.entryReference,
                                      entry.endToEndId}
                              .join(QChar(0x1F));
    const QByteArray digest =
        QCryptographicHash::hash(whole.toUtf8(), QCryptographicHash::Sha1).toHex();
    // SHA-1 gives 40 hex characters; the first 38 follow "H:" to fill the field exactly.
    return QStringLiteral("H:") + QString::fromLatin1(digest.left(kKeyLength - 2));
}

void BankReferences::readJournal(const DbfTable& journal) {
    // The hash now exists even when the journal has no rows, so the journal is read once only.
    journalRows_.emplace();
    journal.forEachStoredRecord([this](const RecordView& row) {
        const QDate date = row.asDate(field::kDatum);
        journalRows_->insert(row.asInteger(field::kJrNr),
                             {date, bank::centsOf(row.asFloat(field::kBedrag))});
        if (date.isValid() && (!firstJournalDate_.isValid() || date < firstJournalDate_)) {
            firstJournalDate_ = date;
        }
    });
}

bool BankReferences::isBooked(int bankAccount, const bank::Entry& entry, const DbfTable& journal) {
    const auto found = booked_.constFind(lookupKey(bankAccount, keyOf(entry)));
    if (found == booked_.constEnd()) {
        return false;
    }
    if (!journalRows_) {
        readJournal(journal);
    }
    const auto row = journalRows_->constFind(found->journalNumber);
    // Journal number, date and amount must all match; a number that now belongs to another booking
    // fails the check.
    if (row != journalRows_->constEnd() && row->date == found->date && row->cents == found->cents) {
        return true;
    }
    // An entry dated before the journal's first row counts as booked: booked 15-12 of one year,
    // first row 01-01 of the next, gives true. An empty journal leaves the date invalid, so the
    // answer is false.
    return firstJournalDate_.isValid() && found->date < firstJournalDate_;
}

void BankReferences::add(int bankAccount, const bank::Entry& entry, int journalNumber) {
    if (!table_.active()) {
        throw DataError(QStringLiteral("De tabel %1 is niet geopend.").arg(table_.fileName()));
    }
    // keyOf is called again here, so the stored key is the one isBooked will look up.
    const QString key = keyOf(entry);
    table_.append();
    table_.setInteger(kAccountField, bankAccount);
    table_.setString(kKeyField, key);
    table_.setDate(kDateField, entry.bookingDate);
    table_.setFloat(kAmountField, double(entry.cents) / 100.0);
    table_.setInteger(kJournalField, journalNumber);
    table_.post();
}

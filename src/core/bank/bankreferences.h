#pragma once

#include "core/bank/statement.h"
#include "core/data/dbftable.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

// The bank entries an import has booked, kept in "bankref.dbf" of the data directory beside the
// administration's own tables, so that a second import of an overlapping statement books nothing
// twice. Each row holds the bank account, the entry's key and the journal row it became.
class BankReferences {
public:
    static constexpr const char* kFileName = "bankref.dbf";

    // Opens the directory's table, creating it empty when it is missing. Read-only, a missing
    // table is taken as empty and nothing can be added.
    BankReferences(const QString& directory, bool writable);
    ~BankReferences();
    BankReferences(const BankReferences&) = delete;
    BankReferences& operator=(const BankReferences&) = delete;

    // What identifies the entry: the bank's entry reference, else its end-to-end id, else a
    // digest of its date, amount, direction, counterparty and description together.
    static QString keyOf(const bank::Entry& entry);

    // Whether the entry was booked into this journal: its row is there with its date and
    // amount, or the entry lies before the journal's first row (its year was closed since). A
    // journal emptied, or put back from a backup older than the booking, does not hold it; the
    // entry then counts as not booked and is offered again. Answers for the table and the
    // journal as they were when first asked.
    bool isBooked(int bankAccount, const bank::Entry& entry, const DbfTable& journal);

    // Adds the row for a booked entry; call within the booking's AtomicWrite over table().
    // Throws DataError when the table was opened read-only.
    void add(int bankAccount, const bank::Entry& entry, int journalNumber);

    DbfTable& table() { return table_; }

private:
    struct Booked {
        int journalNumber;
        QDate date;
        qint64 cents;
    };
    struct JournalRow {
        QDate date;
        qint64 cents;
    };
    void readJournal(const DbfTable& journal);

    DbfTable table_;
    QHash<QString, Booked> booked_; // by account and key
    std::optional<QHash<int, JournalRow>> journalRows_;
    QDate firstJournalDate_;
};

#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <cmath>
#include <vector>

// A bank statement as the bank exports it (ISO 20022 CAMT.053): the account, its balances and
// the booked entries. Amounts are in cents, so that balances add up exactly.
namespace bank {

// An amount as the books store it (euros, up to four decimals), in whole cents.
inline qint64 centsOf(double amount) {
    return std::llround(amount * 100.0);
}

struct Entry {
    qint64 cents = 0;   // always positive; `credit` says which way the money went
    bool credit = true; // money came in
    QDate bookingDate;
    QString counterpartyName;
    QString counterpartyIban; // capitals, no blanks; empty when the bank gave none
    QString remittance;       // the payment's description, lines joined with a blank
    QString endToEndId;       // empty when the bank gave none or "NOTPROVIDED"
    QString entryReference;   // the bank's own reference of the entry; may be empty

    // Positive for money in, negative for money out.
    qint64 signedCents() const { return credit ? cents : -cents; }
};

struct Statement {
    QString fileName; // the file it was read from, for messages
    QString id;       // the statement's identification
    QString iban;     // the account, capitals, no blanks
    QString currency; // "EUR"
    qint64 openingCents = 0;
    QDate openingDate;
    qint64 closingCents = 0;
    QDate closingDate;
    std::vector<Entry> entries; // booked entries, in the file's order
};

} // namespace bank

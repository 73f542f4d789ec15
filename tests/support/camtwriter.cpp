/*
 * Builds CAMT.053 statement XML in memory for tests of the statement import, plus helpers that
 * assemble the statements to write. document() wraps a QByteArray in a one-shot StatementWriter,
 * whose writeDocument emits the group header and then one Stmt per statement. writeStatement sets
 * currency_, which writeAmount reads for every Amt of that statement, so amounts are only written
 * from inside writeStatement. Version switches the namespace and two nestings, Sts and the party's
 * Pty. writeFile saves the document and throws on failure; entry and balancedStatement fill bank
 * structures, the latter deriving the closing balance.
 */
#include "support/camtwriter.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>
#include <numeric>
#include <stdexcept>

namespace camttest {

namespace {

// Turns cents into text with two digits after the point: 123456 gives "1234.56" and 5 gives
// "0.05". Callers pass a magnitude; the sign travels separately in CdtDbtInd.
QString amountText(qint64 cents) {
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Gives the date in YYYY-MM-DD form, as the Dt, BookgDt and ValDt elements carry it.
QString dateText(QDate date) {
    return date.toString(Qt::ISODate);
}

// Only V02 gets the .02 namespace; any other version gets .08.
QString namespaceOf(Version version) {
    return version == Version::V02
               ? QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02")
               : QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.08");
}

// Writes straight into the caller's QByteArray through xml_. One instance serves one document and
// is then discarded.
class StatementWriter {
public:
    StatementWriter(QByteArray& out, Version version)
        : xml_(&out)
        , version_(version) {
        // Puts each nested element on an indented line of its own, which makes the bytes readable
        // when a test prints them.
        xml_.setAutoFormatting(true);
    }

    // The fixed MsgId and creation time keep the output the same from run to run. Statements are
    // numbered from 1 in the given order, and the number is only used when a statement has no id.
    // writeEndDocument also closes the Document and BkToCstmrStmt elements that are still open.
    void writeDocument(const std::vector<bank::Statement>& statements) {
        xml_.writeStartDocument();
        xml_.writeDefaultNamespace(namespaceOf(version_));
        xml_.writeStartElement(QStringLiteral("Document"));
        xml_.writeStartElement(QStringLiteral("BkToCstmrStmt"));
        xml_.writeStartElement(QStringLiteral("GrpHdr"));
        xml_.writeTextElement(QStringLiteral("MsgId"), QStringLiteral("KIWO-TEST-1"));
        xml_.writeTextElement(QStringLiteral("CreDtTm"), QStringLiteral("2026-01-31T18:00:00"));
        xml_.writeEndElement();
        int number = 0;
        for (const bank::Statement& statement : statements) {
            writeStatement(statement, ++number);
        }
        xml_.writeEndDocument();
    }

private:
    // Holds the currency of the statement being written. writeStatement sets it and writeAmount
    // reads it, so outside a statement it holds the previous statement's value.
    QString currency_;
    QXmlStreamWriter xml_;
    Version version_;

    // An empty currency becomes EUR, and an empty id becomes AFSCHRIFT-n, so the second statement
    // without an id gets AFSCHRIFT-2. The creation time is the closing date at a fixed hour. The
    // opening balance comes before the closing one, followed by the entries in their given order.
    void writeStatement(const bank::Statement& statement, int number) {
        currency_ = statement.currency.isEmpty() ? QStringLiteral("EUR") : statement.currency;
        xml_.writeStartElement(QStringLiteral("Stmt"));
        xml_.writeTextElement(QStringLiteral("Id"), statement.id.isEmpty()
                                                        ? QStringLiteral("AFSCHRIFT-%1").arg(number)
                                                        : statement.id);
        xml_.writeTextElement(QStringLiteral("CreDtTm"),
                              dateText(statement.closingDate) + QStringLiteral("T18:00:00"));
        xml_.writeStartElement(QStringLiteral("Acct"));
        writeIban(statement.iban);
        xml_.writeTextElement(QStringLiteral("Ccy"), currency_);
        xml_.writeEndElement();
        writeBalance(QStringLiteral("OPBD"), statement.openingCents, statement.openingDate);
        writeBalance(QStringLiteral("CLBD"), statement.closingCents, statement.closingDate);
        for (const bank::Entry& entry : statement.entries) {
            writeEntry(entry);
        }
        xml_.writeEndElement();
    }

    // Shared by the statement's own account and a counterparty account, which both take an Id
    // element wrapping an IBAN.
    void writeIban(const QString& iban) {
        xml_.writeStartElement(QStringLiteral("Id"));
        xml_.writeTextElement(QStringLiteral("IBAN"), iban);
        xml_.writeEndElement();
    }

    // The Ccy attribute comes from currency_, so this is only meaningful inside writeStatement.
    void writeAmount(qint64 cents) {
        xml_.writeStartElement(QStringLiteral("Amt"));
        xml_.writeAttribute(QStringLiteral("Ccy"), currency_);
        xml_.writeCharacters(amountText(cents));
        xml_.writeEndElement();
    }

    void writeDirection(bool credit) {
        xml_.writeTextElement(QStringLiteral("CdtDbtInd"),
                              credit ? QStringLiteral("CRDT") : QStringLiteral("DBIT"));
    }

    void writeDate(const QString& element, QDate date) {
        xml_.writeStartElement(element);
        xml_.writeTextElement(QStringLiteral("Dt"), dateText(date));
        xml_.writeEndElement();
    }

    // The amount carries no sign: -1500 cents is written as 15.00 with DBIT, and zero counts as a
    // credit (CRDT). The code, OPBD or CLBD, sits in the Tp/CdOrPrtry/Cd nesting.
    void writeBalance(const QString& code, qint64 cents, QDate date) {
        xml_.writeStartElement(QStringLiteral("Bal"));
        xml_.writeStartElement(QStringLiteral("Tp"));
        xml_.writeStartElement(QStringLiteral("CdOrPrtry"));
        xml_.writeTextElement(QStringLiteral("Cd"), code);
        xml_.writeEndElement();
        xml_.writeEndElement();
        writeAmount(cents < 0 ? -cents : cents);
        writeDirection(cents >= 0);
        writeDate(QStringLiteral("Dt"), date);
        xml_.writeEndElement();
    }

    // V02 gives the status code as the text of Sts, while V08 nests it as Sts/Cd. Every entry is
    // written as booked.
    void writeStatus() {
        if (version_ == Version::V02) {
            xml_.writeTextElement(QStringLiteral("Sts"), QStringLiteral("BOOK"));
            return;
        }
        xml_.writeStartElement(QStringLiteral("Sts"));
        xml_.writeTextElement(QStringLiteral("Cd"), QStringLiteral("BOOK"));
        xml_.writeEndElement();
    }

    // The bank transaction code the schema requires: a SEPA credit transfer.
    void writeTransactionCode(bool credit) {
        // Domain PMNT, then family RCDT for money received or ICDT for money sent, then sub-family
        // ESCT. The three end calls close Fmly, Domn and BkTxCd in turn.
        xml_.writeStartElement(QStringLiteral("BkTxCd"));
        xml_.writeStartElement(QStringLiteral("Domn"));
        xml_.writeTextElement(QStringLiteral("Cd"), QStringLiteral("PMNT"));
        xml_.writeStartElement(QStringLiteral("Fmly"));
        xml_.writeTextElement(QStringLiteral("Cd"),
                              credit ? QStringLiteral("RCDT") : QStringLiteral("ICDT"));
        xml_.writeTextElement(QStringLiteral("SubFmlyCd"), QStringLiteral("ESCT"));
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    // The amount is written as given, with the direction taken from credit. Booking date and value
    // date are both the booking date. AcctSvcrRef is left out when the reference is empty, and an
    // empty end-to-end id becomes NOTPROVIDED.
    void writeEntry(const bank::Entry& entry) {
        xml_.writeStartElement(QStringLiteral("Ntry"));
        writeAmount(entry.cents);
        writeDirection(entry.credit);
        writeStatus();
        writeDate(QStringLiteral("BookgDt"), entry.bookingDate);
        writeDate(QStringLiteral("ValDt"), entry.bookingDate);
        if (!entry.entryReference.isEmpty()) {
            xml_.writeTextElement(QStringLiteral("AcctSvcrRef"), entry.entryReference);
        }
        writeTransactionCode(entry.credit);
        xml_.writeStartElement(QStringLiteral("NtryDtls"));
        xml_.writeStartElement(QStringLiteral("TxDtls"));
        xml_.writeStartElement(QStringLiteral("Refs"));
        xml_.writeTextElement(QStringLiteral("EndToEndId"), entry.endToEndId.isEmpty()
                                                                ? QStringLiteral("NOTPROVIDED")
                                                                : entry.endToEndId);
        // Closes Refs before the parties and remittance, which follow it inside TxDtls.
        xml_.writeEndElement();
        writeParties(entry);
        writeRemittance(entry.remittance);
        // These three calls close TxDtls, NtryDtls and Ntry, in that order.
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    // The counterparty: the debtor who paid us, or the creditor we paid.
    void writeParties(const bank::Entry& entry) {
        // With neither a name nor an IBAN, no RltdPties is written at all. With only one of them,
        // just that part appears.
        if (entry.counterpartyName.isEmpty() && entry.counterpartyIban.isEmpty()) {
            return;
        }
        // The element names derive from this value: Dbtr and DbtrAcct for a credit, Cdtr and
        // CdtrAcct for a debit.
        const QString party = entry.credit ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
        xml_.writeStartElement(QStringLiteral("RltdPties"));
        if (!entry.counterpartyName.isEmpty()) {
            xml_.writeStartElement(party);
            // V08 wraps the name in Pty inside the party element; V02 puts Nm directly under the
            // party.
            if (version_ == Version::V08) {
                xml_.writeStartElement(QStringLiteral("Pty"));
            }
            xml_.writeTextElement(QStringLiteral("Nm"), entry.counterpartyName);
            if (version_ == Version::V08) {
                xml_.writeEndElement();
            }
            xml_.writeEndElement();
        }
        if (!entry.counterpartyIban.isEmpty()) {
            xml_.writeStartElement(party + QStringLiteral("Acct"));
            writeIban(entry.counterpartyIban);
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }

    // Empty text writes no RmtInf. Each line becomes one Ustrd, so "a\nb" gives two, and a
    // trailing newline gives an empty last Ustrd.
    void writeRemittance(const QString& remittance) {
        if (remittance.isEmpty()) {
            return;
        }
        xml_.writeStartElement(QStringLiteral("RmtInf"));
        for (const QString& line : remittance.split(QLatin1Char('\n'))) {
            xml_.writeTextElement(QStringLiteral("Ustrd"), line);
        }
        xml_.writeEndElement();
    }
};

} // namespace

// The writer is a temporary that finishes the whole document within this expression, before out is
// returned.
QByteArray document(const std::vector<bank::Statement>& statements, Version version) {
    QByteArray out;
    StatementWriter(out, version).writeDocument(statements);
    return out;
}

// Truncate replaces an earlier file of the same name. A failed open, a negative write count or a
// failed flush throws runtime_error naming the path, so a test does not go on silently without its
// file.
QString writeFile(const QString& directory, const QString& name,
                  const std::vector<bank::Statement>& statements, Version version) {
    const QString path = QDir(directory).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(document(statements, version)) < 0 || !file.flush()) {
        throw std::runtime_error("cannot write the test statement " + path.toStdString());
    }
    return path;
}

// Fills only the listed fields. endToEndId is not set here, so unless bank::Entry gives it content
// the document writes NOTPROVIDED.
bank::Entry entry(qint64 cents, bool credit, QDate date, const QString& name, const QString& iban,
                  const QString& remittance, const QString& reference) {
    bank::Entry result;
    result.cents = cents;
    result.credit = credit;
    result.bookingDate = date;
    result.counterpartyName = name;
    result.counterpartyIban = iban;
    result.remittance = remittance;
    result.entryReference = reference;
    return result;
}

// The closing balance folds signedCents over the entries, starting from openingCents. For example,
// an opening of 10000 with entries whose signedCents are 2500 and -1000 closes at 11500.
bank::Statement balancedStatement(const QString& iban, qint64 openingCents,
                                  std::vector<bank::Entry> entries, QDate date) {
    bank::Statement statement;
    statement.iban = iban;
    statement.currency = QStringLiteral("EUR");
    statement.openingCents = openingCents;
    statement.openingDate = date;
    statement.closingDate = date;
    // The sum is taken before entries is moved into the statement; swapping these two steps would
    // sum a moved-from vector.
    statement.closingCents = std::accumulate(
        entries.begin(), entries.end(), openingCents,
        [](qint64 sum, const bank::Entry& entry) { return sum + entry.signedCents(); });
    statement.entries = std::move(entries);
    return statement;
}

} // namespace camttest

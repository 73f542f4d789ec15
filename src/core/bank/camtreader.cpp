/*
 * Reads CAMT.053 bank-to-customer statements from XML into Statement values, in one pass with
 * QXmlStreamReader. readStatements and parseStatements check the file's size and emptiness, then
 * CamtReader walks Document, BkToCstmrStmt and Stmt, gathering each statement's IBAN, balances and
 * booked entries. `children` drives the walk, and `readText` reads or skips a whole element. Every
 * problem throws DataError in Dutch, naming the file and, through `where_`, the statement and
 * entry. A statement is accepted only when its opening balance plus its entries equals its closing
 * balance.
 */
#include "core/bank/camtreader.h"

#include "core/data/dataerror.h"
#include "core/settings/numberformat.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>

namespace bank {

namespace {

// A statement of a year of a busy account is a few megabytes; anything far larger is not one.
constexpr qint64 kMaxFileBytes = 50LL * 1024 * 1024;
// CAMT.053 nests about a dozen levels deep; deeper nesting is refused before it costs memory.
constexpr int kMaxDepth = 100;

// Status and direction codes are compared with these exactly, after trimming.
const QString kBooked = QStringLiteral("BOOK");
const QString kCredit = QStringLiteral("CRDT");
const QString kDebit = QStringLiteral("DBIT");

// Used only for the amounts in the message about balances that do not add up.
QString euros(qint64 cents) {
    return NumberFormat::withDecimalComma(true).currency(static_cast<double>(cents) / 100.0);
}

// The versions .001.02 up to .001.13 of the bank-to-customer statement.
bool isStatementNamespace(const QString& uri) {
    // The version must be exactly two digits: ".001.08" gives 8 and is accepted, ".001.14" is
    // refused, ".001.8" does not match.
    static const QRegularExpression pattern(
        QStringLiteral("^urn:iso:std:iso:20022:tech:xsd:camt\\.053\\.001\\.([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(uri);
    if (!match.hasMatch()) {
        return false;
    }
    const int version = match.captured(1).toInt();
    return version >= 2 && version <= 13;
}

// An ISO 20022 amount in cents, exactly: digits with at most two decimals that count ("12.5",
// "12.50", "1000"; trailing zeros beyond the cents change nothing).
std::optional<qint64> parseCents(const QString& text) {
    // There is no sign; the direction comes from CdtDbtInd. "12.5" captures "5", padded to "50",
    // giving 1250; "12.500" gives 1250 as well; "12.505" and "1,50" do not match. At 15 digits,
    // times 100, the result still fits in qint64.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,15})(?:\\.([0-9]{1,2})0*)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString decimals = match.captured(2).leftJustified(2, QLatin1Char('0'));
    return match.captured(1).toLongLong() * 100 + decimals.toLongLong();
}

// The date of an ISO date (Dt) or date and time (DtTm), as the bank wrote it.
std::optional<QDate> parseDate(const QString& text) {
    const QString trimmed = text.trimmed();
    // After "yyyy-MM-dd" only a time or zone may follow: "2026-03-31T23:30:00+02:00" gives
    // 31-03-2026, with no zone conversion, while "2026-03-311" is refused.
    if (trimmed.size() > 10 && !QStringLiteral("T+-Z").contains(trimmed.at(10))) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString normalisedIban(const QString& text) {
    QString iban = text;
    // All whitespace goes and letters become upper case, so a spaced, lower-case IBAN compares
    // equal to the plain one.
    iban.removeIf([](QChar character) { return character.isSpace(); });
    return iban.toUpper();
}

// An amount with its currency and direction, as a balance or an entry gives it.
struct RawAmount {
    // Optional, so that a missing Amt element can be told apart from an empty one.
    std::optional<QString> amount;
    QString currency;
    std::optional<QString> direction;
};

struct RawBalance {
    QString code;
    RawAmount amount;
    std::optional<QString> date;
};

struct Party {
    QString name;
    QString iban;
};

// The first transaction's details of an entry.
struct Details {
    // Set at the first TxDtls, so only that transaction fills the details.
    bool seen = false;
    QString endToEndId;
    Party debtor;
    Party creditor;
    QStringList unstructured;
    QString creditorReference;
};

// One reader per document; `read` must be called only once, since it consumes the stream.
class CamtReader {
public:
    CamtReader(const QByteArray& xml, const QString& fileName)
        : xml_(xml)
        , fileName_(fileName) {}

    std::vector<Statement> read() {
        readRoot();
        std::vector<Statement> statements;
        // Only BkToCstmrStmt children are read; each Stmt gets a 1-based number for messages until
        // its Id is known.
        children([&](QStringView name) {
            if (name != u"BkToCstmrStmt") {
                return false;
            }
            children([&](QStringView child) {
                if (child != u"Stmt") {
                    return false;
                }
                statements.push_back(readStatement(static_cast<int>(statements.size()) + 1));
                return true;
            });
            return true;
        });
        // Reading to the end makes a broken tail after the statements raise an error too.
        while (!xml_.atEnd()) {
            xml_.readNext();
        }
        throwIfBroken();
        if (statements.empty()) {
            throw DataError(QStringLiteral("%1 bevat geen enkel afschrift.").arg(fileName_));
        }
        return statements;
    }

private:
    QXmlStreamReader xml_;
    QString fileName_;
    // Changes as statements and entries are read; fail puts it in every message.
    QString where_; // the statement or entry being read, for messages

    // Declared noreturn, so callers may use a checked value right after the check.
    [[noreturn]] void fail(const QString& why) const {
        throw DataError(QStringLiteral("%1, %2: %3").arg(fileName_, where_, why));
    }

    void throwIfBroken() const {
        if (!xml_.hasError()) {
            return;
        }
        // A document cut off early gets its own message, saying the file was truncated.
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            throw DataError(QStringLiteral("%1 houdt op midden in het afschrift (regel %2): het "
                                           "bestand is afgebroken.")
                                .arg(fileName_)
                                .arg(xml_.lineNumber()));
        }
        throw DataError(QStringLiteral("%1 is geen geldig XML-bestand (regel %2: %3).")
                            .arg(fileName_)
                            .arg(xml_.lineNumber())
                            .arg(xml_.errorString()));
    }

    // The document element: a CAMT.053 Document, with no DTD before it.
    void readRoot() {
        // Skips to the first element; a DOCTYPE declaration before it refuses the whole file.
        while (!xml_.atEnd() && xml_.readNext() != QXmlStreamReader::StartElement) {
            if (xml_.tokenType() == QXmlStreamReader::DTD) {
                throw DataError(QStringLiteral("%1 bevat een DOCTYPE-declaratie; een "
                                               "bankafschrift heeft die niet, het bestand wordt "
                                               "niet gelezen.")
                                    .arg(fileName_));
            }
        }
        throwIfBroken();
        // Both the element name and a supported camt.053 namespace are required; kindOf adds a
        // hint when the namespace names another message.
        if (xml_.name() != u"Document" || !isStatementNamespace(xml_.namespaceUri().toString())) {
            throw DataError(
                QStringLiteral("%1 is geen CAMT.053-bankafschrift.%2").arg(fileName_, kindOf()));
        }
    }

    // What the document is instead, when it names an ISO 20022 message.
    QString kindOf() const {
        // For example a namespace ending in "pain.001.001.09" adds " Het is een
        // pain.001.001.09-bestand." to the refusal.
        static const QRegularExpression iso(
            QStringLiteral("^urn:iso:std:iso:20022:tech:xsd:([a-z]{4}\\.[0-9]{3}\\.[0-9]{3}\\."
                           "[0-9]{2})$"));
        const QRegularExpressionMatch match = iso.match(xml_.namespaceUri().toString());
        return match.hasMatch() ? QStringLiteral(" Het is een %1-bestand.").arg(match.captured(1))
                                : QString();
    }

    // Visits each child element of the current one; `visit` reads the child it takes and
    // returns true, or returns false to have it skipped.
    template <typename Visit> void children(Visit visit) {
        // readNextStartElement returns false at the parent's end tag. A child the visitor declines
        // is read through with readText, so the reader always moves on to the next sibling; a
        // visitor that returns true must have read its child to the end.
        while (xml_.readNextStartElement()) {
            if (!visit(xml_.name())) {
                readText();
            }
        }
        throwIfBroken();
    }

    // The text of the current element and everything within it; leaves the reader at its end.
    QString readText() {
        QString text;
        // Depth counts nested elements; an end tag at depth 0 is the current element's own. Nested
        // texts are joined, so `<Sts><Cd>BOOK</Cd></Sts>` gives "BOOK" with surrounding whitespace
        // that callers trim.
        int depth = 0;
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                // The limit counts nesting below the current element only.
                if (++depth > kMaxDepth) {
                    throw DataError(QStringLiteral("%1 is dieper genest dan een bankafschrift "
                                                   "ooit is (regel %2); het wordt niet gelezen.")
                                        .arg(fileName_)
                                        .arg(xml_.lineNumber()));
                }
                break;
            case QXmlStreamReader::EndElement:
                if (depth-- == 0) {
                    return text;
                }
                break;
            case QXmlStreamReader::Characters:
                text += xml_.text();
                break;
            default:
                break;
            }
        }
        throwIfBroken();
        return text;
    }

    // The text at a path of child elements below the current one (the first match), if any.
    std::optional<QString> textAt(std::initializer_list<QStringView> path) {
        return textAt(std::span<const QStringView>(path.begin(), path.size()));
    }

    // Recursive: descends into the first child named by the path's head and skips every other
    // child and any later match; with the path used up, the element's trimmed text is the result.
    // No match gives nullopt.
    std::optional<QString> textAt(std::span<const QStringView> path) {
        if (path.empty()) {
            return readText().trimmed();
        }
        std::optional<QString> found;
        children([&](QStringView name) {
            if (found || name != path.front()) {
                return false;
            }
            found = textAt(path.subspan(1));
            return true;
        });
        return found;
    }

    RawAmount readAmount(RawAmount amount) {
        // The Ccy attribute must be read before readText, which moves the reader past the start
        // tag.
        amount.currency = xml_.attributes().value(QLatin1StringView("Ccy")).toString().trimmed();
        amount.amount = readText();
        return amount;
    }

    Statement readStatement(int number) {
        Statement statement;
        statement.fileName = fileName_;
        // EUR by default; checkEuro refuses any other currency the account or an amount names.
        statement.currency = QStringLiteral("EUR");
        where_ = QStringLiteral("afschrift %1").arg(number);
        std::optional<QString> iban;
        std::map<QString, RawBalance> balances;
        int entryNumber = 0;
        children([&](QStringView name) {
            if (name == u"Id") {
                statement.id = readText().trimmed();
                where_ = QStringLiteral("afschrift %1").arg(statement.id);
            } else if (name == u"Acct") {
                readAccount(iban);
            } else if (name == u"Bal") {
                RawBalance balance = readBalance();
                // The first balance of each code counts; a later one with the same code is
                // ignored.
                balances.try_emplace(balance.code, balance); // the first of each kind counts
            } else if (name == u"Ntry") {
                // The statement's part of the location is restored after the entry, so later
                // messages name only the statement.
                const QString statementWhere = where_;
                where_ += QStringLiteral(", boeking %1").arg(++entryNumber);
                readEntry(statement.entries);
                where_ = statementWhere;
            } else {
                return false;
            }
            return true;
        });
        // Points into `balances`, which outlives every use of the pointer.
        const auto balance = [&](const QString& code) -> const RawBalance* {
            const auto found = balances.find(code);
            return found == balances.end() ? nullptr : &found->second;
        };
        // The opening balance, else the previous statement's closing balance.
        const RawBalance* opening = balance(QStringLiteral("OPBD"));
        finishStatement(statement, iban, opening ? opening : balance(QStringLiteral("PRCD")),
                        balance(QStringLiteral("CLBD")));
        return statement;
    }

    void readAccount(std::optional<QString>& iban) {
        children([&](QStringView name) {
            if (name == u"Id") {
                // Only an IBAN identification counts; an account with another kind of Id leaves
                // `iban` empty, and finishStatement then refuses the statement.
                iban = textAt({u"IBAN"});
            } else if (name == u"Ccy") {
                checkEuro(readText().trimmed(), QStringLiteral("de rekening"));
            } else {
                return false;
            }
            return true;
        });
    }

    RawBalance readBalance() {
        RawBalance balance;
        children([&](QStringView name) {
            if (name == u"Tp") {
                // A balance without a type code gets an empty code, which no lookup asks for.
                balance.code = textAt({u"CdOrPrtry", u"Cd"}).value_or(QString());
            } else if (name == u"Amt") {
                balance.amount = readAmount(balance.amount);
            } else if (name == u"CdtDbtInd") {
                balance.amount.direction = readText().trimmed();
            } else if (name == u"Dt") {
                balance.date = readText();
            } else {
                return false;
            }
            return true;
        });
        return balance;
    }

    void checkEuro(const QString& currency, const QString& what) const {
        // A missing currency is taken as euros.
        if (!currency.isEmpty() && currency != u"EUR") {
            fail(QStringLiteral("%1 is in %2; alleen bedragen in euro (EUR) worden ingelezen.")
                     .arg(what, currency));
        }
    }

    // The cents of an amount, negative for a debit; `what` names it in messages.
    qint64 signedCents(const RawAmount& raw, const QString& what) const {
        // Checked in this order: present, a valid amount, euros, a known direction. Amount "25.00"
        // with DBIT gives -2500.
        if (!raw.amount) {
            fail(QStringLiteral("het bedrag van %1 ontbreekt.").arg(what));
        }
        const std::optional<qint64> cents = parseCents(*raw.amount);
        if (!cents) {
            fail(QStringLiteral("het bedrag \"%1\" van %2 is geen geldig bedrag (cijfers met "
                                "hoogstens twee decimalen na een punt).")
                     .arg(raw.amount->trimmed(), what));
        }
        checkEuro(raw.currency, what);
        if (!raw.direction) {
            fail(QStringLiteral("bij %1 ontbreekt of het bij- of afgeschreven is (CdtDbtInd).")
                     .arg(what));
        }
        if (*raw.direction != kCredit && *raw.direction != kDebit) {
            fail(QStringLiteral("bij %1 staat \"%2\" waar CRDT of DBIT hoort.")
                     .arg(what, *raw.direction));
        }
        return *raw.direction == kCredit ? *cents : -*cents;
    }

    QDate date(const std::optional<QString>& text, const QString& what) const {
        if (!text) {
            fail(QStringLiteral("%1 ontbreekt.").arg(what));
        }
        const std::optional<QDate> parsed = parseDate(*text);
        if (!parsed) {
            fail(QStringLiteral("%1 \"%2\" is geen geldige datum.").arg(what, text->trimmed()));
        }
        return *parsed;
    }

    void finishStatement(Statement& statement, const std::optional<QString>& iban,
                         const RawBalance* opening, const RawBalance* closing) {
        // The IBAN is normalised before the empty check, so one of only spaces also counts as
        // missing.
        statement.iban = normalisedIban(iban.value_or(QString()));
        if (statement.iban.isEmpty()) {
            fail(QStringLiteral("het rekeningnummer (IBAN) van het afschrift ontbreekt."));
        }
        if (!opening) {
            fail(QStringLiteral("het beginsaldo (OPBD) ontbreekt."));
        }
        if (!closing) {
            fail(QStringLiteral("het eindsaldo (CLBD) ontbreekt."));
        }
        statement.openingCents = signedCents(opening->amount, QStringLiteral("het beginsaldo"));
        statement.closingCents = signedCents(closing->amount, QStringLiteral("het eindsaldo"));
        // Balance dates are optional; without one the statement's date stays at its default.
        if (opening->date) {
            statement.openingDate =
                date(opening->date, QStringLiteral("de datum van het beginsaldo"));
        }
        if (closing->date) {
            statement.closingDate =
                date(closing->date, QStringLiteral("de datum van het eindsaldo"));
        }
        checkBalances(statement);
    }

    void checkBalances(const Statement& statement) const {
        // With opening 100000 and entries +2500 and -1000, the sum 101500 must equal the closing
        // balance; an overflowing sum is refused rather than wrapped.
        qint64 sum = statement.openingCents;
        for (const Entry& entry : statement.entries) {
            if (__builtin_add_overflow(sum, entry.signedCents(), &sum)) {
                fail(QStringLiteral("de bedragen zijn samen te groot om op te tellen."));
            }
        }
        if (sum != statement.closingCents) {
            fail(
                QStringLiteral("de saldi van het afschrift kloppen niet: beginsaldo %1 plus de "
                               "boekingen geeft %2, het eindsaldo is %3.")
                    .arg(euros(statement.openingCents), euros(sum), euros(statement.closingCents)));
        }
    }

    // One entry; a booked one (status BOOK, or no status) is added, a pending one skipped.
    void readEntry(std::vector<Entry>& entries) {
        // The whole entry is read before its status is checked, so a pending entry is skipped with
        // the reader already past it; it still counted in the entry numbers of messages.
        Entry entry;
        RawAmount amount;
        std::optional<QString> status, bookingDate;
        Details details;
        children([&](QStringView name) {
            if (name == u"Amt") {
                amount = readAmount(amount);
            } else if (name == u"CdtDbtInd") {
                amount.direction = readText().trimmed();
            } else if (name == u"Sts") {
                status = readText().trimmed(); // BOOK, or <Cd>BOOK</Cd> from .001.08 on
            } else if (name == u"BookgDt") {
                bookingDate = readText();
            } else if (name == u"AcctSvcrRef") {
                entry.entryReference = readText().trimmed();
            } else if (name == u"NtryDtls") {
                readEntryDetails(details);
            } else {
                return false;
            }
            return true;
        });
        // An entry without a status counts as booked.
        if (status && *status != kBooked) {
            return;
        }
        // signedCents refuses a missing direction, so the dereference below is only reached with
        // one.
        const qint64 cents = signedCents(amount, QStringLiteral("de boeking"));
        entry.credit = *amount.direction == kCredit;
        // `cents` holds the size of the amount: a credit of 1250 stays 1250, a debit signed -1250
        // becomes 1250.
        entry.cents = entry.credit ? cents : -cents;
        entry.bookingDate = date(bookingDate, QStringLiteral("de boekdatum"));
        // Money in comes from the debtor, money out goes to the creditor.
        const Party& counterparty = entry.credit ? details.debtor : details.creditor;
        entry.counterpartyName = counterparty.name;
        entry.counterpartyIban = normalisedIban(counterparty.iban);
        // The unstructured lines, joined with spaces, come first; the structured creditor
        // reference is used only when there are none.
        entry.remittance = details.unstructured.isEmpty() ? details.creditorReference
                                                          : details.unstructured.join(u' ');
        // "NOTPROVIDED" is emptied so BankReferences::keyOf does not take that placeholder as an
        // entry's key.
        entry.endToEndId = details.endToEndId == u"NOTPROVIDED" ? QString() : details.endToEndId;
        entries.push_back(entry);
    }

    // The first transaction of the entry speaks for it (a batch is one line).
    void readEntryDetails(Details& details) {
        children([&](QStringView name) {
            if (name != u"TxDtls" || details.seen) {
                return false;
            }
            details.seen = true;
            readTransaction(details);
            return true;
        });
    }

    void readTransaction(Details& details) {
        children([&](QStringView name) {
            if (name == u"Refs") {
                details.endToEndId = textAt({u"EndToEndId"}).value_or(QString());
            } else if (name == u"RltdPties") {
                readParties(details);
            } else if (name == u"RmtInf") {
                readRemittance(details);
            } else {
                return false;
            }
            return true;
        });
    }

    void readParties(Details& details) {
        children([&](QStringView name) {
            if (name == u"Dbtr" || name == u"Cdtr") {
                // Dbtr and Cdtr share the name reading; the account elements below fill the IBAN
                // of the same party.
                Party& party = name == u"Dbtr" ? details.debtor : details.creditor;
                party.name = readPartyName();
            } else if (name == u"DbtrAcct" || name == u"CdtrAcct") {
                Party& party = name == u"DbtrAcct" ? details.debtor : details.creditor;
                party.iban = textAt({u"Id", u"IBAN"}).value_or(QString());
            } else {
                return false;
            }
            return true;
        });
    }

    // Nm up to .001.07, Pty/Nm from .001.08 on.
    QString readPartyName() {
        QString name;
        children([&](QStringView child) {
            if (child == u"Nm") {
                name = readText().trimmed();
            } else if (child == u"Pty") {
                name = textAt({u"Nm"}).value_or(QString());
            } else {
                return false;
            }
            return true;
        });
        return name;
    }

    void readRemittance(Details& details) {
        children([&](QStringView name) {
            if (name == u"Ustrd") {
                const QString line = readText().trimmed();
                if (!line.isEmpty()) {
                    details.unstructured << line;
                }
            } else if (name == u"Strd" && details.creditorReference.isEmpty()) {
                details.creditorReference = textAt({u"CdtrRefInf", u"Ref"}).value_or(QString());
            } else {
                return false;
            }
            return true;
        });
    }
};

} // namespace

std::vector<Statement> parseStatements(const QByteArray& xml, const QString& fileName) {
    // Refused before any parsing, as is a file of only whitespace below.
    if (xml.size() > kMaxFileBytes) {
        throw DataError(QStringLiteral("%1 is groter dan 50 MB; zo'n groot bankafschrift wordt "
                                       "niet gelezen.")
                            .arg(fileName));
    }
    if (xml.trimmed().isEmpty()) {
        throw DataError(QStringLiteral("%1 is leeg.").arg(fileName));
    }
    return CamtReader(xml, fileName).read();
}

std::vector<Statement> readStatements(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DataError(
            QStringLiteral("%1 kan niet worden gelezen: %2").arg(fileName, file.errorString()));
    }
    // One byte past the limit is enough to refuse a file that is too large.
    const QByteArray xml = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        throw DataError(
            QStringLiteral("%1 kan niet worden gelezen: %2").arg(fileName, file.errorString()));
    }
    return parseStatements(xml, fileName);
}

} // namespace bank

/*
 * Checks bank::parseStatements and bank::readStatements against CAMT.053 documents. Statements
 * written by the camttest helper in versions .02 and .08 must read back field by field. Pending
 * entries are left out of both the entries and the balance check, and amounts come out exact in
 * cents. Each kind of unsound input is refused with a message that starts with the file's name and
 * says why. A hand-written bank export shows which parts the reader takes and which it passes
 * over.
 */
#include "core/bank/camtreader.h"
#include "core/data/dataerror.h"
#include "support/camtwriter.h"
#include "support/tempdir.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using camttest::Version;

const QString kFile = QStringLiteral("afschrift.xml");
const QString kClubIban = QStringLiteral("NL02RABO0123456789");
const QDate kDay(2026, 3, 2);

// Every entry is booked on kDay unless the caller changes its date afterwards.
bank::Entry entry(qint64 cents, bool credit, const QString& name, const QString& iban,
                  const QString& remittance) {
    return camttest::entry(cents, credit, kDay, name, iban, remittance);
}

// A member paying two months' contribution, and a supplier paid.
std::vector<bank::Entry> someEntries() {
    // Accents in the name and a line break in the remittance check the encoding and the joining of
    // remittance lines.
    bank::Entry contribution = entry(1250, true, QStringLiteral("Renée Müller-Çelik"),
                                     QStringLiteral("NL91ABNA0417164300"),
                                     QStringLiteral("contributie\nmaart en april 2026"));
    contribution.endToEndId = QStringLiteral("E2E-0001");
    contribution.entryReference = QStringLiteral("RABO-20260302-0001");
    // The &, < and > in the name must survive XML escaping and come back as typed; this debit is
    // dated a day later.
    bank::Entry supplier =
        entry(123456, false, QStringLiteral("Jansen & Zn. <Drukwerk>"),
              QStringLiteral("NL44RABO0123456789"), QStringLiteral("factuur 17"));
    supplier.bookingDate = kDay.addDays(1);
    supplier.entryReference = QStringLiteral("RABO-20260303-0002");
    return {contribution, supplier};
}

std::vector<bank::Statement> parse(const QByteArray& xml) {
    return bank::parseStatements(xml, kFile);
}

// Any text that is not a refusal, so a document that parses makes exact-message comparisons fail
// with this text visible in the output.
QString refusal(const QByteArray& xml) {
    try {
        parse(xml);
    } catch (const DataError& error) {
        return error.message();
    }
    return QStringLiteral("(niet geweigerd)");
}

// The document with each match of `pattern` replaced.
QByteArray edited(const QByteArray& xml, const QString& pattern, const QString& replacement) {
    QString text = QString::fromUtf8(xml);
    // DotMatchesEverythingOption lets patterns such as <Stmt>.*</Stmt> span lines. The expectation
    // catches a pattern that no longer matches, which would otherwise leave the document unchanged
    // and the case testing nothing.
    const QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(text.contains(expression)) << pattern.toStdString();
    return text.replace(expression, replacement).toUtf8();
}

// What a reader gives back for a written statement: the remittance's lines joined with a blank.
void expectReadBack(const bank::Statement& read, const bank::Statement& written) {
    EXPECT_EQ(read.fileName, kFile);
    EXPECT_EQ(read.iban, written.iban);
    // Compared with EUR rather than with the written statement, since only euro statements are
    // read.
    EXPECT_EQ(read.currency, QStringLiteral("EUR"));
    EXPECT_EQ(read.openingCents, written.openingCents);
    EXPECT_EQ(read.openingDate, written.openingDate);
    EXPECT_EQ(read.closingCents, written.closingCents);
    EXPECT_EQ(read.closingDate, written.closingDate);
    ASSERT_EQ(read.entries.size(), written.entries.size());
    for (size_t at = 0; at < read.entries.size(); ++at) {
        const bank::Entry& got = read.entries[at];
        const bank::Entry& want = written.entries[at];
        SCOPED_TRACE(at);
        EXPECT_EQ(got.cents, want.cents);
        EXPECT_EQ(got.credit, want.credit);
        EXPECT_EQ(got.bookingDate, want.bookingDate);
        EXPECT_EQ(got.counterpartyName, want.counterpartyName);
        EXPECT_EQ(got.counterpartyIban, want.counterpartyIban);
        // The reader gives the remittance on one line: "contributie\nmaart en april 2026" comes
        // back with a blank in place of the line break.
        EXPECT_EQ(got.remittance, QString(want.remittance).replace(u'\n', u' '));
        EXPECT_EQ(got.endToEndId, want.endToEndId);
        EXPECT_EQ(got.entryReference, want.entryReference);
    }
}

TEST(CamtReader, BothVersionsReadTheWrittenStatementsBack) {
    // An opening balance of −50.00 is written as a DBIT balance. With the entries +12.50 and
    // −1234.56 it closes at −5000 − 123456 + 1250 = −127206 cents.
    bank::Statement overdrawn = camttest::balancedStatement(QStringLiteral("NL91ABNA0417164300"),
                                                            -5000, someEntries(), kDay.addDays(1));
    overdrawn.id = QStringLiteral("2026-063");
    const struct {
        const char* name;
        std::vector<bank::Statement> statements;
    } cases[] = {
        {"credit and debit", {camttest::balancedStatement(kClubIban, 123456, someEntries(), kDay)}},
        {"overdrawn: DBIT balances", {overdrawn}},
        {"no entries", {camttest::balancedStatement(kClubIban, 0, {}, kDay)}},
        {"two accounts in one file",
         {camttest::balancedStatement(kClubIban, 10000, someEntries(), kDay), overdrawn}},
    };
    // Every case is written and read in both schema versions, and statements must come back in
    // file order.
    for (const auto& c : cases) {
        for (Version version : {Version::V02, Version::V08}) {
            SCOPED_TRACE(c.name + std::string(version == Version::V02 ? " .02" : " .08"));
            const std::vector<bank::Statement> read =
                parse(camttest::document(c.statements, version));
            ASSERT_EQ(read.size(), c.statements.size());
            for (size_t at = 0; at < read.size(); ++at) {
                expectReadBack(read[at], c.statements[at]);
            }
        }
    }
    // expectReadBack does not compare ids, so the statement id is checked here, using
    // camttest::document's default version.
    EXPECT_EQ(parse(camttest::document({overdrawn})).front().id, QStringLiteral("2026-063"));
    EXPECT_EQ(parse(camttest::document({overdrawn})).front().closingCents, -5000 - 123456 + 1250);
}

TEST(CamtReader, ReadsAFileAndNamesItInMessages) {
    TempDir dir;
    const bank::Statement written =
        camttest::balancedStatement(kClubIban, 100, someEntries(), kDay);
    const QString path = camttest::writeFile(dir.path(), kFile, {written});
    const std::vector<bank::Statement> read = bank::readStatements(path);
    ASSERT_EQ(read.size(), 1u);
    expectReadBack(read.front(), written);

    // The message names the file by its name alone, not by its full path in the temporary
    // directory.
    try {
        bank::readStatements(dir.file(QStringLiteral("ontbreekt.xml")));
        FAIL() << "a missing file was read";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("ontbreekt.xml kan niet worden "
                                                              "gelezen")))
            << error.message().toStdString();
    }
}

// A pending entry is not on the account yet: it is left out, and out of the balance check.
TEST(CamtReader, SkipsPendingEntries) {
    // Balanced with the contribution only, opening at 10.00 and closing at 22.50. The supplier's
    // entry is added afterwards, so the balances add up only if that entry is left out.
    bank::Statement statement =
        camttest::balancedStatement(kClubIban, 1000, {someEntries().front()}, kDay);
    bank::Entry pending = someEntries().back();
    pending.entryReference = QStringLiteral("NOG-NIET-GEBOEKT");
    statement.entries.push_back(pending);
    const struct {
        Version version;
        QString booked;
        QString pending;
    } cases[] = {
        {Version::V02, QStringLiteral("<Sts>BOOK</Sts>"), QStringLiteral("<Sts>PDNG</Sts>")},
        {Version::V08, QStringLiteral("<Cd>BOOK</Cd>"), QStringLiteral("<Cd>PDNG</Cd>")},
    };
    for (const auto& c : cases) {
        QString xml = QString::fromUtf8(camttest::document({statement}, c.version));
        // The appended entry is the document's last, so its status is the last BOOK code. .02
        // writes the status directly in Sts; in .08 it is matched as a Cd element.
        xml.replace(xml.lastIndexOf(c.booked), c.booked.size(), c.pending);
        const std::vector<bank::Statement> read = parse(xml.toUtf8());
        ASSERT_EQ(read.front().entries.size(), 1u);
        EXPECT_EQ(read.front().entries.front().entryReference,
                  QStringLiteral("RABO-20260302-0001"));
        EXPECT_EQ(read.front().closingCents, 1000 + 1250);
    }
}

// Amounts are taken exactly to the cent, as the opening and closing balance of a statement
// without entries.
TEST(CamtReader, ReadsAmountsExactlyInCents) {
    // A statement of 1.00 without entries has the same opening and closing text, so one edit
    // changes both balances and the statement still adds up.
    const QByteArray xml =
        camttest::document({camttest::balancedStatement(kClubIban, 100, {}, kDay)});
    // Leading zeros, a missing or zero third decimal and surrounding white space are accepted.
    // 12.500 is 1250 cents because the extra decimal is zero. The largest case has fifteen integer
    // digits, which a qint64 of cents holds.
    const struct {
        const char* text;
        qint64 cents;
    } cases[] = {{"12.5", 1250},      {"12.50", 1250}, {"1000", 100000},
                 {"0.07", 7},         {"007.10", 710}, {"12.500", 1250},
                 {" 19.99\n ", 1999}, {"0", 0},        {"999999999999999.99", 99999999999999999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray changed =
            edited(xml, QStringLiteral(">1.00<"), QStringLiteral(">%1<").arg(c.text));
        const bank::Statement read = parse(changed).front();
        EXPECT_EQ(read.openingCents, c.cents);
        EXPECT_EQ(read.closingCents, c.cents);
    }
}

TEST(CamtReader, BalancesThatDoNotAddUpAreRefusedWithTheAmounts) {
    bank::Statement statement = camttest::balancedStatement(kClubIban, 123456, someEntries(), kDay);
    statement.id = QStringLiteral("2026-061");
    statement.closingCents += 1;
    // The message shows euros in Dutch notation: 123456 cents is € 1.234,56. Adding +1250 and
    // −123456 cents gives 1250, that is € 12,50, against the closing € 12,51.
    EXPECT_EQ(refusal(camttest::document({statement})),
              QStringLiteral("afschrift.xml, afschrift 2026-061: de saldi van het afschrift "
                             "kloppen niet: beginsaldo € 1.234,56 plus de boekingen geeft € 12,50, "
                             "het eindsaldo is € 12,51."));
}

TEST(CamtReader, RefusesWhatIsNoSoundStatementAndSaysWhy) {
    // One statement of 1.00 with the single credit entry of 12.50, which each case edits in one
    // place.
    const QByteArray good = camttest::document(
        {camttest::balancedStatement(kClubIban, 100, {someEntries().front()}, kDay)});
    // Only the entry carries 12.50, so entryAmount touches nothing else. entryDirection adds the
    // CRDT indicator after any white space, so removing or replacing it changes only the entry's
    // direction.
    const QString entryAmount = QStringLiteral("<Amt Ccy=\"EUR\">12.50</Amt>");
    const QString entryDirection = entryAmount + QStringLiteral("\\s*<CdtDbtInd>CRDT</CdtDbtInd>");
    const auto edit = [&](const QString& pattern, const QString& replacement) {
        return edited(good, pattern, replacement);
    };
    QByteArray deep = good;
    // 200000 opening <a> tags nested in the group header; the message must report the nesting
    // depth.
    deep.replace("<GrpHdr>", "<GrpHdr>" + QByteArray("<a>").repeated(200000));
    // The cases cover an empty or non-XML file and a cut-off or doubled document. They include
    // other CAMT or pain message types named by their namespace, an unknown version or a missing
    // namespace, a DOCTYPE, and a file without statements. They also cover a missing account IBAN
    // or balance type and currencies other than EUR on the account, an entry or a balance. Further
    // cases have a missing or unknown credit/debit indicator, a missing or impossible booking
    // date, and amounts with a third decimal, a comma, a sign, an exponent, no digits or sixteen
    // integer digits.
    const struct {
        const char* name;
        QByteArray xml;
        QString reason;
    } cases[] = {
        {"empty", QByteArray("  \n"), QStringLiteral("afschrift.xml is leeg.")},
        {"not XML", QByteArray("Datum;Naam;Bedrag\n2026-03-02;Jansen;12,50\n"),
         QStringLiteral("afschrift.xml is geen geldig XML-bestand (regel 1")},
        {"cut off", good.left(good.size() / 2),
         QStringLiteral("houdt op midden in het afschrift (regel ")},
        {"junk after the document", good + "<Document/>",
         QStringLiteral("afschrift.xml is geen geldig XML-bestand")},
        {"camt.052 report", edit("camt\\.053\\.001\\.08", "camt.052.001.08"),
         QStringLiteral("afschrift.xml is geen CAMT.053-bankafschrift. Het is een "
                        "camt.052.001.08-bestand.")},
        {"pain.001 payment order", edit("camt\\.053\\.001\\.08", "pain.001.001.09"),
         QStringLiteral("is geen CAMT.053-bankafschrift. Het is een pain.001.001.09-bestand.")},
        {"unknown version", edit("camt\\.053\\.001\\.08", "camt.053.001.14"),
         QStringLiteral("afschrift.xml is geen CAMT.053-bankafschrift.")},
        {"no namespace", edit(" xmlns=\"[^\"]*\"", ""),
         QStringLiteral("afschrift.xml is geen CAMT.053-bankafschrift.")},
        {"DOCTYPE",
         edit("<Document", "<!DOCTYPE Document [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                           "<Document"),
         QStringLiteral("afschrift.xml bevat een DOCTYPE-declaratie")},
        {"no statement", edit("<Stmt>.*</Stmt>", ""),
         QStringLiteral("afschrift.xml bevat geen enkel afschrift.")},
        {"no account IBAN", edit("<IBAN>NL02RABO0123456789</IBAN>", "<Othr><Id>123</Id></Othr>"),
         QStringLiteral("afschrift.xml, afschrift AFSCHRIFT-1: het rekeningnummer (IBAN) van het "
                        "afschrift ontbreekt.")},
        {"no opening balance", edit("OPBD", "ITBD"),
         QStringLiteral("afschrift AFSCHRIFT-1: het beginsaldo (OPBD) ontbreekt.")},
        {"no closing balance", edit("CLBD", "CLAV"),
         QStringLiteral("afschrift AFSCHRIFT-1: het eindsaldo (CLBD) ontbreekt.")},
        {"account in dollars", edit("<Ccy>EUR</Ccy>", "<Ccy>USD</Ccy>"),
         QStringLiteral("afschrift AFSCHRIFT-1: de rekening is in USD; alleen bedragen in euro "
                        "(EUR) worden ingelezen.")},
        {"entry in dollars", edit(entryAmount, "<Amt Ccy=\"USD\">12.50</Amt>"),
         QStringLiteral("boeking 1: de boeking is in USD; alleen bedragen in euro")},
        {"balance in dollars", edit("Ccy=\"EUR\">1.00<", "Ccy=\"USD\">1.00<"),
         QStringLiteral(
             "afschrift AFSCHRIFT-1: het beginsaldo is in USD; alleen bedragen in euro")},
        {"balance without direction",
         edit(">1.00</Amt>\\s*<CdtDbtInd>CRDT</CdtDbtInd>", ">1.00</Amt>"),
         QStringLiteral(
             "afschrift AFSCHRIFT-1: bij het beginsaldo ontbreekt of het bij- of afgeschreven is")},
        {"entry without amount", edit(entryAmount, ""),
         QStringLiteral("afschrift AFSCHRIFT-1, boeking 1: het bedrag van de boeking ontbreekt.")},
        {"entry without direction", edit(entryDirection, entryAmount),
         QStringLiteral("boeking 1: bij de boeking ontbreekt of het bij- of afgeschreven is")},
        {"entry with another direction",
         edit(entryDirection, entryAmount + "<CdtDbtInd>RVSL</CdtDbtInd>"),
         QStringLiteral("boeking 1: bij de boeking staat \"RVSL\" waar CRDT of DBIT hoort.")},
        {"entry without booking date", edit("<BookgDt>.*</BookgDt>", ""),
         QStringLiteral("boeking 1: de boekdatum ontbreekt.")},
        {"entry with an impossible date", edit("<BookgDt>\\s*<Dt>[^<]*", "<BookgDt><Dt>2026-02-30"),
         QStringLiteral("boeking 1: de boekdatum \"2026-02-30\" is geen geldige datum.")},
        {"three decimals", edit(">12.50<", ">12.505<"),
         QStringLiteral("boeking 1: het bedrag \"12.505\" van de boeking is geen geldig bedrag")},
        {"decimal comma", edit(">12.50<", ">12,50<"), QStringLiteral("\"12,50\" van de boeking")},
        {"minus sign", edit(">12.50<", ">-12.50<"), QStringLiteral("\"-12.50\" van de boeking")},
        {"exponent", edit(">12.50<", ">1.25E1<"), QStringLiteral("\"1.25E1\" van de boeking")},
        {"no digits", edit(">12.50<", "><"), QStringLiteral("\"\" van de boeking is geen geldig")},
        {"too many digits", edit(">1.00<", ">1234567890123456<"),
         QStringLiteral("\"1234567890123456\" van het beginsaldo is geen geldig bedrag")},
        {"deep nesting", deep, QStringLiteral("afschrift.xml is dieper genest dan een")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal names the file first and then, where they exist, the statement id and the
        // entry's position counted from 1, as in "afschrift AFSCHRIFT-1, boeking 1". Only the
        // reason is compared.
        const QString message = refusal(c.xml);
        EXPECT_TRUE(message.startsWith(kFile)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
    }
}

TEST(CamtReader, RefusesAFileOverFiftyMegabytes) {
    QByteArray huge = camttest::document({camttest::balancedStatement(kClubIban, 0, {}, kDay)});
    // Adds 50 MiB of blanks after the group header, so the document exceeds the limit by its own
    // size. It is refused for its size, although it is well-formed XML.
    huge.replace("</GrpHdr>", "</GrpHdr>" + QByteArray(50 * 1024 * 1024, ' '));
    EXPECT_EQ(refusal(huge),
              QStringLiteral("afschrift.xml is groter dan 50 MB; zo'n groot bankafschrift wordt "
                             "niet gelezen."));

    TempDir dir;
    QFile file(dir.file(kFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge);
    file.close();
    // The same limit holds when the file is read from disk.
    EXPECT_THROW(bank::readStatements(file.fileName()), DataError);
}

// A document as a bank sends it: a prefixed namespace of another version, elements the import
// does not use, a batch of two payments, a structured reference, times instead of dates.
TEST(CamtReader, ReadsARealWorldDocumentAndIgnoresWhatItDoesNotUse) {
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- export internetbankieren -->
<c:Document xmlns:c="urn:iso:std:iso:20022:tech:xsd:camt.053.001.04"
            xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
 <c:BkToCstmrStmt>
  <c:GrpHdr><c:MsgId>0001</c:MsgId><c:CreDtTm>2026-04-01T06:12:00+02:00</c:CreDtTm>
   <c:MsgPgntn><c:PgNb>1</c:PgNb><c:LastPgInd>true</c:LastPgInd></c:MsgPgntn></c:GrpHdr>
  <c:Stmt>
   <c:Id>0031</c:Id><c:ElctrncSeqNb>31</c:ElctrncSeqNb><c:CreDtTm>2026-04-01T06:12:00</c:CreDtTm>
   <c:FrToDt><c:FrDtTm>2026-03-31T00:00:00</c:FrDtTm><c:ToDtTm>2026-03-31T23:59:59</c:ToDtTm></c:FrToDt>
   <c:Acct><c:Id><c:IBAN>nl02 rabo 0123 4567 89</c:IBAN></c:Id><c:Ccy>EUR</c:Ccy>
    <c:Ownr><c:Nm>Vereniging De Eendracht</c:Nm></c:Ownr>
    <c:Svcr><c:FinInstnId><c:BIC>RABONL2U</c:BIC></c:FinInstnId></c:Svcr></c:Acct>
   <c:Bal><c:Tp><c:CdOrPrtry><c:Cd>PRCD</c:Cd></c:CdOrPrtry></c:Tp>
    <c:Amt Ccy="EUR">500.00</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd><c:Dt><c:Dt>2026-03-30</c:Dt></c:Dt></c:Bal>
   <c:Bal><c:Tp><c:CdOrPrtry><c:Cd>CLAV</c:Cd></c:CdOrPrtry></c:Tp>
    <c:Amt Ccy="EUR">1.00</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd><c:Dt><c:Dt>2026-03-31</c:Dt></c:Dt></c:Bal>
   <c:Bal><c:Tp><c:CdOrPrtry><c:Cd>CLBD</c:Cd></c:CdOrPrtry></c:Tp>
    <c:Amt Ccy="EUR">549.75</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd>
    <c:Dt><c:DtTm>2026-03-31T23:59:59+02:00</c:DtTm></c:Dt></c:Bal>
   <c:TxsSummry><c:TtlNtries><c:NbOfNtries>3</c:NbOfNtries></c:TtlNtries></c:TxsSummry>
   <c:Ntry>
    <c:NtryRef>1</c:NtryRef><c:Amt Ccy="EUR">60.00</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd>
    <c:Sts>BOOK</c:Sts><c:BookgDt><c:DtTm>2026-03-31T09:30:00+02:00</c:DtTm></c:BookgDt>
    <c:ValDt><c:Dt>2026-03-31</c:Dt></c:ValDt><c:AcctSvcrRef>REF-BATCH</c:AcctSvcrRef>
    <c:BkTxCd><c:Prtry><c:Cd>N541</c:Cd><c:Issr>ABNAMRO</c:Issr></c:Prtry></c:BkTxCd>
    <c:NtryDtls><c:Btch><c:NbOfTxs>2</c:NbOfTxs></c:Btch>
     <c:TxDtls><c:Refs><c:EndToEndId>LID-0007</c:EndToEndId></c:Refs>
      <c:AmtDtls><c:TxAmt><c:Amt Ccy="EUR">30.00</c:Amt></c:TxAmt></c:AmtDtls>
      <c:RltdPties><c:Dbtr><c:Nm>Ada de Vries</c:Nm><c:PstlAdr><c:Ctry>NL</c:Ctry></c:PstlAdr></c:Dbtr>
       <c:DbtrAcct><c:Id><c:IBAN>NL91ABNA0417164300</c:IBAN></c:Id></c:DbtrAcct>
       <c:UltmtDbtr><c:Nm>Niet deze</c:Nm></c:UltmtDbtr>
       <c:Cdtr><c:Nm>Vereniging De Eendracht</c:Nm></c:Cdtr></c:RltdPties>
      <c:RltdAgts><c:DbtrAgt><c:FinInstnId><c:BIC>ABNANL2A</c:BIC></c:FinInstnId></c:DbtrAgt></c:RltdAgts>
      <c:Purp><c:Cd>OTHR</c:Cd></c:Purp>
      <c:RmtInf><c:Ustrd>contributie maart</c:Ustrd><c:Ustrd/><c:Ustrd>  lid 7 </c:Ustrd></c:RmtInf></c:TxDtls>
     <c:TxDtls><c:Refs><c:EndToEndId>LID-0008</c:EndToEndId></c:Refs>
      <c:RltdPties><c:Dbtr><c:Nm>Bram Bakker</c:Nm></c:Dbtr></c:RltdPties></c:TxDtls>
    </c:NtryDtls>
    <c:AddtlNtryInf>Verzamelbetaling</c:AddtlNtryInf>
   </c:Ntry>
   <c:Ntry>
    <c:Amt Ccy="EUR">10.25</c:Amt><c:CdtDbtInd>DBIT</c:CdtDbtInd><c:Sts>BOOK</c:Sts>
    <c:BookgDt><c:Dt>2026-03-31</c:Dt></c:BookgDt><c:ValDt><c:Dt>2026-03-31</c:Dt></c:ValDt>
    <c:BkTxCd><c:Domn><c:Cd>PMNT</c:Cd><c:Fmly><c:Cd>ICDT</c:Cd><c:SubFmlyCd>ESCT</c:SubFmlyCd></c:Fmly></c:Domn></c:BkTxCd>
    <c:Chrgs><c:Amt Ccy="EUR">0.25</c:Amt></c:Chrgs>
    <c:NtryDtls><c:TxDtls><c:Refs><c:EndToEndId>NOTPROVIDED</c:EndToEndId></c:Refs>
     <c:RltdPties><c:Dbtr><c:Nm>Vereniging De Eendracht</c:Nm></c:Dbtr>
      <c:Cdtr><c:Nm>Drukkerij Ö&amp;Z</c:Nm></c:Cdtr>
      <c:CdtrAcct><c:Id><c:IBAN>NL44&#160;RABO 0123&#9;4567 89</c:IBAN></c:Id></c:CdtrAcct></c:RltdPties>
     <c:RmtInf><c:Strd><c:CdtrRefInf><c:Tp><c:CdOrPrtry><c:Cd>SCOR</c:Cd></c:CdOrPrtry></c:Tp>
      <c:Ref>RF18539007547034</c:Ref></c:CdtrRefInf></c:Strd></c:RmtInf></c:TxDtls></c:NtryDtls>
   </c:Ntry>
   <c:Ntry>
    <c:Amt Ccy="EUR">99.00</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd><c:Sts>PDNG</c:Sts>
   </c:Ntry>
   <c:AddtlStmtInf>Einde afschrift</c:AddtlStmtInf>
  </c:Stmt>
 </c:BkToCstmrStmt>
</c:Document>
)";
    const std::vector<bank::Statement> read = parse(xml);
    ASSERT_EQ(read.size(), 1u);
    const bank::Statement& statement = read.front();
    EXPECT_EQ(statement.id, QStringLiteral("0031"));
    // The account IBAN is typed in lower case with blanks and comes back compact, in capitals.
    EXPECT_EQ(statement.iban, QStringLiteral("NL02RABO0123456789"));
    // With no OPBD balance, the PRCD balance of 500.00 on 30 March serves as the opening. CLAV is
    // passed over, and CLBD's date-time gives the closing date.
    EXPECT_EQ(statement.openingCents, 50000);
    EXPECT_EQ(statement.openingDate, QDate(2026, 3, 30));
    EXPECT_EQ(statement.closingCents, 54975);
    EXPECT_EQ(statement.closingDate, QDate(2026, 3, 31));
    // The file holds three entries and two are read, because the 99.00 entry is pending. 500.00 +
    // 60.00 − 10.25 = 549.75, so the balances add up without it.
    ASSERT_EQ(statement.entries.size(), 2u);

    const bank::Entry& batch = statement.entries[0];
    // The entry's own 60.00 counts, not the 30.00 of its first transaction, and the booking date
    // is taken from a date-time.
    EXPECT_EQ(batch.cents, 6000);
    EXPECT_TRUE(batch.credit);
    EXPECT_EQ(batch.bookingDate, QDate(2026, 3, 31));
    // A credit's counterparty is the first transaction's debtor with its IBAN, not the ultimate
    // debtor or the creditor; the second transaction's debtor is not used.
    EXPECT_EQ(batch.counterpartyName, QStringLiteral("Ada de Vries"));
    EXPECT_EQ(batch.counterpartyIban, QStringLiteral("NL91ABNA0417164300"));
    // The unstructured lines are trimmed, the empty one is dropped, and the rest are joined with
    // single blanks.
    EXPECT_EQ(batch.remittance, QStringLiteral("contributie maart lid 7"));
    EXPECT_EQ(batch.endToEndId, QStringLiteral("LID-0007"));
    // The reference comes from AcctSvcrRef, not from NtryRef.
    EXPECT_EQ(batch.entryReference, QStringLiteral("REF-BATCH"));

    const bank::Entry& printer = statement.entries[1];
    // The 0.25 charges leave the amount unchanged.
    EXPECT_EQ(printer.cents, 1025);
    EXPECT_FALSE(printer.credit);
    // For a debit the counterparty is the creditor. The escaped & comes back as one character, and
    // a non-breaking space and a tab inside the IBAN are removed like blanks.
    EXPECT_EQ(printer.counterpartyName, QStringLiteral("Drukkerij Ö&Z"));
    EXPECT_EQ(printer.counterpartyIban, QStringLiteral("NL44RABO0123456789"));
    // Without unstructured lines, the structured creditor reference becomes the remittance.
    EXPECT_EQ(printer.remittance, QStringLiteral("RF18539007547034"));
    // NOTPROVIDED is read as no end-to-end id, and an entry without AcctSvcrRef has no reference.
    EXPECT_EQ(printer.endToEndId, QString());
    EXPECT_EQ(printer.entryReference, QString());
}

} // namespace

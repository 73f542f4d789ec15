/*
 * Tests the member table's CSV export and import through the members and import-members commands,
 * the IBAN check, and the member list reports. Helpers fingerprint a folder by hashing each file's
 * name and bytes in name order, count live members by opening the tables, and build a member table
 * with a narrower bank field. An import either takes the whole file or stops with a line number
 * and a reason and leaves the fingerprint unchanged. Field widths come from the table on disk, so
 * an old table refuses an IBAN that a fresh one takes.
 */
#include "core/data/dbfformat.h"
#include "core/data/fieldnames.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/members/iban.h"
#include "core/members/membercsv.h"
#include "core/members/memberfields.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray fingerprint(const QString& directory) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Name order makes the hash independent of directory order; hashing names too catches an added
    // or renamed empty file.
    for (const QString& name : QDir(directory).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(directory).filePath(name));
        // A file that cannot be opened adds only its name to the hash.
        file.open(QIODevice::ReadOnly);
        hash.addData(name.toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result();
}

QString writeFile(const TempDir& dir, const QString& name, const QByteArray& contents) {
    QFile file(dir.file(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // The full path, ready to pass on a command line.
    return file.fileName();
}

int memberCount(const QString& directory) {
    // The tables are open only while this function runs, so a count holds nothing for a later
    // command.
    OpenedTables data(directory);
    return data.ledentabel.liveRecordCount();
}

// A member table as administrations made before the wider bank account field have it.
void makeOldMemberTable(const QString& directory) {
    std::vector<dbf::FieldDef> fields = schemas::leden().fields;
    for (dbf::FieldDef& field : fields) {
        if (field.name == field::kBankGiro) {
            // Only BankGiro is narrowed, to 15 characters; every other field keeps the current
            // schema.
            field.length = 15;
        }
    }
    tablefiles::createTable(directory, schemas::leden().fileName, fields);
}

const QString kDutchIban = QStringLiteral("NL91ABNA0417164300");

TEST(MemberCsv, ExportedMembersImportBackEqual) {
    FreshAdministration source;
    ASSERT_EQ(runCommand({"demo", source.path(), "--members", "25", "--bookings", "1"}).status, 0);
    {
        OpenedTables data(source.path());
        DbfTable& members = data.ledentabel;
        // Every example member's bank account passes the IBAN check.
        for (members.first(); !members.eof(); members.next()) {
            EXPECT_EQ(iban::check(members.asString(field::kBankGiro)), iban::Verdict::Valid)
                << "the example members have Dutch IBANs";
        }
        members.append();
        // A comma, an apostrophe, double quotes and non-ASCII characters test CSV quoting and
        // UTF-8; a 31-character IBAN and a 40-character value test the widest fields.
        members.setString(field::kNaam, QString::fromUtf8("D'Hondt, \"Zoë\" – café"));
        members.setString(field::kBankGiro, QStringLiteral("MT84MALT011000012345MTLCAST001S"));
        members.setString(field::km(10), QString(40, QLatin1Char('x')));
        members.setBoolean("Vdec", true);
        members.post();
    }
    const CommandResult exported = runCommand({"members", source.path()});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    const QStringList lines = exported.out.split('\n', Qt::SkipEmptyParts);
    // One header line, 25 example members and the one added above.
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines.front(), membercsv::columns().join(','));
    EXPECT_TRUE(lines.front().startsWith("Naam,Voornaam,Straat,Pcode,Plaats,Email,BankGiro,"));
    EXPECT_TRUE(lines.front().endsWith(",Vnov,Vdec"));
    // Quoted because of the comma, with each inner double quote doubled.
    EXPECT_TRUE(exported.out.contains(QString::fromUtf8("\"D'Hondt, \"\"Zoë\"\" – café\",")));

    TempDir files;
    const QString csv = writeFile(files, "leden.csv", exported.out.toUtf8());
    FreshAdministration target;
    const CommandResult imported = runCommand({"import-members", target.path(), csv});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith("26 leden ingelezen"));
    // The target exports exactly the same text as the source, so every field survived the round
    // trip.
    EXPECT_EQ(runCommand({"members", target.path()}).out, exported.out);
}

TEST(MemberCsv, ColumnsAreFoundByNameAndMissingOnesStayEmpty) {
    FreshAdministration admin;
    TempDir files;
    // A UTF-8 byte order mark, column names in any case and order, CRLF line ends and an empty
    // line; 'jan' is matched to the Jan month flag and NAAM to Naam.
    const QString csv =
        writeFile(files, "leden.csv",
                  "\xEF\xBB\xBF"
                  "jan,NAAM,contributie\r\nT,Jansen,\"12,50\"\r\n\r\nF,Pietersen,0\r\n");
    const CommandResult result = runCommand({"import-members", admin.path(), csv});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The empty line is not counted as a member.
    EXPECT_TRUE(result.out.startsWith("2 leden ingelezen"));
    OpenedTables data(admin.path());
    DbfTable& members = data.ledentabel;
    members.first();
    EXPECT_EQ(members.asString(field::kNaam), "Jansen");
    // The quoted 12,50 keeps its comma as part of the text.
    EXPECT_EQ(members.asString(field::kContributie), "12,50");
    EXPECT_TRUE(members.asBoolean("Jan"));
    EXPECT_FALSE(members.asBoolean("Feb"));
    // Columns the file lacks stay empty.
    EXPECT_EQ(members.asString(field::kStraat), "");
    members.next();
    EXPECT_EQ(members.asString(field::kNaam), "Pietersen");
    EXPECT_FALSE(members.asBoolean("Jan"));
}

TEST(MemberCsv, AFileWithOneBadRowIsRefusedWholeWithItsLine) {
    const QByteArray header = "Naam,Voornaam,BankGiro,Jan\n";
    const QByteArray good = "Jansen,Piet,NL91ABNA0417164300,T\n";
    struct Case {
        QByteArray rows;
        QString message; // after "Regel "
    };
    const std::vector<Case> cases = {
        {good + "Smit,Jan,,T,extra\n", "3: 5 velden, de kopregel noemt er 4"},
        {good + good + "Bakker,Kees\n", "4: 2 velden"},
        {good + "Visser,\xE2\x84\xA6mega,,F\n", "3: Het teken '\xE2\x84\xA6' in veld Voornaam"},
        {good + good + "\"Van\nDijk\",Kees,,F\n", "4: Het teken U+000A (regeleinde) in veld Naam"},
        {good + QByteArray(41, 'a') + ",Kees,,F\n",
         "3: De tekst in veld Naam is 41 tekens lang; het veld heeft plaats voor 40 tekens"},
        {good + "Smit,Jan,,ja\n", "3: in veld Jan staat 'ja'; een maandvlag is T of F"},
        {good + "Smit,Jan,,\n", "3: in veld Jan staat ''"},
        {good + "Smit,\"Jan\"x,,T\n", "3: na het afsluitende aanhalingsteken"},
        {good + "Smit,Ja\"n,,T\n", "3: een aanhalingsteken midden in een veld"},
        {good + "Smit,\"Jan,,T\n", "3: een veld tussen aanhalingstekens wordt niet afgesloten"},
        {good + "Smit,Jan\tde tweede,,T\n", "3: Het teken U+0009 (tab) in veld Voornaam"},
    };
    FreshAdministration admin;
    // Three demo members make the table non-empty, so an import that wrote the good rows before
    // failing would change the fingerprint.
    ASSERT_EQ(runCommand({"demo", admin.path(), "--members", "3", "--bookings", "1"}).status, 0);
    const QByteArray before = fingerprint(admin.path());
    TempDir files;
    for (const Case& c : cases) {
        const QString csv = writeFile(files, "leden.csv", header + c.rows);
        const CommandResult result = runCommand({"import-members", admin.path(), csv});
        EXPECT_NE(result.status, 0) << c.rows.toStdString();
        EXPECT_TRUE(result.err.startsWith("Regel " + c.message))
            << c.rows.toStdString() << " gave: " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("Er is niets ingelezen.")) << result.err.toStdString();
        EXPECT_EQ(fingerprint(admin.path()), before) << c.rows.toStdString();
    }
    // Still only the three demo members.
    EXPECT_EQ(memberCount(admin.path()), 3);
}

TEST(MemberCsv, AFileThatCannotBeTakenIsRefusedAndChangesNothing) {
    FreshAdministration admin;
    memberCount(admin.path()); // the first opening sets up the administration's log
    const QByteArray before = fingerprint(admin.path());
    TempDir files;
    struct Case {
        QByteArray contents;
        QString message;
    };
    // Empty lines alone count as an empty file; column names are compared without regard to case,
    // so 'naam' repeats Naam; and bytes that do not form UTF-8 are refused.
    const std::vector<Case> cases = {
        {"", "Het bestand is leeg"},
        {"\n\n", "Het bestand is leeg"},
        {"Jansen,Piet\n", "Regel 1: de kolom 'Jansen' is geen veld van de ledentabel"},
        {"Naam,naam\nA,B\n", "Regel 1: de kolom 'naam' staat er twee keer in."},
        {"Naam\nJ\xE9r\xF4me\n", "Het bestand is geen UTF-8-tekst."},
    };
    for (const Case& c : cases) {
        const CommandResult result =
            runCommand({"import-members", admin.path(), writeFile(files, "leden.csv", c.contents)});
        EXPECT_NE(result.status, 0);
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
        EXPECT_EQ(fingerprint(admin.path()), before);
    }
    const CommandResult missing =
        runCommand({"import-members", admin.path(), files.file("bestaat-niet.csv")});
    // A missing file exits with status 2; the other refusals are only checked to be non-zero.
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("kan niet worden gelezen")) << missing.err.toStdString();
    EXPECT_EQ(fingerprint(admin.path()), before);
}

TEST(MemberCsv, AnImportWaitsForNoOneWhileTheProgramHoldsTheAdministration) {
    FreshAdministration admin;
    TempDir files;
    const QString csv = writeFile(files, "leden.csv", "Naam\nJansen\n");
    {
        // While these tables are open the administration is held.
        OpenedTables desktop(admin.path());
        // The import is refused at once instead of waiting for the holder to let go.
        const CommandResult refused = runCommand({"import-members", admin.path(), csv});
        EXPECT_NE(refused.status, 0);
        EXPECT_TRUE(refused.err.contains("in gebruik")) << refused.err.toStdString();
        EXPECT_EQ(desktop.ledentabel.liveRecordCount(), 0);
    }
    // After the holder closes, the table is still empty and the same import succeeds.
    EXPECT_EQ(memberCount(admin.path()), 0);
    EXPECT_EQ(runCommand({"import-members", admin.path(), csv}).status, 0);
    EXPECT_EQ(memberCount(admin.path()), 1);
}

TEST(MemberCsv, FreshTablesHoldAnyIbanAndOldOnesRefuseWhatTheyCannotHold) {
    FreshAdministration fresh;
    {
        OpenedTables data(fresh.path());
        // A fresh table gives BankGiro 34 characters; width matches the name without regard to
        // case and gives 0 for a field the table lacks.
        EXPECT_EQ(memberfields::width(data.ledentabel, field::kBankGiro), 34);
        EXPECT_EQ(memberfields::width(data.ledentabel, "bankgiro"), 34);
        EXPECT_EQ(memberfields::width(data.ledentabel, "Bestaatniet"), 0);
    }
    FreshAdministration old;
    makeOldMemberTable(old.path());
    {
        OpenedTables data(old.path());
        EXPECT_EQ(memberfields::width(data.ledentabel, field::kBankGiro), 15);
        // 18 characters do not fit in 15; the refusal is empty when a value fits, as for the
        // 8-character old giro number.
        EXPECT_EQ(memberfields::refusal(data.ledentabel, field::kBankGiro, kDutchIban),
                  "De tekst in veld BankGiro is 18 tekens lang; het veld heeft plaats voor 15 "
                  "tekens.");
        EXPECT_EQ(memberfields::refusal(data.ledentabel, field::kBankGiro, "P1234567"), "");
    }
    TempDir files;
    const QString csv = writeFile(
        files, "leden.csv", "Naam,BankGiro\nJansen,P1234567\nBakker," + kDutchIban.toUtf8() + "\n");
    const QByteArray before = fingerprint(old.path());
    const CommandResult refused = runCommand({"import-members", old.path(), csv});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.err.startsWith("Regel 3: De tekst in veld BankGiro is 18 tekens lang; het "
                                       "veld heeft plaats voor 15 tekens."))
        << refused.err.toStdString();
    EXPECT_EQ(fingerprint(old.path()), before);
    // The example association leaves an IBAN out rather than cut it.
    ASSERT_EQ(runCommand({"demo", old.path(), "--members", "2", "--bookings", "1"}).status, 0);
    {
        OpenedTables data(old.path());
        EXPECT_EQ(visibleValues(data.ledentabel, field::kBankGiro), QStringList({"", ""}));
    }

    // The fresh table takes the same file whole.
    ASSERT_EQ(runCommand({"import-members", fresh.path(), csv}).status, 0);
    OpenedTables data(fresh.path());
    ASSERT_TRUE(data.ledentabel.findKey(QStringLiteral("Bakker")));
    EXPECT_EQ(data.ledentabel.asString(field::kBankGiro), kDutchIban);
}

TEST(MemberCsv, TheMemberListsPrintToPdfWithTheScreensFilter) {
    reporttest::ensureGuiApplication();
    FreshAdministration admin;
    TempDir files;
    // Two of the three names contain berg in some case; the SoortLid values differ in case and in
    // form.
    const QString csv = writeFile(files, "leden.csv",
                                  "Naam,Voornaam,SoortLid\nBergman,Anna,Jeugd\nJansen,Piet,"
                                  "Senior\nvan den Berg,Kees,jeugdlid\n");
    ASSERT_EQ(runCommand({"import-members", admin.path(), csv}).status, 0);
    const QByteArray before = fingerprint(admin.path());
    struct Case {
        QString report;
        QString filter;
    };
    // Filters match the field name and a part of the text without regard to case: berg finds
    // Bergman and van den Berg, JEUGD finds Jeugd and jeugdlid.
    for (const Case& c : std::vector<Case>{{"leden1", "Naam=berg"},
                                           {"leden2", "naam=BERG"},
                                           {"leden3", "Naam=berg"},
                                           {"ledenalles", "Naam=berg"},
                                           {"contributies", "SoortLid=JEUGD"}}) {
        const QString pdf = files.file(c.report + ".pdf");
        const CommandResult result =
            runCommand({"print", admin.path(), c.report, "--pdf", pdf, "--filter", c.filter});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const QString words = reporttest::pdfWords(pdf);
        EXPECT_TRUE(words.contains("Bergman")) << c.report.toStdString();
        EXPECT_TRUE(words.contains("van den Berg")) << c.report.toStdString();
        EXPECT_FALSE(words.contains("Jansen")) << c.report.toStdString();
    }
    // contributies filters only on the fields its message lists, so Plaats is refused with status
    // 2.
    const CommandResult wrongBox = runCommand({"print", admin.path(), "contributies", "--pdf",
                                               files.file("x.pdf"), "--filter", "Plaats=Ede"});
    EXPECT_EQ(wrongBox.status, 2);
    EXPECT_TRUE(wrongBox.err.contains("Voornaam, Naam, Straat, SoortLid"))
        << wrongBox.err.toStdString();
    // Printing changes no file of the administration.
    EXPECT_EQ(fingerprint(admin.path()), before);
}

TEST(Iban, ChecksTheCheckDigitsOfWhatLooksLikeAnIban) {
    using iban::Verdict;
    struct Case {
        const char* text;
        Verdict verdict;
    };
    // Spaces and lower case are accepted; a text shaped like an IBAN whose digits do not check
    // out, also one digit short, is WrongCheckDigits, and any other text, including one of 36
    // characters, is NotAnIban.
    const std::vector<Case> cases = {
        {"NL91ABNA0417164300", Verdict::Valid},
        {"nl91 abna 0417 1643 00", Verdict::Valid},
        {"GB82WEST12345698765432", Verdict::Valid},
        {"BE68539007547034", Verdict::Valid},
        {"NO9386011117947", Verdict::Valid},                 // shortest: 15
        {"MT84MALT011000012345MTLCAST001S", Verdict::Valid}, // 31
        {"NL92ABNA0417164300", Verdict::WrongCheckDigits},
        {"NL91ABNA0417164301", Verdict::WrongCheckDigits},
        {"NL19ABNA0417164300", Verdict::WrongCheckDigits}, // two digits swapped
        {"NL91ABNA041716430", Verdict::WrongCheckDigits},  // one digit short
        {"1234567", Verdict::NotAnIban},                   // an old giro number
        {"P1234567", Verdict::NotAnIban},
        {"12.34.56.789", Verdict::NotAnIban},
        {"", Verdict::NotAnIban},
        {"NLAB1234567890123", Verdict::NotAnIban},
        {"NL91ABNA04171643-0", Verdict::NotAnIban},
        {"NL91ABNA0417164300123456789012345678", Verdict::NotAnIban}, // longer than 34
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iban::check(QString::fromUtf8(c.text)), c.verdict) << c.text;
        // Only wrong check digits give a warning; a valid number or a text that is no IBAN gives
        // none.
        EXPECT_EQ(iban::warning(QString::fromUtf8(c.text)).isEmpty(),
                  c.verdict != Verdict::WrongCheckDigits)
            << c.text;
    }
    // withCheckDigits supplies the two digits after the country code that make the number valid,
    // matching the valid cases above.
    EXPECT_EQ(iban::withCheckDigits("NL", "ABNA0417164300"), "NL91ABNA0417164300");
    EXPECT_EQ(iban::withCheckDigits("GB", "WEST12345698765432"), "GB82WEST12345698765432");
    EXPECT_EQ(iban::withCheckDigits("NO", "86011117947"), "NO9386011117947");
    // Surrounding spaces are trimmed, and the warning still lets the number be saved.
    EXPECT_EQ(iban::warning(" NL92ABNA0417164300 "),
              "Het rekeningnummer NL92ABNA0417164300 lijkt een IBAN, maar de controlecijfers "
              "kloppen niet. Controleer het nummer; u kunt het toch opslaan.");
}

} // namespace

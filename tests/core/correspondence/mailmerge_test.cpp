/*
 * Checks the mail merge of one member's data into a text document. The fixture appends a row to a
 * fresh administration's member table, reads it back with mailmerge::values, and merge() fills a
 * QTextDocument in place. The tests check that each code reads its own field, the order of the
 * code table, that codes match in any case and may repeat or touch, that an unclosed '<' stays as
 * text, that inserted values are not merged again, that a value keeps its code's character format,
 * and that plainText joins lines with CRLF.
 */
#include "core/correspondence/mailmerge.h"
#include "core/data/fieldnames.h"
#include "support/administration.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <map>

namespace {

using Fields = std::map<QString, QString>;

// One member in a fresh administration's member table, its values read as the merge reads them.
class MailMergeTest : public ::testing::Test {
protected:
    // Appends one row, sets only the fields in the map, posts it, then reads the values from that
    // row. Fields left out of the map are never set, so a code such as '<straat>' merges to
    // whatever an unset field holds.
    mailmerge::Values member(const Fields& fields) {
        DbfTable& table = administration_.data.ledentabel;
        table.append();
        for (const auto& [name, value] : fields) {
            table.setString(name, value);
        }
        table.post();
        return mailmerge::values(table);
    }

    // Merges a plain-text document in place and returns its text as std::string, so results
    // compare directly with string literals.
    static std::string merged(const QString& text, const mailmerge::Values& values) {
        QTextDocument document;
        document.setPlainText(text);
        mailmerge::merge(document, values);
        return document.toPlainText().toStdString();
    }

    OpenAdministration administration_;
};

TEST_F(MailMergeTest, EveryCodeTakesItsOwnField) {
    // Each field holds its own name, so a code that reads a neighbour's field shows.
    const std::vector<std::pair<QString, QString>> cases = {
        {"<naam>", "Naam"},
        {"<voornaam>", "Voornaam"},
        {"<straat>", "Straat"},
        {"<pcode>", "Pcode"},
        {"<plaats>", "Plaats"},
        {"<email>", "Email"},
        {"<gebdat>", "GebDatum"},
        {"<opmerk1>", "KM1"},
        {"<opmerk2>", "KM2"},
        {"<opmerk3>", "KM3"},
        {"<kenmerk1>", "KM4"},
        {"<kenmerk2>", "KM5"},
        {"<kenmerk3>", "KM6"},
        {"<kenmerk4>", "KM7"},
        {"<kenmerk5>", "KM8"},
        {"<kenmerk6>", "KM9"},
        {"<kenmerk7>", "KM10"},
        {"<soortlid>", "SoortLid"},
        {"<telefoon1>", "Telefoon1"},
        {"<telefoon2>", "Telefoon2"},
        {"<contributie>", "Contributie"},
        {"<bank>", "BankGiro"},
    };
    // All codes go into one template joined by '|', so a single merge checks every code. Each
    // field holds its own name, so the expected text is the field names in the same order.
    Fields fields;
    QStringList codes;
    QStringList expected;
    for (const auto& [code, fieldName] : cases) {
        fields[fieldName] = fieldName;
        codes << code;
        expected << fieldName;
    }
    const mailmerge::Values values = member(fields);
    EXPECT_EQ(merged(codes.join(QLatin1Char('|')), values),
              expected.join(QLatin1Char('|')).toStdString());
    // The code table must hold exactly these codes in this order, so a code added without a case
    // here fails the size check.
    ASSERT_EQ(mailmerge::codes().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(mailmerge::codes()[i].code.toStdString(), cases[i].first.toStdString())
            << "table order at " << i;
    }
}

TEST_F(MailMergeTest, TemplatesMergeAsWritten) {
    // Only these five fields are set. The street stays unset, which the '<straat> is leeg' case
    // relies on.
    const mailmerge::Values values = member({{field::kNaam, QStringLiteral("Berg")},
                                             {field::kVoornaam, QStringLiteral("Jan")},
                                             {field::kTelefoon1, QStringLiteral("010-1234567")},
                                             {field::kTelefoon2, QStringLiteral("06-7654321")},
                                             {field::kContributie, QStringLiteral("25.00")}});
    // Codes match in any case, for example '<VOORNAAM>' and '<Naam>'. A code for an empty field
    // disappears and leaves the text around it. Text after an unclosed '<' is left as written.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Beste <VOORNAAM> <Naam>,", "Beste Jan Berg,"},
        {"<naam>, <naam> en <naam>", "Berg, Berg en Berg"},
        {"<voornaam><naam>", "JanBerg"},
        {"tel. <telefoon1> / <telefoon2>", "tel. 010-1234567 / 06-7654321"},
        {"Contributie: <contributie>", "Contributie: 25.00"},
        {"Geen codes, <naam zonder sluiting", "Geen codes, <naam zonder sluiting"},
        {"<straat> is leeg", " is leeg"},
        {"<naam>\n<Voornaam>", "Berg\nJan"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(merged(text, values), expected.toStdString());
    }
}

// A value that itself looks like a code is inserted as plain text and is not searched again.
TEST_F(MailMergeTest, DataHoldingACodeIsInsertedAsText) {
    const mailmerge::Values values = member({{field::kNaam, QStringLiteral("a<NAAM>b")},
                                             {field::kVoornaam, QStringLiteral("<straat>")},
                                             {field::kStraat, QStringLiteral("Dorpsweg 1")}});
    EXPECT_EQ(merged(QStringLiteral("<naam> <naam>"), values), "a<NAAM>b a<NAAM>b");
    // The first name's literal '<straat>' stays as text, while the template's own '<straat>' still
    // takes the street.
    EXPECT_EQ(merged(QStringLiteral("<voornaam>, <straat>"), values), "<straat>, Dorpsweg 1");
}

// Before the merge, 'Beste ' fills positions 0-5, the bold red '<naam>' fills 6-11 and ',' is at
// 12. Afterwards 'Berg' fills 6-9 and ',' is at 10.
TEST_F(MailMergeTest, ValueKeepsTheFormatOfItsCode) {
    const mailmerge::Values values = member({{field::kNaam, QStringLiteral("Berg")}});
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Beste "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(Qt::red));
    cursor.insertText(QStringLiteral("<naam>"), bold);
    cursor.insertText(QStringLiteral(","), QTextCharFormat());
    // With one code in the document, merge returns 1.
    EXPECT_EQ(mailmerge::merge(document, values), 1);
    ASSERT_EQ(document.toPlainText(), QStringLiteral("Beste Berg,"));

    // A cursor's charFormat is the format of the character before its position, so the cursor is
    // put one past the position to read that character's own format.
    const auto formatAt = [&document](int position) {
        QTextCursor at(&document);
        at.setPosition(position + 1);
        return at.charFormat();
    };
    // Positions 6 to 9 are the four letters of the inserted name.
    for (int position = 6; position < 10; ++position) {
        EXPECT_EQ(formatAt(position).fontWeight(), QFont::Bold) << position;
        EXPECT_EQ(formatAt(position).foreground().color(), QColor(Qt::red)) << position;
    }
    // Position 0 ('B' of 'Beste') and position 10 (',') lie outside the code and must not take its
    // bold format.
    EXPECT_NE(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(10).fontWeight(), QFont::Bold);
}

// Both a block break and a QChar::LineSeparator inside a block come out as CRLF. The two
// insertBlock calls leave one empty block, which gives the doubled CRLF.
TEST(MailMergePlainText, LinesAreJoinedByCrLf) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Beste Jan,"));
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("regel een"));
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("regel twee"));
    EXPECT_EQ(mailmerge::plainText(document),
              QStringLiteral("Beste Jan,\r\n\r\nregel een\r\nregel twee"));
}

} // namespace

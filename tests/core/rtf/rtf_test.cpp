/*
 * Tests the RTF reader and writer against a Qt text document. A letter built in code must survive
 * a write and a read with the same text and visible formatting, and the written bytes must be
 * plain ASCII with escapes. Small RTF strings check decoding, skipped destinations and formatting
 * switches. Damaged input must make read return an error and leave the document as it was. Two
 * fixture files from an office suite and a run of the external unrtf program check exchange with
 * other software, with describe, textOf and formatOf turning documents into comparable values.
 */
#include "core/rtf/rtf.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

QString fixture(const QString& name) {
    // The path is resolved from this source file's location, so fixtures are found whatever the
    // working directory is, as long as the source tree is present where the test runs.
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/") + name);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
    // returning void. On failure, readAll of the unopened file gives empty bytes and the read that
    // follows fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString family(const QTextDocument& document, const QTextCharFormat& format) {
    const QString name = format.fontFamilies().toStringList().value(0);
    // A run with no family of its own shows in the document's default font, so that family is
    // reported for it and inherited and explicit families compare alike.
    return name.isEmpty() ? document.defaultFont().family() : name;
}

// Every block and run of a document with the formatting users see, one line each.
QStringList describe(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Only the horizontal alignment bits are kept, so vertical alignment flags do not count.
        lines << QStringLiteral("block align=%1")
                     .arg(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Bold counts as any weight from Bold up. A run without a foreground brush prints
            // auto, which keeps an unset colour apart from an explicit black.
            lines << QStringLiteral("  '%1' %2 %3pt b=%4 i=%5 u=%6 %7")
                         .arg(it.fragment().text(), family(document, format))
                         .arg(format.fontPointSize())
                         .arg(format.fontWeight() >= QFont::Bold)
                         .arg(format.fontItalic())
                         .arg(format.fontUnderline())
                         .arg(format.hasProperty(QTextFormat::ForegroundBrush)
                                  ? format.foreground().color().name()
                                  : QStringLiteral("auto"));
        }
    }
    return lines;
}

// The text with line breaks kept apart from paragraph ends (toPlainText makes both '\n').
QString textOf(const QTextDocument& document) {
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        blocks << block.text();
    }
    // For a\tab b\line c\par d this yields a, tab, b, U+2028, c, newline, d.
    return blocks.join(u'\n');
}

QTextDocument* readDocument(const QByteArray& bytes, QTextDocument& document) {
    const QString error = rtf::read(bytes, document);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The returned pointer is the document passed in; read errors are reported through the EXPECT,
    // not through the result.
    return &document;
}

// The format of the run holding text, or nothing when no single run holds it.
std::optional<QTextCharFormat> formatOf(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // The first run containing the text wins. Text split across runs matches nothing and
            // gives nullopt.
            if (it.fragment().text().contains(text)) {
                return it.fragment().charFormat();
            }
        }
    }
    return std::nullopt;
}

QTextBlock blockWith(const QTextDocument& document, const QString& text) {
    // find gives a null cursor when the text is absent, whose block is invalid and has no block
    // format properties.
    return document.find(text).block();
}

void buildFormattedLetter(QTextDocument& document) {
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat title;
    title.setFontFamilies({QStringLiteral("Liberation Sans")});
    title.setFontPointSize(18);
    title.setFontWeight(QFont::Bold);
    // The title holds the three characters RTF must escape, the two braces and the backslash, plus
    // é, which Windows-1252 stores as one byte.
    cursor.insertText(QStringLiteral("Schaakclub Dé Pionier {1} \\ 50%"), title);

    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat plain;
    plain.setFontPointSize(11);
    cursor.insertText(QStringLiteral("Beste <voornaam>,\tu betaalt € 45,00 "), plain);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("per kwartaal"), italic);
    cursor.insertText(QStringLiteral("\x2028Ω en 😀 buiten Windows-1252."), plain);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    QTextCharFormat warning = plain;
    warning.setFontUnderline(true);
    warning.setForeground(QColor(192, 0, 0));
    cursor.insertText(QStringLiteral("Let op:"), warning);

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    cursor.insertBlock(justified);
    // Two justified blocks in a row leave an empty paragraph, which a round trip must keep.
    cursor.insertBlock(justified);
    QTextCharFormat blue = plain;
    blue.setForeground(QColor(0, 0, 255));
    cursor.insertText(QStringLiteral("Blauw"), blue);
}

TEST(RtfRoundTrip, KeepsTextParagraphsAndFormatting) {
    QTextDocument original;
    buildFormattedLetter(original);
    QTextDocument readBack;
    readDocument(rtf::write(original), readBack);
    EXPECT_EQ(describe(readBack), describe(original));
    EXPECT_EQ(textOf(readBack), textOf(original));
}

TEST(RtfRoundTrip, WritesPlainAsciiWithEscapes) {
    QTextDocument document;
    buildFormattedLetter(document);
    const QByteArray bytes = rtf::write(document);
    for (char c : bytes) {
        // Any byte outside printable ASCII, newline excepted, means a character was written raw
        // instead of escaped.
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
    }
    EXPECT_TRUE(bytes.contains("D\\'e9 Pionier \\{1\\} \\\\ 50%"));
    // € is byte 0x80 in Windows-1252, so it goes out as a hex escape.
    EXPECT_TRUE(bytes.contains("\\'80 45,00"));
    EXPECT_TRUE(bytes.contains("\\u937?"));
    EXPECT_TRUE(bytes.contains("\\u-10179?\\u-8704?"));
}

TEST(RtfRead, DecodesCharactersAndSkipsWhatIsNoText) {
    struct Case {
        const char* rtf;
        QString text;
    };
    const Case cases[] = {
        {"{\\rtf1 caf\\'e9 \\'80}", QStringLiteral("café €")},
        {"{\\rtf1 \\u8364?5}", QStringLiteral("€5")},
        {"{\\rtf1 \\uc2\\u8364\\'80\\'80 5}", QStringLiteral("€ 5")},
        {"{\\rtf1 \\uc0\\u233 x}", QStringLiteral("éx")},
        {"{\\rtf1 {\\uc2 \\u8364 EU}R}", QStringLiteral("€R")},
        {"{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("😀")},
        {"{\\rtf1 a{\\*\\unknown geheim {\\b nog}}b}", QStringLiteral("ab")},
        {"{\\rtf1 a{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}", QStringLiteral("alink")},
        {"{\\rtf1 a{\\pict\\bin4 }{\\}}b}", QStringLiteral("ab")},
        {"{\\rtf1 a\\bin2 {}}", QStringLiteral("a")},
        {"{\\rtf1 {\\info{\\title Titel}}{\\stylesheet{Normal;}}tekst}", QStringLiteral("tekst")},
        {"{\\rtf1 a\\tab b\\line c\\par d}", QStringLiteral("a\tb\x2028"
                                                            "c\nd")},
        {"{\\rtf1 \\{ \\\\ \\}}", QStringLiteral("{ \\ }")},
        {"{\\rtf1 regel\r\nverder}", QStringLiteral("regelverder")},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        readDocument(c.rtf, document);
        EXPECT_EQ(textOf(document), c.text) << c.rtf;
    }
}

TEST(RtfRead, SwitchesFormattingOnAndOff) {
    QTextDocument document;
    // \fs counts half points, so \fs99999 would be 49999.5 pt, and the reader caps it at 1638 pt.
    // \cf1 picks the green entry, because the empty entry before the first semicolon is number 0.
    readDocument("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\qc\\b\\i\\ul\\cf1\\fs99999 aan"
                 "\\b0\\i0\\ulnone\\cf0 uit\\ul\\b x\\plain y\\par\\pard z}",
                 document);
    const auto on = formatOf(document, QStringLiteral("aan"));
    ASSERT_TRUE(on);
    EXPECT_EQ(on->fontWeight(), QFont::Bold);
    EXPECT_TRUE(on->fontItalic());
    EXPECT_TRUE(on->fontUnderline());
    EXPECT_EQ(on->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(on->fontPointSize(), 1638);
    const auto off = formatOf(document, QStringLiteral("uit"));
    EXPECT_NE(off->fontWeight(), QFont::Bold);
    EXPECT_FALSE(off->fontItalic());
    EXPECT_FALSE(off->fontUnderline());
    // \cf0 picks the table's empty first entry, the automatic colour, so no foreground is set at
    // all.
    EXPECT_FALSE(off->hasProperty(QTextFormat::ForegroundBrush));
    const auto plain = formatOf(document, QStringLiteral("y"));
    EXPECT_NE(plain->fontWeight(), QFont::Bold);
    EXPECT_FALSE(plain->fontUnderline());
    // \plain resets the character formatting, here to 12 pt with no bold or underline.
    EXPECT_EQ(plain->fontPointSize(), 12);
    EXPECT_EQ(blockWith(document, QStringLiteral("aan")).blockFormat().alignment(),
              Qt::AlignHCenter);
    // \pard resets the paragraph, so the block after the \qc paragraph carries no alignment
    // property.
    EXPECT_FALSE(blockWith(document, QStringLiteral("z"))
                     .blockFormat()
                     .hasProperty(QTextFormat::BlockAlignment));
}

TEST(RtfRead, RefusesInvalidAndTruncatedInputAndKeepsTheDocument) {
    QTextDocument letter;
    buildFormattedLetter(letter);
    const QByteArray written = rtf::write(letter);
    const QByteArray inputs[] = {
        "",
        "Beste leden,",
        "{\\rtf1 {\\b vet}",
        "{\\rtf1 caf\\'zz}",
        "{\\rtf1 caf\\'e",
        "{\\rtf1 \\bin99 ab}",
        "{\\rtf1 tekst\\",
        written.left(written.size() / 2),
        written.left(written.size() - 3),
        QByteArray("{\\rtf1 ") + QByteArray(2000, '{') + QByteArray(2000, '}') + "}",
    };
    for (const QByteArray& input : inputs) {
        QTextDocument document;
        buildFormattedLetter(document);
        // Every case starts from a full letter, so a partial read that touched the document would
        // show in its description.
        const QString error = rtf::read(input, document);
        EXPECT_TRUE(error.contains(QStringLiteral("RTF-bestand"))) << error.toStdString();
        EXPECT_EQ(describe(document), describe(letter)) << input.left(40).toStdString();
    }
}

TEST(RtfFixtures, LetterFromAnOfficeSuiteLoadsWithTextAndFormatting) {
    QTextDocument document;
    readDocument(fileBytes(fixture(QStringLiteral("brief.rtf"))), document);
    const QString text = textOf(document);
    for (const QString& expected :
         {QStringLiteral("Schaakclub Dé Pionier"), QStringLiteral("Beste <voornaam> <naam>,"),
          QStringLiteral("<straat>, <pcode> <PLAATS>. Uw contributie van € 45,00 per kwartaal"),
          QStringLiteral("café ’t Hoekje."), QStringLiteral("•\tAgenda: opening"),
          QStringLiteral("•\tFinanciën"),
          QStringLiteral("Met vriendelijke groet,\x2028"
                         "de penningmeester")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
    // Font and style names live in the font table and stylesheet, which must not leak into the
    // text.
    EXPECT_FALSE(text.contains(QStringLiteral("Times New Roman")));
    EXPECT_FALSE(text.contains(QStringLiteral("Heading")));
    // No blank paragraph comes before the title, so header destinations add no blocks.
    EXPECT_TRUE(document.begin().text().startsWith(QStringLiteral("Schaakclub")));

    const auto title = formatOf(document, QStringLiteral("Schaakclub"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fontWeight(), QFont::Bold);
    EXPECT_EQ(title->fontPointSize(), 18);
    // The family must come from the fixture's font table through the run's font index.
    EXPECT_EQ(family(document, *title), QStringLiteral("Arial"));
    EXPECT_EQ(blockWith(document, QStringLiteral("Schaakclub")).blockFormat().alignment(),
              Qt::AlignHCenter);
    EXPECT_EQ(formatOf(document, QStringLiteral("45,00"))->fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatOf(document, QStringLiteral("per kwartaal"))->fontItalic());
    EXPECT_TRUE(formatOf(document, QStringLiteral("geïncasseerd"))->fontItalic());
    const auto warning = formatOf(document, QStringLiteral("Let op:"));
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->fontUnderline());
    EXPECT_EQ(warning->foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(family(document, *warning), QStringLiteral("Times New Roman"));
    EXPECT_EQ(blockWith(document, QStringLiteral("de penningmeester")).blockFormat().alignment(),
              Qt::AlignRight);
    EXPECT_EQ(formatOf(document, QStringLiteral("de penningmeester"))->fontPointSize(), 10);
}

TEST(RtfFixtures, ManualFromAnOfficeSuiteLoadsWithTextAndFormatting) {
    QTextDocument document;
    readDocument(fileBytes(fixture(QStringLiteral("manual.rtf"))), document);
    const QString text = textOf(document);
    for (const QString& expected :
         {QStringLiteral("a.1 Doel van het programma"), QStringLiteral("4.1 INVOER LEDEN"),
          QStringLiteral("en vul de velden in.\x2028"
                         "Druk op Enter"),
          QStringLiteral("'Zoë', 'Müller' en 'Françoise'"), QStringLiteral("Naam\tAchternaam"),
          QStringLiteral("Plaats\tWoonplaats"),
          QStringLiteral("Bedragen zoals € 1.234,56 staan rechts uitgelijnd.")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
    EXPECT_TRUE(formatOf(document, QStringLiteral("ledenadministratie"))->fontWeight() ==
                QFont::Bold);
    EXPECT_TRUE(formatOf(document, QStringLiteral("boekhouding"))->fontItalic());
    EXPECT_EQ(formatOf(document, QStringLiteral("Tip:"))->foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(formatOf(document, QStringLiteral("met het filter"))
                     ->hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(blockWith(document, QStringLiteral("Bedragen zoals")).blockFormat().alignment(),
              Qt::AlignJustify);
}

// Another program reads what we write: Debian's unrtf renders the text and the bold run.
TEST(RtfInterop, UnrtfReadsWhatWeWrite) {
    QTextDocument document;
    buildFormattedLetter(document);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("brief.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf::write(document));
    file.close();

    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    // waitForFinished also returns false when the program cannot start, hence the message about it
    // missing.
    ASSERT_TRUE(unrtf.waitForFinished(30000)) << "unrtf is missing (scripts/setup installs it)";
    ASSERT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
    for (const QString& expected :
         {QStringLiteral("Pionier"), QStringLiteral("Beste &lt;voornaam&gt;,"),
          QStringLiteral("per kwartaal"), QStringLiteral("Let op:"), QStringLiteral("Blauw")}) {
        EXPECT_TRUE(html.contains(expected)) << expected.toStdString() << "\n"
                                             << html.toStdString();
    }
    // The title is bold, so a <b> tag shows that unrtf read the formatting as well as the text.
    EXPECT_TRUE(html.contains(QStringLiteral("<b>"))) << html.toStdString();
}

} // namespace

/*
 * Checks the member-letter print. TQuickrepbrief fills a letter template's angle-bracket
 * placeholders once per member of the member table and returns rich-text pages. The letters
 * command reads an RTF letter, selects members with a filter and writes a PDF. The members come
 * from kMembers in table order. The fixture adds them to an open administration, and the command
 * tests add them to a stored one that the command then opens.
 */
#include "core/correspondence/letterprint.h"
#include "core/data/fieldnames.h"
#include "core/rtf/rtf.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// One row of the member table: first name, surname and town.
struct Member {
    QString voornaam;
    QString naam;
    QString plaats;
};

// In the order of the member table, which lists by surname.
const std::vector<Member> kMembers = {
    {"Els", "Bakker", "Zwolle"},    {"Jan", "Berg", "Utrecht"},    {"Piet", "Dijk", "Zwolle"},
    {"Kees", "Smit", "Amersfoort"}, {"Anna", "Visser", "Utrecht"},
};

void addMembers(DbfTable& members) {
    for (const Member& member : kMembers) {
        members.append();
        members.setString(field::kVoornaam, member.voornaam);
        members.setString(field::kNaam, member.naam);
        members.setString(field::kPlaats, member.plaats);
        members.post();
    }
}

// On an open failure the ASSERT returns from this function and only the current test fails. The
// file is closed when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Turns plain text into RTF bytes through rtf::write, so the command tests read a real RTF file.
QByteArray letterRtf(const QString& text) {
    QTextDocument document;
    document.setPlainText(text);
    return rtf::write(document);
}

class LetterPrint : public ::testing::Test {
protected:
    void SetUp() override {
        reporttest::ensureGuiApplication();
        addMembers(administration_.data.ledentabel);
    }

    // Each call prints with a new TQuickrepbrief and default settings over the member table as it
    // is filtered at that moment.
    std::vector<report::Page> print(const QTextDocument& letter) {
        return TQuickrepbrief(report::ReportSettings())
            .pages(letter, administration_.data.ledentabel);
    }

    OpenAdministration administration_;
};

TEST_F(LetterPrint, EveryMemberGetsAPageOfTheirOwnAndTheTemplateStays) {
    QTextDocument letter;
    // Placeholders in lower and upper case are both filled, as the expected texts show.
    letter.setPlainText(QStringLiteral("Beste <voornaam> <NAAM>,\nuit <plaats>"));
    const std::vector<report::Page> pages = print(letter);
    const QStringList texts = reporttest::richTextsOf(pages);
    // A letter that fits one page gives exactly one text per member.
    ASSERT_EQ(texts.size(), int(kMembers.size()));
    for (size_t i = 0; i < kMembers.size(); ++i) {
        EXPECT_EQ(texts[int(i)].toStdString(),
                  QStringLiteral("Beste %1 %2,\nuit %3")
                      .arg(kMembers[i].voornaam, kMembers[i].naam, kMembers[i].plaats)
                      .toStdString());
    }
    // The template document itself is left as it was after printing.
    EXPECT_EQ(letter.toPlainText(), QStringLiteral("Beste <voornaam> <NAAM>,\nuit <plaats>"));
}

TEST_F(LetterPrint, ALetterLongerThanAPageGoesOnAndTheNextMemberStartsAfresh) {
    QStringList lines;
    // 120 lines make the letter run past one page.
    for (int i = 1; i <= 120; ++i) {
        lines << QStringLiteral("<naam> regel %1").arg(i);
    }
    QTextDocument letter;
    letter.setPlainText(lines.join(QLatin1Char('\n')));
    const QStringList texts = reporttest::richTextsOf(print(letter));
    ASSERT_GT(texts.size(), int(kMembers.size()));
    // The page count is a whole multiple of the member count, so every member's letter takes the
    // same number of pages.
    EXPECT_EQ(texts.size() % int(kMembers.size()), 0);
    const int perLetter = texts.size() / int(kMembers.size());
    const QString firstLetter = texts.mid(0, perLetter).join(QLatin1Char('\n'));
    // All 120 lines of the first member's letter are present across its pages.
    EXPECT_EQ(firstLetter.count(QStringLiteral("Bakker regel")), 120);
    EXPECT_TRUE(texts[perLetter].startsWith(QStringLiteral("Berg regel 1\n")));
}

TEST_F(LetterPrint, NoMembersNoLetter) {
    DbfTable& members = administration_.data.ledentabel;
    // The filter rejects every record. The print then gives one page with no rich text, not zero
    // pages.
    members.setFilter([](const RecordView&) { return false; });
    members.setFiltered(true);
    QTextDocument letter;
    letter.setPlainText(QStringLiteral("Beste <naam>"));
    const std::vector<report::Page> pages = print(letter);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(reporttest::itemsOf<report::RichTextItem>(pages.front()).empty());
}

// The headless command over a stored administration.
class LettersCommand : public ::testing::Test {
protected:
    void SetUp() override {
        reporttest::ensureGuiApplication(); // as main() gives the printing commands
        // The tables go out of scope at the end of SetUp, before any command runs.
        OpenedTables data(directory_.path());
        addMembers(data.ledentabel);
    }

    FreshAdministration directory_;
    TempDir output_;
};

TEST_F(LettersCommand, PrintsTheSelectedMembersLetters) {
    const QString letter = output_.file("brief.rtf");
    // Uses a capitalised placeholder alongside lower-case ones.
    writeFile(letter, letterRtf(QStringLiteral("Geachte <Voornaam> <naam> te <plaats>")));
    const QString pdf = output_.file("brieven.pdf");
    const CommandResult result =
        runCommand({"letters", directory_.path(), letter, "--pdf", pdf, "--filter", "Plaats=utr"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("2 brieven"))) << result.out.toStdString();
    const QString words = reporttest::pdfWords(pdf);
    EXPECT_TRUE(words.contains(QStringLiteral("Geachte Jan Berg te Utrecht")));
    EXPECT_TRUE(words.contains(QStringLiteral("Geachte Anna Visser te Utrecht")));
    // The Zwolle members are left out, and no placeholder is left unfilled.
    EXPECT_FALSE(words.contains(QStringLiteral("Zwolle")));
    EXPECT_FALSE(words.contains(QStringLiteral("<naam>")));
}

TEST_F(LettersCommand, RefusesABadLetterAndWritesNothing) {
    const QByteArray whole = letterRtf(QStringLiteral("Geachte <naam>"));
    // The cases are a letter cut off halfway and a plain-text file that is not RTF.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"afgebroken", whole.left(whole.size() / 2)},
        {"geen rtf", QByteArray("Geachte <naam>, dit is gewone tekst")},
    };
    for (const auto& [name, bytes] : cases) {
        const QString letter = output_.file("brief.rtf");
        writeFile(letter, bytes);
        QTextDocument reader;
        // rtf::read must reject these bytes too, and the command must report its message word for
        // word.
        const QString message = rtf::read(bytes, reader);
        ASSERT_FALSE(message.isEmpty()) << name;
        const QString pdf = output_.file("brieven.pdf");
        const CommandResult result =
            runCommand({"letters", directory_.path(), letter, "--pdf", pdf});
        // The command ends with status 1 and does not write the PDF.
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(result.err.trimmed().toStdString(), message.toStdString()) << name;
        EXPECT_FALSE(QFile::exists(pdf)) << name;
    }
}

} // namespace

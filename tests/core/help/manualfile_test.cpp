/*
 * Tests where the help manual is found, read, saved and printed. installedManual picks the manual
 * beside the program, or else the one in share beside the program's bin folder. Once saveManual
 * has written a user copy under XDG_DATA_HOME, manualToRead prefers that copy. loadManual reports
 * missing or unreadable files by path and leaves the document untouched. The print command and
 * manualPages turn the manual into A4 pages. Each test points XDG_DATA_HOME at its own temporary
 * folder and restores the old value afterwards.
 */
#include "core/data/dataerror.h"
#include "core/help/helptopics.h"
#include "core/help/manualfile.h"
#include "core/rtf/rtf.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first, so nested paths such as bin/kiwo can be written. ASSERT_TRUE
    // returns from this helper only.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The RTF bytes of a document holding this plain text, written the way the program writes manuals.
QByteArray manualWith(const QString& text) {
    QTextDocument document;
    document.setPlainText(text);
    return rtf::write(document);
}

// The user's data folder is a throw-away one for each test, never the real one.
class ManualFile : public testing::Test {
protected:
    void SetUp() override {
        reporttest::ensureGuiApplication();
        // The old value is kept so TearDown can put it back.
        previous_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", userData_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previous_); }

    TempDir userData_;
    TempDir program_;
    QByteArray previous_;
};

TEST_F(ManualFile, InstalledBesideTheProgramOrInShareBesideItsBinFolder) {
    const QString program = program_.file("bin/kiwo");
    // An empty file stands in place of the program so its folders exist.
    writeFile(program, "");
    const QString shared = program_.file("share/kiwo/kiwouitleg.rtf");
    // With no manual anywhere, the path beside the program is still returned.
    EXPECT_EQ(help::installedManual(program), program_.file("bin/kiwouitleg.rtf"))
        << "without a manual, the place beside the program is named";
    writeFile(shared, manualWith("gedeeld"));
    // With only the shared copy present, the shared copy is chosen.
    EXPECT_EQ(help::installedManual(program), shared);
    writeFile(program_.file("bin/kiwouitleg.rtf"), manualWith("ernaast"));
    // When both exist, the copy beside the program wins.
    EXPECT_EQ(help::installedManual(program), program_.file("bin/kiwouitleg.rtf"));
}

TEST_F(ManualFile, SavedCopyIsTheUsersAndIsReadFromThenOn) {
    const QString installed = program_.file("kiwouitleg.rtf");
    writeFile(installed, manualWith("1.1 INKOMSTEN\norigineel"));
    // Before any save, the installed manual is the one read.
    EXPECT_EQ(help::manualToRead(installed), installed);

    QTextDocument edited;
    edited.setPlainText("1.1 INKOMSTEN\naangevuld door de penningmeester");
    // The copy goes to a kiwo folder inside the user's data folder, and its path is returned.
    const QString saved = help::saveManual(edited);
    EXPECT_TRUE(saved.startsWith(userData_.path() + "/kiwo/")) << saved.toStdString();
    EXPECT_EQ(help::manualToRead(installed), saved);

    QTextDocument read;
    ASSERT_EQ(help::loadManual(saved, read), QString());
    EXPECT_EQ(read.toPlainText(), edited.toPlainText());
    QFile original(installed);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The installed manual stays byte for byte as written.
    EXPECT_EQ(original.readAll(), manualWith("1.1 INKOMSTEN\norigineel"));

    // A second save replaces the copy whole and leaves no temporary file behind.
    edited.setPlainText("kort");
    help::saveManual(edited);
    ASSERT_EQ(help::loadManual(saved, read), QString());
    EXPECT_EQ(read.toPlainText(), "kort");
    // After saving, the user's folder holds the manual file and nothing else.
    EXPECT_EQ(QDir(QFileInfo(saved).absolutePath()).entryList(QDir::Files),
              QStringList{"kiwouitleg.rtf"});
}

TEST_F(ManualFile, SaveThatCannotWriteSaysSoAndKeepsTheCopy) {
    QTextDocument first;
    first.setPlainText("eerste");
    const QString saved = help::saveManual(first);
    // The user's data folder becomes a file: no folder can be made there.
    const QString blocked = userData_.file("geblokkeerd");
    writeFile(blocked, "");
    // The first copy was saved under the old data folder; only later saves see this file path.
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    QTextDocument second;
    second.setPlainText("tweede");
    // The failed save throws DataError.
    EXPECT_THROW(help::saveManual(second), DataError);

    QTextDocument read;
    // The copy from the first save is still readable and unchanged.
    ASSERT_EQ(help::loadManual(saved, read), QString());
    EXPECT_EQ(read.toPlainText(), "eerste");
}

TEST_F(ManualFile, UnreadableManualGivesAMessageAndLeavesTheText) {
    const struct {
        const char* name;
        QByteArray bytes; // empty: no file at all
        const char* says;
    } cases[] = {
        {"missing", {}, "niet gevonden"},
        {"truncated", manualWith("afgebroken tekst").chopped(3), "kan niet worden gelezen"},
        {"not rtf", "gewone tekst", "kan niet worden gelezen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = program_.file(QString::fromLatin1(c.name) + ".rtf");
        // The missing case writes no file at all.
        if (!c.bytes.isEmpty()) {
            writeFile(path, c.bytes);
        }
        QTextDocument document;
        document.setPlainText("wat er stond");
        const QString message = help::loadManual(path, document);
        // The message gives the reason and the file's path, and the document keeps its previous
        // text.
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << message.toStdString();
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_EQ(document.toPlainText(), "wat er stond");
    }
    EXPECT_FALSE(QFileInfo::exists(program_.file("missing.rtf"))) << "no empty manual is made";
}

TEST_F(ManualFile, PrintCommandPrintsTheWholeManual) {
    FreshAdministration administration;
    QStringList paragraphs;
    // 120 numbered lines run to several pages, so finding the first and the last line shows every
    // page was printed.
    for (int chapter = 1; chapter <= 120; ++chapter) {
        paragraphs << QStringLiteral("Hoofdstuk %1 van de handleiding").arg(chapter);
    }
    QTextDocument manual;
    manual.setPlainText(paragraphs.join('\n'));
    // Saved as the user's copy, which the print command then reads.
    help::saveManual(manual);

    const QString pdf = administration.file("handleiding.pdf");
    const CommandResult result =
        runCommand({"print", administration.path(), "handleiding", "--pdf", pdf});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The command's output reports sheets ("bladen").
    EXPECT_TRUE(result.out.contains("bladen")) << result.out.toStdString();
    const QString words = reporttest::pdfWords(pdf);
    EXPECT_TRUE(words.contains("Hoofdstuk 1 van de handleiding"));
    EXPECT_TRUE(words.contains("Hoofdstuk 120 van de handleiding"));
}

TEST_F(ManualFile, PrintCommandRefusesAnUnreadableManualByName) {
    FreshAdministration administration;
    // A user copy with its last 5 bytes cut off cannot be read.
    writeFile(help::userManual(), manualWith("afgebroken handleiding").chopped(5));
    const QString pdf = administration.file("handleiding.pdf");
    const CommandResult result =
        runCommand({"print", administration.path(), "handleiding", "--pdf", pdf});
    // The command fails, names the unreadable file on stderr and writes no PDF.
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(result.err.contains(help::userManual())) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(ManualFile, PagesAreA4AndKeepTheTextSize) {
    QTextDocument manual;
    manual.setPlainText(QStringLiteral("regel\n").repeated(200));
    QFont font = manual.defaultFont();
    font.setPointSize(12);
    manual.setDefaultFont(font);
    const std::vector<report::Page> pages = help::manualPages(manual);
    ASSERT_GE(pages.size(), 2u);
    // 257 mm of text at 12 points (about 14 points a line) is 50 to 60 lines a page.
    EXPECT_GE(pages.size(), 200u / 60u);
    EXPECT_LE(pages.size(), 200u / 50u + 1u);
    for (const report::Page& page : pages) {
        // Page size is in millimetres, A4 portrait.
        EXPECT_EQ(page.size, QSizeF(210, 297));
    }
}

} // namespace

/*
 * Checks the help viewer that function screens open with their Help button, using a generated
 * manual written as RTF beside the program. init points XDG_DATA_HOME at a temporary folder for
 * each test, so the user's saved copy of the manual lands there, and cleanup removes it. start
 * builds the main screen and can write the manual. pressHelpOn gets back to the main screen if
 * needed, opens a function screen and presses its Help, after which viewer finds the help window
 * by its title. The tests check which heading stands at the top, the search menu jumps, saving to
 * the user copy, the question asked over unsaved edits, a missing manual and printing.
 */
#include "core/help/helptopics.h"
#include "core/help/manualfile.h"
#include "core/rtf/rtf.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/help/uitlegkiwo.h"
#include "ui/shell/functionscreen.h"
#include "ui/widgets/richtexteditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

using F = TForm1::Function;

// Sixty lines of text under each heading, so that every heading can stand at the top.
QString chapter(const QString& heading) {
    // Each line names its heading and line number, for example "Uitleg bij 5.3 SCHONE LEI, regel
    // 60.", which the print test looks for in the PDF.
    QStringList lines{heading};
    for (int line = 1; line <= 60; ++line) {
        lines << QStringLiteral("Uitleg bij %1, regel %2.").arg(heading).arg(line);
    }
    return lines.join(QLatin1Char('\n'));
}

// A manual with a table of contents that names the member chapter in small letters, then a
// chapter for every screen and "5.3 SCHONE LEI".
QString manualText() {
    // The contents list names two headings in small letters ahead of their chapters. A jump that
    // stopped on one of them would fail the top-line checks, which compare against the headings in
    // capitals.
    QStringList chapters{QStringLiteral("Inhoud\n4.1 invoer leden\n3.3 begroting")};
    for (const QString& topic : help::screenTopics()) {
        chapters << chapter(topic);
    }
    // "5.3 SCHONE LEI" is added last, outside the screen topics, and the search menu test jumps to
    // it.
    chapters << chapter(QStringLiteral("5.3 SCHONE LEI"));
    return chapters.join(QLatin1Char('\n'));
}

// Creates the folder if needed, then stores the plain text as RTF through rtf::write. A failed
// open fails the test through QVERIFY, which returns only from this helper.
void writeManual(const QString& path, const QString& text) {
    QTextDocument document;
    document.setPlainText(text);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf::write(document));
}

// Returns an empty string when the file cannot be opened, so any contains check on a missing file
// comes out false.
QString readManual(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QTextDocument document;
    rtf::read(file.readAll(), document);
    return document.toPlainText();
}

// Returns null when no visible window has the title "Uitleg KIWO+" or when that window is not a
// TForm37.
TForm37* viewer() {
    return qobject_cast<TForm37*>(MainScreenTestbed::visibleWindow(QStringLiteral("Uitleg KIWO+")));
}

// The text of the line at the top of the viewer's window.
QString topLine(TForm37& shown) {
    // Pending events are processed first, so any scrolling has taken effect before the block at
    // point (4, 4), just inside the top left corner, is read.
    QApplication::processEvents();
    RichTextEditor& editor = shown.editor();
    return editor.cursorForPosition(QPoint(4, 4)).block().text();
}

// The function screen in front.
FunctionScreen* screenInFront() {
    // Returns the first visible FunctionScreen among the top-level widgets, or null when none is
    // visible.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* screen = qobject_cast<FunctionScreen*>(widget); screen && screen->isVisible()) {
            return screen;
        }
    }
    return nullptr;
}

} // namespace

class UitlegKiwoTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyHelpButtonOpensItsChapterAtTheTop_data();
    void everyHelpButtonOpensItsChapterAtTheTop();
    void searchMenuJumps();
    void closingForgetsTheTopic();
    void savedEditsComeBackAtTheNextHelp();
    void helpOverUnsavedEditsAsks_data();
    void helpOverUnsavedEditsAsks();
    void missingManualIsNamedAndNotCreated();
    void printsTheWholeManualUnderItsPath();

private:
    // The main screen, with the manual installed beside the program.
    std::unique_ptr<MainScreenTestbed> start(bool withManual = true);
    // Opens the screen of the main-screen button and presses its "Help".
    void pressHelpOn(MainScreenTestbed& program, F function);
    QString installedManual(MainScreenTestbed& program) const;

    // A temporary folder used as XDG_DATA_HOME for one test; the user's manual copy must lie under
    // its path.
    std::unique_ptr<QTemporaryDir> userData_;
};

void UitlegKiwoTest::init() {
    userData_ = std::make_unique<QTemporaryDir>();
    // This is set before any MainScreenTestbed exists, and savedEditsComeBackAtTheNextHelp checks
    // that help::userManual then lies under this folder.
    qputenv("XDG_DATA_HOME", userData_->path().toUtf8());
}

void UitlegKiwoTest::cleanup() {
    qunsetenv("XDG_DATA_HOME");
    userData_.reset();
}

QString UitlegKiwoTest::installedManual(MainScreenTestbed& program) const {
    // The manual sits under help::kManualName in the folder of the program path held in the test
    // bed's state.
    return QFileInfo(program.state().programPath).absoluteDir().filePath(help::kManualName);
}

std::unique_ptr<MainScreenTestbed> UitlegKiwoTest::start(bool withManual) {
    auto program = std::make_unique<MainScreenTestbed>();
    if (withManual) {
        writeManual(installedManual(*program), manualText());
    }
    return program;
}

void UitlegKiwoTest::pressHelpOn(MainScreenTestbed& program, F function) {
    // A screen opened by an earlier call hides the main screen. That screen is closed first and
    // the main screen awaited, so one test can open help from several screens in turn.
    if (!program.mainScreen().isVisible()) {
        if (FunctionScreen* open = screenInFront()) {
            open->close();
        }
        QTRY_VERIFY(program.mainScreen().isVisible());
    }
    QVERIFY(program.mainScreen().button(function)->isEnabled());
    user::click(program.mainScreen().button(function));
    FunctionScreen* screen = screenInFront();
    QVERIFY(screen);
    QAbstractButton* help = user::buttonLabelled(*screen, QStringLiteral("Help"));
    QVERIFY(help);
    QVERIFY(help->isEnabled());
    user::click(help);
    QVERIFY(screen->isVisible()); // the viewer stands beside the screen
}

void UitlegKiwoTest::everyHelpButtonOpensItsChapterAtTheTop_data() {
    QTest::addColumn<F>("function");
    QTest::addColumn<QString>("topic");
    // Each row pairs a main-screen function with the heading its help must open at; the heading
    // also names the row.
    const struct {
        F function;
        const char* topic;
    } screens[] = {
        {F::Inkomsten, "1.1 INKOMSTEN"},
        {F::VerwerkenTeOntvangen, "1.2 TE ONTVANGEN"},
        {F::Uitgaven, "1.3 UITGAVEN"},
        {F::VerwerkenTeBetalen, "1.4 TE BETALEN"},
        {F::Kruisposten, "1.5 KRUISPOSTEN"},
        {F::InkoopInvesteringen, "1.6 INKOOP INVENTARIS"},
        {F::OverzichtTeOntvangen, "2.1 TE ONTVANGEN"},
        {F::OverzichtTeBetalen, "2.2 TE BETALEN"},
        {F::RekeningOverzicht, "2.5 REKENING OVERZICHT"},
        {F::Journaalmutaties, "2.6 JOURNAALMUTATIES"},
        {F::Backup, "3.1 BACKUP"},
        {F::Restore, "3.2 RESTORE"},
        {F::Begroting, "3.3 BEGROTING"},
        {F::BegrotingVoortgang, "3.3a VOORTGANG"},
        {F::Afschrijvingen, "3.4 AFSCHRIJVINGEN"},
        {F::JaarAfsluiten, "3.5 JAAR AFSLUITEN"},
        {F::InvoerLeden, "4.1 INVOER LEDEN"},
        {F::Contributies, "4.2 CONTRIBUTIES"},
        {F::Rekeningen, "5.1 REKENINGEN"},
        {F::StartBalans, "5.2 START BALANS"},
        {F::Instellingen, "5.4 INSTELLINGEN"},
    };
    for (const auto& screen : screens) {
        QTest::newRow(screen.topic) << screen.function << QString::fromLatin1(screen.topic);
    }
}

void UitlegKiwoTest::everyHelpButtonOpensItsChapterAtTheTop() {
    QFETCH(F, function);
    QFETCH(QString, topic);
    auto program = start();
    pressHelpOn(*program, function);
    TForm37* shown = viewer();
    QVERIFY(shown);
    QCOMPARE(shown->helpTopic(), topic);
    // The viewer's topic, the line at the top of the view and the line holding the text cursor
    // must all be the heading.
    QCOMPARE(topLine(*shown), topic);
    QCOMPARE(shown->editor().textCursor().block().text(), topic);
}

void UitlegKiwoTest::searchMenuJumps() {
    auto program = start();
    pressHelpOn(*program, F::InvoerLeden);
    TForm37* shown = viewer();
    QVERIFY(shown);
    const struct {
        QStringList path;
        // Each path is the chain of menu titles from the menu bar down to the action.
        const char* heading;
    } jumps[] = {
        {{"Zoeken", "Opties", "Begroting"}, "3.3 BEGROTING"},
        {{"Zoeken", "Opzetten administratie", "Schone lei"}, "5.3 SCHONE LEI"},
        {{"Zoeken", "Verwerken", "Inkomsten"}, "1.1 INKOMSTEN"},
    };
    for (const auto& jump : jumps) {
        user::choose(*shown, jump.path);
        QCOMPARE(topLine(*shown), QString::fromLatin1(jump.heading));
        QCOMPARE(shown->helpTopic(), QString::fromLatin1(jump.heading));
    }
    // A chapter the manual lacks leaves the view at its end.
    user::choose(*shown, {"Zoeken", "Overzichten", "Balans"});
    // The topic still takes the missing heading "2.3 BALANS", and the scroll bar must stand at its
    // maximum.
    QCOMPARE(shown->helpTopic(), QStringLiteral("2.3 BALANS"));
    QCOMPARE(shown->editor().verticalScrollBar()->value(),
             shown->editor().verticalScrollBar()->maximum());
}

void UitlegKiwoTest::closingForgetsTheTopic() {
    auto program = start();
    pressHelpOn(*program, F::Contributies);
    TForm37* shown = viewer();
    QVERIFY(shown);
    // Closing through Files > Sluiten must clear the topic, so the main screen's own Help
    // afterwards opens at the start of the manual, "Inhoud".
    user::choose(*shown, {"Files", "Sluiten"});
    QVERIFY(!shown->isVisible());
    QVERIFY(shown->helpTopic().isEmpty());

    screenInFront()->close();
    QTRY_VERIFY(program->mainScreen().isVisible());
    user::click(program->mainScreen().button(F::Help));
    QVERIFY(viewer());
    QVERIFY(viewer()->helpTopic().isEmpty());
    QCOMPARE(topLine(*viewer()), QStringLiteral("Inhoud"));
    QVERIFY(program->mainScreen().isVisible());
}

void UitlegKiwoTest::savedEditsComeBackAtTheNextHelp() {
    auto program = start();
    pressHelpOn(*program, F::InvoerLeden);
    TForm37* shown = viewer();
    QVERIFY(shown);
    // End puts the cursor at the end of the heading line the viewer opened on, so the typed text
    // lands right after "4.1 INVOER LEDEN".
    QTest::keyClick(&shown->editor(), Qt::Key_End);
    QTest::keyClicks(&shown->editor(), QStringLiteral(" (bijgewerkt)"));
    user::choose(*shown, {"Files", "Opslaan"});

    // The save must go to the user copy under the temporary folder, and the status bar must name
    // that path. The installed manual must stay without the edit.
    const QString copy = help::userManual();
    QVERIFY(copy.startsWith(userData_->path()));
    QVERIFY(shown->statusBar()->currentMessage().contains(copy));
    QVERIFY(readManual(copy).contains(QStringLiteral("4.1 INVOER LEDEN (bijgewerkt)")));
    QVERIFY(!readManual(installedManual(*program)).contains(QStringLiteral("bijgewerkt")));
    user::choose(*shown, {"Files", "Sluiten"});

    // The next Help, from another screen, must load the user copy instead of the installed manual
    // and still open at that screen's heading.
    pressHelpOn(*program, F::Inkomsten);
    QCOMPARE(viewer()->manualPath(), copy);
    QVERIFY(
        viewer()->editor().toPlainText().contains(QStringLiteral("4.1 INVOER LEDEN (bijgewerkt)")));
    QCOMPARE(topLine(*viewer()), QStringLiteral("1.1 INKOMSTEN"));
}

void UitlegKiwoTest::helpOverUnsavedEditsAsks_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("editsKept");
    QTest::newRow("Nee keeps the edits") << QStringLiteral("Nee") << true;
    QTest::newRow("Ja reads the manual again") << QStringLiteral("Ja") << false;
}

void UitlegKiwoTest::helpOverUnsavedEditsAsks() {
    QFETCH(QString, answer);
    QFETCH(bool, editsKept);
    auto program = start();
    pressHelpOn(*program, F::InvoerLeden);
    TForm37* shown = viewer();
    QVERIFY(shown);
    // The cursor stands at the start of the heading, so the heading line becomes "notitie 4.1
    // INVOER LEDEN".
    QTest::keyClicks(&shown->editor(), QStringLiteral("notitie "));

    QString question;
    // The handler is installed before the click that opens the message box. It records the
    // question and answers with the button of this row.
    user::whenAsked([&](QMessageBox* box) {
        question = box->text();
        user::click(user::buttonLabelled(*box, answer));
    });
    QAbstractButton* help = user::buttonLabelled(*screenInFront(), QStringLiteral("Help"));
    user::click(help);

    // "Nee" keeps the edits and the modified flag, while "Ja" reads the manual again and drops
    // both. Either way the top line ends with the heading, which the endsWith check allows for.
    QVERIFY(question.contains(QStringLiteral("gewijzigd")));
    QCOMPARE(shown->editor().toPlainText().contains(QStringLiteral("notitie 4.1 INVOER LEDEN")),
             editsKept);
    QCOMPARE(shown->editor().document()->isModified(), editsKept);
    QCOMPARE(topLine(*shown).endsWith(QStringLiteral("4.1 INVOER LEDEN")), true);
}

void UitlegKiwoTest::missingManualIsNamedAndNotCreated() {
    // With no manual written, the viewer must show "niet gevonden" together with the installed
    // path, and neither that file nor the user copy may be created.
    auto program = start(false);
    pressHelpOn(*program, F::InvoerLeden);
    TForm37* shown = viewer();
    QVERIFY(shown);
    const QString text = shown->editor().toPlainText();
    QVERIFY2(text.contains(QStringLiteral("niet gevonden")), qPrintable(text));
    QVERIFY2(text.contains(installedManual(*program)), qPrintable(text));
    QVERIFY(!QFileInfo::exists(installedManual(*program)));
    QVERIFY(!QFileInfo::exists(help::userManual()));
}

void UitlegKiwoTest::printsTheWholeManualUnderItsPath() {
    auto program = start();
    pressHelpOn(*program, F::InvoerLeden);
    TForm37* shown = viewer();
    QVERIFY(shown);
    const QString pdf = userData_->filePath(QStringLiteral("handleiding.pdf"));
    QString jobTitle;
    // The handler takes the place of a user in the print dialog: it sends output to a PDF in the
    // temporary folder, records the job name and accepts the dialog.
    user::whenDialogOpens([&](QWidget* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        QVERIFY(print);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        jobTitle = print->printer()->docName();
        print->done(QDialog::Accepted); // as OK, keeping the file chosen above
    });
    user::choose(*shown, {"Files", "Afdrukken"});

    // The print job must be named after the manual's path. pdftotext then reads the PDF back to
    // standard output, and finding both the first line and the very last line of the manual shows
    // that the whole text was printed.
    QCOMPARE(jobTitle, installedManual(*program));
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QString words = QString::fromUtf8(reader.readAllStandardOutput());
    QVERIFY(words.contains(QStringLiteral("Inhoud")));
    QVERIFY(words.contains(QStringLiteral("Uitleg bij 5.3 SCHONE LEI, regel 60.")));
}

KIWO_QTEST(UitlegKiwoTest)

#include "uitlegkiwo_test.moc"

/*
 * Tests two correspondence screens, each opened through a ScreenTestbed whose members table holds
 * the same five members: TForm22 filters and counts members, and TForm19 merges a letter template
 * per member and saves and reads letter files. Form19Test keeps its testbed in bed_, so that
 * file() and a second TForm19 reach the same data and state as the screen from the last open().
 * Answers to modal dialogs and questions are registered with user::whenDialogOpens or
 * user::whenAsked before the menu choice that opens them. A dialog that only opens after a
 * question is registered from inside that question's callback.
 */
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/rtf/rtf.h"
#include "savedialog.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/correspondence/stanbrief.h"
#include "ui/correspondence/standaardbrief.h"
#include "ui/shell/main.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/richtexteditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

namespace {

// One row of the members table; every field is written with setString, and an empty email stands
// for a member without an address.
struct Member {
    const char* naam;
    const char* voornaam;
    const char* straat;
    const char* plaats;
    const char* email;
};

// The five members give each filter case a known count: two live in Zwolle and two in Utrecht,
// three streets contain "weg" (Dorpsweg, Molenweg, Kerkweg), and only Berg has no e-mail.
const Member kMembers[] = {
    {"Bakker", "Els", "Dorpsweg 1", "Zwolle", "els@bakker.nl"},
    {"Berg", "Jan", "Kerkstraat 2", "Utrecht", ""},
    {"Dijk", "Piet", "Molenweg 3", "Zwolle", "piet@dijk.nl"},
    {"Smit", "Kees", "Stationsplein 4", "Amersfoort", "kees@smit.nl"},
    {"Visser", "Anna", "Kerkweg 5", "Utrecht", "anna@visser.nl"},
};

// Appends and posts one record per entry of kMembers, in that order; the print test expects its
// five pages in this same order.
void addMembers(DbfTable& members) {
    for (const Member& member : kMembers) {
        members.append();
        members.setString(field::kNaam, member.naam);
        members.setString(field::kVoornaam, member.voornaam);
        members.setString(field::kStraat, member.straat);
        members.setString(field::kPlaats, member.plaats);
        members.setString(field::kEmail, member.email);
        members.post();
    }
}

} // namespace

// "Mailing": the members the filter lets through, and their count.
class Form22Test : public QObject {
    Q_OBJECT

private slots:
    void filterBoxesNarrowTheCountAndClosingEmptiesThem() {
        ScreenTestbed<TForm22> bed;
        addMembers(bed.data().ledentabel);
        TForm22& screen = bed.open();
        // With no filter text, the count label shows all five members.
        auto* count = screen.findChild<QLabel*>("TotaalGetoond");
        QCOMPARE(count->text(), QString("5"));
        struct Case {
            const char* field;
            const char* text;
            const char* shown;
        };
        // Straat and Email find their text anywhere; the other boxes at the start; capitals
        // never matter.
        const Case cases[] = {
            {"Plaats", "UTR", "2"}, {"Straat", "weg", "3"}, {"Email", "DIJK", "1"},
            {"Naam", "b", "2"},     {"Naam", "erg", "0"},
        };
        // Each case clears its box afterwards, so the next case starts again from all five;
        // otherwise the filters would combine. For example, "erg" in Naam gives 0 because Berg
        // contains it but does not start with it.
        for (const Case& test : cases) {
            QLineEdit* box = screen.filter().editFor(test.field);
            user::retype(box, test.text);
            QCOMPARE(count->text(), QString(test.shown));
            user::retype(box, QString());
        }
        // Lowercase "zwolle" still matches both Zwolle members, because capitals do not count.
        user::retype(screen.filter().editFor("Plaats"), "zwolle");
        QCOMPARE(count->text(), QString("2"));
        // Closing empties the filter boxes but leaves all five records in the table.
        screen.close();
        QCOMPARE(screen.filter().editFor("Plaats")->text(), QString());
        QCOMPARE(bed.data().ledentabel.recordCount(), 5);
    }

    // Both e-mail buttons start disabled, and their tooltip is TForm1::kNotYetAvailable.
    void emailButtonsWaitForTheirScreens() {
        ScreenTestbed<TForm22> bed;
        TForm22& screen = bed.open();
        for (QPushButton* button : {screen.sentMailButton(), screen.emailButton()}) {
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), TForm1::kNotYetAvailable);
        }
    }
};

// The letter editor: merged prints, and saving and reading letter files.
class Form19Test : public QObject {
    Q_OBJECT

private:
    // Replaced on each open(), so helpers and a second editor work on the testbed of the current
    // test.
    std::unique_ptr<ScreenTestbed<TForm19>> bed_;

    TForm19& open() {
        bed_ = std::make_unique<ScreenTestbed<TForm19>>();
        // Points the screen state's data directory at the testbed data's directory, so saved files
        // land where file() looks for them.
        bed_->state().dataDirectory = bed_->data().dataDirectory();
        addMembers(bed_->data().ledentabel);
        TForm19& screen = bed_->open();
        // Waits until the window is exposed, so typing and menu choices reach a shown screen.
        QTest::qWaitForWindowExposed(&screen);
        return screen;
    }
    // Builds a path in the data directory; for example, "goed.rtf" becomes
    // "<dataDirectory>/goed.rtf".
    QString file(const QString& name) { return bed_->state().dataDirectory + "/" + name; }
    static void typeLetter(TForm19& screen, const QString& text) {
        user::type(&screen.editor(), text);
    }
    // Answers the file dialog with the name and OK.
    static void answerFileDialog(const QString& name) {
        // Captures name by value, because the helper returns before the dialog opens and runs this
        // callback.
        user::whenDialogOpens([name](QWidget* dialog) {
            user::retype(dialog->findChild<QLineEdit*>("Bestandsnaam"), name);
            user::click(dialog->findChild<QPushButton*>("OK"));
        });
    }

private slots:
    // The placeholders <Voornaam> and <NAAM> are filled in for each member whatever their
    // capitals. This gives five pages from "Beste Els Bakker" to "Beste Anna Visser", while the
    // editor keeps the unmerged template.
    void printsOneLetterPerMemberAndKeepsTheTemplate() {
        TForm19& screen = open();
        typeLetter(screen, "Beste <Voornaam> <NAAM>");
        user::choose(screen, {"Uitvoer", "Afdrukken"});
        ReportPreview* preview = screen.preview().preview();
        QVERIFY(preview);
        QCOMPARE(preview->pages().size(), size_t(5));
        QCOMPARE(reporttest::richTextsOf(preview->pages()).join(QLatin1Char('|')),
                 QString("Beste Els Bakker|Beste Jan Berg|Beste Piet Dijk|Beste Kees Smit|"
                         "Beste Anna Visser"));
        QCOMPARE(screen.editor().toPlainText(), QString("Beste <Voornaam> <NAAM>"));
        preview->close();
    }

    void anEmptySelectionPrintsNoLetter() {
        TForm19& screen = open();
        DbfTable& members = bed_->data().ledentabel;
        // A filter that rejects every record, once switched on, leaves no member to print.
        members.setFilter([](const RecordView&) { return false; });
        members.setFiltered(true);
        typeLetter(screen, "Beste <naam>");
        user::choose(screen, {"Uitvoer", "Afdrukken"});
        ReportPreview* preview = screen.preview().preview();
        QVERIFY(preview);
        // The preview still has one page, but that page carries no rich text, so the joined text
        // is empty.
        QCOMPARE(preview->pages().size(), size_t(1));
        QCOMPARE(reporttest::richTextsOf(preview->pages()).join(QLatin1Char('|')), QString());
        preview->close();
    }

    // A name typed without an extension is saved as "uitnodiging.rtf", and that file becomes the
    // editor's currentFile.
    void savingAddsRtfAndAsksBeforeOverwritingAnotherFile() {
        TForm19& screen = open();
        typeLetter(screen, "Eerste brief <naam>");
        answerFileDialog("uitnodiging");
        user::choose(screen, {"Files", "Opslaan"});
        QCOMPARE(readBack(file("uitnodiging.rtf")), QString("Eerste brief <naam>"));
        QCOMPARE(screen.currentFile(), file("uitnodiging.rtf"));

        // A second editor of the same kind (the e-mail editor is one) keeps its own file: saving
        // over the letter asks, and "Nee" leaves the letter as it was.
        TForm19 other(bed_->data(), bed_->state());
        // A second editor built on the same data and state, so it saves into the same directory.
        other.show();
        typeLetter(other, "Andere tekst");
        // The helper answers "Nee" to the overwrite question and then cancels the reopened dialog.
        const QString question =
            saveRefusingOverwrite(other, {"Files", "Opslaan"}, "uitnodiging.rtf");
        QVERIFY2(question.contains("bestaat al"), qPrintable(question));
        QCOMPARE(readBack(file("uitnodiging.rtf")), QString("Eerste brief <naam>"));
        // After the refusal, the second editor still has no file of its own.
        QCOMPARE(other.currentFile(), QString());

        // A name with an extension stays as typed.
        answerFileDialog("kopie.txt");
        // "kopie.txt" keeps its extension, and readBack still reads its contents back as "Andere
        // tekst".
        user::choose(other, {"Files", "Opslaan"});
        QCOMPARE(readBack(file("kopie.txt")), QString("Andere tekst"));
    }

    // With no edits, Opslaan opens no dialog and writes no file.
    void saveOnAnUneditedTextOpensNothing() {
        TForm19& screen = open();
        bool opened = false;
        // After 200 ms, closes any modal widget that did open, so the test cannot hang; the 400 ms
        // wait below lets this timer fire before the check.
        QTimer::singleShot(200, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        user::choose(screen, {"Files", "Opslaan"});
        QTest::qWait(400);
        QVERIFY(!opened);
        // The data directory must hold no .rtf file afterwards.
        QVERIFY(QDir(bed_->state().dataDirectory).entryList({"*.rtf"}, QDir::Files).isEmpty());
    }

    void readingAskedFirstAndABrokenFileChangesNothing() {
        TForm19& screen = open();
        QTextDocument good;
        good.setPlainText("Uit een bestand <naam>");
        const QByteArray bytes = rtf::write(good);
        {
            QFile whole(file("goed.rtf"));
            QVERIFY(whole.open(QIODevice::WriteOnly));
            whole.write(bytes);
            QFile cut(file("kapot.rtf"));
            QVERIFY(cut.open(QIODevice::WriteOnly));
            // A truncated copy holding the first half of a valid RTF stream; for example, 200
            // bytes keep 100.
            cut.write(bytes.left(bytes.size() / 2));
        }

        // Unsaved edits: "inlezen" asks, and "Nee" keeps them without opening the dialog.
        typeLetter(screen, "Nog niet bewaard");
        QString question;
        // Records the question about unsaved edits and answers No.
        user::whenAsked(question, QMessageBox::No);
        user::choose(screen, {"Files", "inlezen"});
        QVERIFY(!question.isEmpty());
        QCOMPARE(screen.editor().toPlainText(), QString("Nog niet bewaard"));

        // The file dialog is queued from inside the question's callback, because it only opens
        // after Yes.
        user::whenAsked([](QMessageBox* box) {
            box->button(QMessageBox::Yes)->click();
            answerFileDialog("goed.rtf");
        });
        user::choose(screen, {"Files", "inlezen"});
        QCOMPARE(screen.editor().toPlainText(), QString("Uit een bestand <naam>"));

        QString shown;
        answerFileDialog("kapot.rtf");
        // Captures the message shown when the broken file fails to read.
        user::whenAsked(shown);
        user::choose(screen, {"Files", "inlezen"});
        QTextDocument reader;
        // The message shown equals what rtf::read reports for the same half of the bytes.
        QCOMPARE(shown, rtf::read(bytes.left(bytes.size() / 2), reader));
        // A failed read leaves both the text and currentFile from goed.rtf.
        QCOMPARE(screen.editor().toPlainText(), QString("Uit een bestand <naam>"));
        QCOMPARE(screen.currentFile(), file("goed.rtf"));
    }
};

// Registers both test classes with the test runner.
KIWO_QTEST(Form22Test)
KIWO_QTEST(Form19Test)
#include "stanbrief_test.moc"

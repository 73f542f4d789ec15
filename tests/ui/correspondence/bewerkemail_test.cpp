/*
 * Tests the TForm25 e-mail editor, reached from the main screen through the TForm22 "Mailing"
 * screen, with mail sent to a local SmtpTestServer. Each send test adds members to ledentabel and
 * writes sender and server into the settings file in the data directory. It then types a template
 * with placeholders such as <voornaam> and <NAAM>. Sending runs in the background, so tests wait
 * with timeouts for the popup, a message box or the end of screen->run(). Only then do they check
 * what the server received, the rows in mailtjestabel and the status panel colours. SentPopupTest
 * checks the TForm24 popup on its own.
 */
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/rtf/rtf.h"
#include "core/settings/settingsfiles.h"
#include "savedialog.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "support/smtptestserver.h"
#include "ui/correspondence/bewerkemail.h"
#include "ui/correspondence/stanbrief.h"
#include "ui/correspondence/verzonderok.h"
#include "ui/widgets/mailstatuspanels.h"
#include "ui/widgets/richtexteditor.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// A member as addMembers writes it: last name, first name and e-mail address.
struct Member {
    const char* naam;
    const char* voornaam;
    const char* email;
};

} // namespace

// "Bewerken e-mail": the e-mail to the members the "Mailing" screen chose, sent to a real SMTP
// server.
class EmailEditorTest : public QObject {
    Q_OBJECT

private:
    using Panel = MailStatusPanels::Panel;
    std::unique_ptr<MainScreenTestbed> program_;

    // Appends and posts one ledentabel record per member, in the order given. The order of the
    // received messages checked below follows it.
    void addMembers(std::initializer_list<Member> members) {
        DbfTable& table = program_->data().ledentabel;
        for (const Member& member : members) {
            table.append();
            table.setString(field::kNaam, member.naam);
            table.setString(field::kVoornaam, member.voornaam);
            table.setString(field::kEmail, member.email);
            table.post();
        }
    }

    // Loads the settings file, replaces the sender and server fields, and saves it back, so the
    // other settings stay as loaded. The third send test changes these values between sends while
    // the editor is already open.
    void setServer(const QString& host, const QString& port) {
        const QString directory = program_->state().dataDirectory;
        SettingsRecord settings =
            settingsfiles::loadSettings(directory, settingsfiles::Creator::SettingsReload);
        settings.senderAddress = QStringLiteral("secretaris@club.nl");
        settings.senderName = QStringLiteral("De Secretaris");
        settings.smtpServer = host;
        settings.port = port;
        settingsfiles::saveSettings(directory, settings);
    }

    // Returns null when the visible window titled Mailing is not a TForm22.
    TForm22* openMailing() {
        user::click(program_->mainScreen().button(TForm1::Function::Mailing));
        return qobject_cast<TForm22*>(MainScreenTestbed::visibleWindow("Mailing"));
    }

    // From the main screen over "Mailing" into the e-mail editor, with the text typed in.
    TForm25* openEditor(const QString& text) {
        TForm22* mailing = openMailing();
        // With the e-mail button disabled there is no editor to open, and the caller's QVERIFY
        // fails on the null.
        if (!mailing || !mailing->emailButton()->isEnabled()) {
            return nullptr;
        }
        user::click(mailing->emailButton());
        auto* editor = qobject_cast<TForm25*>(MainScreenTestbed::visibleWindow("Bewerken e-mail"));
        if (editor) {
            // Types only after the window is active, so the keystrokes reach the editor.
            QTest::qWaitForWindowActive(editor);
            user::type(&editor->editor(), text);
        }
        return editor;
    }

    // Collects the Mnaam of every log record from first to end, trimmed of surrounding spaces so
    // the names compare exactly.
    QStringList logNames() {
        DbfTable& log = program_->data().mailtjestabel;
        QStringList names;
        for (log.first(); !log.eof(); log.next()) {
            names << log.asString("Mnaam").trimmed();
        }
        return names;
    }

    // True only when every panel from index 0 up to and including SendStarted has the idle colour.
    static bool allGrey(TForm25* screen) {
        for (int panel = 0; panel <= int(Panel::SendStarted); ++panel) {
            if (screen->panels()->colour(Panel(panel)) != MailStatusPanels::idleColour()) {
                return false;
            }
        }
        return true;
    }

private slots:
    void init() { program_ = std::make_unique<MainScreenTestbed>(); }
    void cleanup() { program_.reset(); }

    // Three chosen members, one without "@": two personal messages, two log rows, the popup,
    // and the template still in the editor afterwards.
    void sendsEveryMemberWithAnAddressAPersonalMessage() {
        // The server listens on a port of its own, which setServer writes into the settings.
        SmtpTestServer server;
        setServer("localhost", QString::number(server.port()));
        addMembers({{"Bakker", "Els", "els@bakker.nl"},
                    {"Berg", "Jan", "jan.berg.nl"},
                    {"Dijk", "Piet", "piet@dijk.nl"}});
        // <voornaam> is filled with the first name and <NAAM> with the last name, so Bakker's copy
        // reads "Beste Els Bakker,".
        TForm25* screen = openEditor("Beste <voornaam> <NAAM>,");
        QVERIFY(screen);
        // No send has run yet, so all status panels are idle.
        QVERIFY(allGrey(screen));
        user::retype(screen->subject(), "Ledenvergadering");

        user::choose(*screen, {"Uitvoer", "E-mailen"});
        // The popup must appear centred on the editor. The 30 second limit leaves room for the
        // SMTP exchanges.
        QTRY_VERIFY_WITH_TIMEOUT(screen->popup()->isVisible(), 30000);
        QCOMPARE(screen->popup()->text()->text(), QString("Brief is verzonden per e-mail"));
        QCOMPARE(screen->popup()->geometry().center(), screen->frameGeometry().center());
        // Waits for the background run to finish before reading what the server received.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->run().isRunning(), 30000);

        const auto received = server.messages();
        QCOMPARE(received.size(), size_t(2));
        QCOMPARE(received[0]["rcpt_tos"].toArray().at(0).toString(), QString("els@bakker.nl"));
        // The received body ends in a newline that the typed template does not have.
        QCOMPARE(received[0]["body"].toString(), QString("Beste Els Bakker,\n"));
        QCOMPARE(received[0]["subject"].toString(), QString("Ledenvergadering"));
        QCOMPARE(received[1]["rcpt_tos"].toArray().at(0).toString(), QString("piet@dijk.nl"));
        QCOMPARE(received[1]["body"].toString(), QString("Beste Piet Dijk,\n"));
        QCOMPARE(logNames(), QStringList({"Bakker", "Dijk"}));
        // The editor keeps the template; only the sent copies have the placeholders filled in.
        QCOMPARE(screen->editor().toPlainText(), QString("Beste <voornaam> <NAAM>,"));

        // The mouse over the text sends the popup away at once.
        QTest::mouseMove(screen->popup()->text());
        QTRY_VERIFY(!screen->popup()->isVisible());

        // Closing brings back the Mailing screen, and the panels are idle again.
        user::choose(*screen, {"Files", "Sluiten"});
        QVERIFY(MainScreenTestbed::visibleWindow("Mailing"));
        QVERIFY(allGrey(screen));
    }

    // A recipient the server refuses ends the mailing there with the server's own reply: the
    // members before it have their message and log row, those after it get nothing.
    void aRefusedRecipientStopsTheMailingWithTheServersReply() {
        SmtpTestServer server(SmtpTestServer::Tls::None, QString(), false, {"piet@dijk.nl"});
        setServer("localhost", QString::number(server.port()));
        addMembers({{"Bakker", "Els", "els@bakker.nl"},
                    {"Dijk", "Piet", "piet@dijk.nl"},
                    {"Smit", "Kees", "kees@smit.nl"}});
        TForm25* screen = openEditor("Beste <voornaam>");
        QVERIFY(screen);

        QString shown;
        // whenAsked puts the text of the next message box into shown, so the wait below ends once
        // the error is shown.
        user::whenAsked(shown);
        user::choose(*screen, {"Uitvoer", "E-mailen"});
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
        // The message must carry the server's own reply code and text. QVERIFY2 prints the whole
        // message when it does not.
        QVERIFY2(shown.contains("550 5.1.1 Mailbox onbekend: piet@dijk.nl"), qPrintable(shown));
        QVERIFY(!screen->run().isRunning());
        // Only Bakker's message was accepted. Smit, after the refused recipient, gets neither a
        // message nor a log row.
        QCOMPARE(server.messages().size(), size_t(1));
        QCOMPARE(logNames(), QStringList({"Bakker"}));
        QCOMPARE(screen->editor().toPlainText(), QString("Beste <voornaam>"));
    }

    // Settings that cannot reach a server send nothing and say why; the panels show how far it
    // came.
    void settingsWithoutAServerSendNothingAndSayWhy() {
        SmtpTestServer server;
        addMembers({{"Bakker", "Els", "els@bakker.nl"}});
        struct Case {
            QString host;
            QString port;
            QString message;
        };
        // Three ways of failing: an empty host, a port that is not a number from 1 to 65535, and a
        // host under the reserved .invalid domain, which never resolves. The expected text differs
        // per case and must match exactly.
        const Case cases[] = {
            {"", QString::number(server.port()),
             "Er is geen server voor e-mail ingesteld (\"E-mail account\" bij Instellingen). Er "
             "is niets verzonden."},
            {"localhost", "7x",
             "Het poortnummer '7x' is geen getal van 1 tot en met 65535. Er is niets verzonden."},
            {"geen-server.invalid", QString::number(server.port()),
             "De server geen-server.invalid is niet gevonden."},
        };
        TForm25* screen = openEditor("Beste <voornaam>");
        QVERIFY(screen);
        for (const Case& test : cases) {
            setServer(test.host, test.port);
            QString shown;
            user::whenAsked(shown);
            user::choose(*screen, {"Uitvoer", "E-mailen"});
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
            QCOMPARE(shown, test.message);
            QVERIFY(!screen->run().isRunning());
            // Gives the editor its focus back after the message box, so the next menu choice
            // reaches it.
            screen->activateWindow();
            QTest::qWaitForWindowActive(screen);
        }
        // The last case, the host that is not found, leaves the ServerNotFound panel red.
        QCOMPARE(screen->panels()->colour(Panel::ServerNotFound), QColor(255, 0, 0));
        QVERIFY(server.messages().empty());
        // None of the failed sends writes a log row.
        QCOMPARE(program_->data().mailtjestabel.recordCount(), 0);
    }

    // The e-mail keeps its own file: saving it over the letter's file asks first, and "Nee"
    // leaves the letter as it was.
    void savingOverTheLettersFileAsksFirst() {
        TForm22* mailing = openMailing();
        QVERIFY(mailing);
        // BewerkenBrief opens the letter editor, and saving there writes uitnodiging.rtf into the
        // data directory.
        user::click(mailing->findChild<QPushButton*>("BewerkenBrief"));
        QWidget* letter = MainScreenTestbed::visibleWindow("Bewerken standaard brief");
        QVERIFY(letter);
        QTest::qWaitForWindowActive(letter);
        user::type(letter->findChild<RichTextEditor*>("RichEdit1"), "De brief <naam>");
        // Arranges in advance that the save dialog, when it opens, gets the file name and OK.
        user::whenDialogOpens([](QWidget* dialog) {
            user::retype(dialog->findChild<QLineEdit*>("Bestandsnaam"), "uitnodiging");
            user::click(dialog->findChild<QPushButton*>("OK"));
        });
        user::choose(*letter, {"Files", "Opslaan"});
        const QString path = program_->state().dataDirectory + "/uitnodiging.rtf";
        // The letter file holds the letter text typed above.
        QCOMPARE(readBack(path), QString("De brief <naam>"));
        letter->close();

        user::click(mailing->emailButton());
        auto* screen = qobject_cast<TForm25*>(MainScreenTestbed::visibleWindow("Bewerken e-mail"));
        QVERIFY(screen);
        QTest::qWaitForWindowActive(screen);
        user::type(&screen->editor(), "De e-mail <naam>");
        QString caption;
        // Saves the e-mail through its own menu item under the letter's file name. The overwrite
        // question comes back here, and the dialog caption goes into caption.
        const QString question = saveRefusingOverwrite(*screen, {"Files", "Opslaan e-mail"},
                                                       "uitnodiging.rtf", &caption);
        QCOMPARE(caption, QString("Opslaan e-mail"));
        QVERIFY2(question.contains("bestaat al"), qPrintable(question));
        // The refused overwrite leaves the letter file as it was, and the editor keeps the e-mail
        // text.
        QCOMPARE(readBack(path), QString("De brief <naam>"));
        QCOMPARE(screen->editor().toPlainText(), QString("De e-mail <naam>"));
    }
};

// The popup after each accepted message goes away by itself.
class SentPopupTest : public QObject {
    Q_OBJECT

private slots:
    // The popup is shown over an owner window and must hide within six seconds with no user
    // action.
    void hidesByItselfAfterAWhile() {
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        TForm24 popup(&owner);
        popup.popUp();
        QVERIFY(popup.isVisible());
        QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(popup.palette().color(QPalette::Window), QColor(0, 100, 26));
        QCOMPARE(user::textColour(popup.text()), QColor(Qt::yellow));
        QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), 6000);
    }
};

KIWO_QTEST(EmailEditorTest)
KIWO_QTEST(SentPopupTest)
#include "bewerkemail_test.moc"

/*
 * Tests the mail-settings test screen TForm36, reached from the settings screen TForm21, against a
 * local SmtpTestServer. openTest types the server's address and port into the settings screen and
 * presses TestEmail, and the tests then press Verbind, Verstuur and Verbreek. Panel colours are
 * read through lit, red and allGrey. init gives each test a fresh MainScreenTestbed, and cleanup
 * removes the environment variables a test may have set.
 */
#include "core/mail/mailsettings.h"
#include "core/settings/settingsfiles.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "support/smtptestserver.h"
#include "ui/correspondence/testemail.h"
#include "ui/maintenance/instellingen.h"
#include "ui/widgets/mailstatuspanels.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// "Test E-mail instelling" on the settings screen: the mail settings tried step by step against
// a real SMTP server.
class TestEmailTest : public QObject {
    Q_OBJECT

private:
    using Panel = MailStatusPanels::Panel;
    // Created anew in init and destroyed in cleanup, so no test sees another test's windows or
    // data.
    std::unique_ptr<MainScreenTestbed> program_;

    // Returns null when no visible window titled "Instellingen" exists or when that window is not
    // a TForm21.
    TForm21* openSettings() {
        user::click(program_->mainScreen().button(TForm1::Function::Instellingen));
        return qobject_cast<TForm21*>(MainScreenTestbed::visibleWindow("Instellingen"));
    }

    // From the settings screen with the server typed in, on to the test screen.
    TForm36* openTest(const SmtpTestServer& server, int security, const QString& user) {
        TForm21* settings = openSettings();
        if (!settings) {
            return nullptr;
        }
        // Fills in the sender address, "localhost", and the test server's own port before opening
        // the test screen.
        user::retype(settings->mailBox(TForm21::Address), "secretaris@club.nl");
        user::retype(settings->mailBox(TForm21::Server), "localhost");
        user::retype(settings->mailBox(TForm21::Port), QString::number(server.port()));
        // security is an index into the security combo box; the first test expects index 1 to show
        // "STARTTLS".
        settings->mailSecurity()->setCurrentIndex(security);
        user::retype(settings->mailUser(), user);
        user::click(settings->findChild<QPushButton*>("TestEmail"));
        auto* test =
            qobject_cast<TForm36*>(MainScreenTestbed::visibleWindow("Test e-mail instellingen"));
        if (test) {
            // Waits until the test screen is active, so the clicks and typing that follow reach
            // it.
            QTest::qWaitForWindowActive(test);
        }
        return test;
    }

    // Counts a panel as lit only when its colour is exactly pure green.
    static bool lit(TForm36* screen, Panel panel) {
        return screen->panels()->colour(panel) == QColor(0, 255, 0);
    }
    static bool red(TForm36* screen, Panel panel) {
        return screen->panels()->colour(panel) == QColor(255, 0, 0);
    }
    // Checks every panel value from 0 up to MailSent; any colour other than the idle colour gives
    // false.
    static bool allGrey(TForm36* screen) {
        for (int panel = 0; panel <= int(Panel::MailSent); ++panel) {
            if (screen->panels()->colour(Panel(panel)) != MailStatusPanels::idleColour()) {
                return false;
            }
        }
        return true;
    }

private slots:
    void init() { program_ = std::make_unique<MainScreenTestbed>(); }
    void cleanup() {
        program_.reset();
        // Removes the variables a test set, so they do not carry over into the next test.
        qunsetenv("KIWO_SMTP_CAFILE");
        qunsetenv("KIWO_SMTP_PASSWORD");
    }

    // Verbind, Verstuur, Verbreek over STARTTLS with a login; closing stores the settings and
    // brings the settings screen back.
    void connectSendAndDisconnectStepByStep() {
        // This server wants STARTTLS and the login "secretaris" with password "geheim".
        SmtpTestServer server(SmtpTestServer::Tls::StartTls, "secretaris:geheim");
        // Hands the server's certificate to the mail client through KIWO_SMTP_CAFILE, and the
        // password through KIWO_SMTP_PASSWORD.
        qputenv("KIWO_SMTP_CAFILE", server.certificate().toUtf8());
        qputenv("KIWO_SMTP_PASSWORD", "geheim");
        TForm36* screen = openTest(server, 1, "secretaris");
        QVERIFY(screen);
        // The settings screen is hidden while the test screen is open.
        QVERIFY(!MainScreenTestbed::visibleWindow("Instellingen"));
        QCOMPARE(screen->settingBox(TForm36::Server)->text(), QString("localhost"));
        QCOMPARE(screen->security()->currentText(), QString("STARTTLS"));
        QVERIFY(allGrey(screen));

        user::click(screen->findChild<QPushButton*>("Verbind"));
        // Connecting lights ServerFound and Connected within 30 seconds, while SendStarted stays
        // unlit until Verstuur.
        QTRY_VERIFY_WITH_TIMEOUT(screen->client().isReady(), 30000);
        QVERIFY(lit(screen, Panel::ServerFound));
        QVERIFY(lit(screen, Panel::Connected));
        QVERIFY(!lit(screen, Panel::SendStarted));

        user::retype(screen->recipient(), "voorzitter@club.nl");
        user::click(screen->findChild<QPushButton*>("Verstuur"));
        QTRY_VERIFY_WITH_TIMEOUT(lit(screen, Panel::MailSent), 30000);
        QVERIFY(lit(screen, Panel::SendStarted));
        // The server received exactly one message, with a fixed subject and body, the typed
        // recipient, and an authenticated login.
        const auto received = server.messages();
        QCOMPARE(received.size(), size_t(1));
        QCOMPARE(received[0]["subject"].toString(), QString("Dit is een testmail"));
        QCOMPARE(received[0]["body"].toString(), QString("Dit een test e-mail\n"));
        QCOMPARE(received[0]["rcpt_tos"].toArray().at(0).toString(), QString("voorzitter@club.nl"));
        QVERIFY(received[0]["authenticated"].toBool());

        user::click(screen->findChild<QPushButton*>("Verbreek"));
        // Verbreek makes all panels grey at once, while the disconnect itself finishes later,
        // hence the retry.
        QVERIFY(allGrey(screen));
        QTRY_VERIFY(!screen->client().isConnected());
        // The test mail leaves no record in mailtjestabel.
        QCOMPARE(program_->data().mailtjestabel.recordCount(), 0);

        // A sender name changed on the test screen is stored when the screen closes, together with
        // the security mode and the user name.
        user::retype(screen->settingBox(TForm36::SenderName), "Secretaris Zoë");
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(MainScreenTestbed::visibleWindow("Instellingen"));
        const QString directory = program_->state().dataDirectory;
        QCOMPARE(
            settingsfiles::loadSettings(directory, settingsfiles::Creator::MainScreen).senderName,
            QString("Secretaris Zoë"));
        QCOMPARE(mail::loadExtraSettings(directory).security, mail::Security::StartTls);
        QCOMPARE(mail::loadExtraSettings(directory).user, QString("secretaris"));
    }

    // Each refusal lights its panel red and shows the reason.
    void refusalsLightTheirPanelAndSayWhy() {
        SmtpTestServer server;
        // Index 0 and an empty user name are used against a server created with default arguments.
        TForm36* screen = openTest(server, 0, "");
        QVERIFY(screen);

        QString shown;
        user::whenAsked(shown);
        user::retype(screen->recipient(), "voorzitter@club.nl");
        user::click(screen->findChild<QPushButton*>("Verstuur"));
        // Verstuur before any Verbind lights ConnectionRequired red and asks the user to connect
        // first.
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY(red(screen, Panel::ConnectionRequired));
        QCOMPARE(shown, QString("Er is geen verbinding met de server; maak eerst verbinding."));

        // Makes the test screen active again after the message box, so the next typing goes to it.
        screen->activateWindow();
        QTest::qWaitForWindowActive(screen);
        shown.clear();
        // A port that is not a number, here "7x", is refused before any connection, and all panels
        // stay grey.
        user::retype(screen->settingBox(TForm36::Port), "7x");
        user::whenAsked(shown);
        user::click(screen->findChild<QPushButton*>("Verbind"));
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(shown, QString("Het poortnummer '7x' is geen getal van 1 tot en met 65535. Er is "
                                "niets verzonden."));
        QVERIFY(allGrey(screen));

        screen->activateWindow();
        QTest::qWaitForWindowActive(screen);
        shown.clear();
        user::retype(screen->settingBox(TForm36::Port), QString::number(server.port()));
        // Names under ".invalid" never resolve, so Verbind lights ServerNotFound red and names the
        // server in its message.
        user::retype(screen->settingBox(TForm36::Server), "geen-server.invalid");
        user::whenAsked(shown);
        user::click(screen->findChild<QPushButton*>("Verbind"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
        QCOMPARE(shown, QString("De server geen-server.invalid is niet gevonden."));
        QVERIFY(red(screen, Panel::ServerNotFound));
        // The server received no message after any of these refusals.
        QVERIFY(server.messages().empty());
    }
};

// Registers the test class with the test runner.
KIWO_QTEST(TestEmailTest)
#include "testemail_test.moc"

/*
 * Tests SmtpClient directly against a local SMTP test server. deliver connects the client's
 * signals so that ready sends the message, an accepted message leads to a disconnect, and a
 * disconnect or failure ends a local event loop. It records each signal as a named event and keeps
 * any error text. The tests then compare the events, the error and what the server recorded:
 * headers, body, TLS, login attempts and raw lines. A final test checks the format of the Date
 * header.
 */
#include "core/mail/message.h"
#include "core/mail/smtpclient.h"
#include "support/reportsupport.h"
#include "support/smtptestserver.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test.
class ScopedEnvironment {
public:
    // Only the pointer is stored; the destructor unsets the variable by that name, so the string
    // must outlive the object, which string literals do.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() { qunsetenv(name_); }

private:
    const char* name_;
};

struct Outcome {
    // The event names appear in the order the signals were emitted.
    QStringList events; // the notifications in order
    QString error;
};

// Connects, sends one message and disconnects, as the test screen's three buttons do.
Outcome deliver(const mail::ServerSettings& server, const mail::Message& message) {
    reporttest::ensureGuiApplication();
    SmtpClient client;
    client.setServer(server);
    Outcome outcome;
    QEventLoop loop;
    const auto note = [&](const char* event) {
        outcome.events << QString::fromLatin1(event);
    };
    QObject::connect(&client, &SmtpClient::hostResolved, [&] { note("host resolved"); });
    QObject::connect(&client, &SmtpClient::connected, [&] { note("connected"); });
    QObject::connect(&client, &SmtpClient::greetingRefused, [&] { note("greeting refused"); });
    QObject::connect(&client, &SmtpClient::sendStarted, [&] { note("send started"); });
    // The message is sent only after ready, so it never goes out before the greeting and any login
    // are done.
    QObject::connect(&client, &SmtpClient::ready, [&] {
        note("ready");
        client.send(message);
    });
    QObject::connect(&client, &SmtpClient::messageAccepted, [&] {
        note("accepted");
        client.disconnectFromServer();
    });
    QObject::connect(&client, &SmtpClient::disconnected, [&] {
        note("disconnected");
        loop.quit();
    });
    // Any failure ends the loop at once; events recorded so far stay in the outcome.
    QObject::connect(&client, &SmtpClient::failed, [&](const QString& error) {
        outcome.error = error;
        loop.quit();
    });
    // connectToServer is queued with a zero timer, so it runs inside loop.exec after all the
    // connections are in place.
    QTimer::singleShot(0, &client, &SmtpClient::connectToServer);
    // A 60-second limit ends the loop if the client never reports success or failure.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

mail::ServerSettings serverAt(const SmtpTestServer& server,
                              mail::Security security = mail::Security::None) {
    mail::ServerSettings settings;
    settings.host = QStringLiteral("localhost");
    settings.port = server.port();
    settings.identity = QStringLiteral("penningmeester");
    settings.security = security;
    return settings;
}

mail::Message message(const QString& subject = QStringLiteral("Ledenvergadering"),
                      const QString& body = QStringLiteral("Beste leden,\nTot dan.")) {
    mail::Message m;
    m.senderName = QStringLiteral("Penningmeester");
    m.senderAddress = QStringLiteral("penning@club.nl");
    m.recipient = QStringLiteral("lid@club.nl");
    m.subject = subject;
    m.body = body;
    return m;
}

} // namespace

TEST(SmtpDelivery, PlainMessageArrivesWithTheHeadersOfTheProgram) {
    SmtpTestServer server;
    const Outcome outcome = deliver(serverAt(server), message());
    ASSERT_EQ(outcome.error.toStdString(), "");
    // A plain connection emits no greeting-refused event, and each step follows the one before it.
    EXPECT_EQ(outcome.events, QStringList({"host resolved", "connected", "ready", "send started",
                                           "accepted", "disconnected"}));
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    const QJsonObject& mail = received[0];
    EXPECT_EQ(mail["mail_from"].toString(), "penning@club.nl");
    EXPECT_EQ(mail["rcpt_tos"].toArray().at(0).toString(), "lid@club.nl");
    EXPECT_EQ(mail["from"].toString(), "Penningmeester <penning@club.nl>");
    EXPECT_EQ(mail["to"].toString(), "lid@club.nl");
    EXPECT_EQ(mail["subject"].toString(), "Ledenvergadering");
    EXPECT_EQ(mail["x_mailer"].toString(), "Rodaduda");
    // A body with only ASCII characters is declared as us-ascii.
    EXPECT_EQ(mail["charset"].toString(), "us-ascii");
    EXPECT_EQ(mail["body"].toString(), "Beste leden,\nTot dan.\n");
}

// What the server receives is what was written: dots, Dutch letters and the euro sign survive,
// and a line break in a header value cannot add a header of its own.
TEST(SmtpDelivery, TextArrivesIntactAndHeadersStayOnTheirLine) {
    struct Case {
        const char* name;
        QString subject;
        QString body;
        QString senderName;
        QString expectedSubject;
        QString expectedBody;
        QString expectedFrom;
    };
    const std::vector<Case> cases = {
        {"dot lines", "Punten", ".\n..\n.verborgen\neinde", "Penningmeester", "Punten",
         ".\n..\n.verborgen\neinde\n", "Penningmeester <penning@club.nl>"},
        {"utf-8", QString::fromUtf8("Zoë betaalt € 12,50"),
         QString::fromUtf8("Beste Zoë,\ncontributie € 12,50 ontvangen."),
         QString::fromUtf8("Penningmeester Zoë"), QString::fromUtf8("Zoë betaalt € 12,50"),
         QString::fromUtf8("Beste Zoë,\ncontributie € 12,50 ontvangen.\n"),
         QString::fromUtf8("Penningmeester Zoë <penning@club.nl>")},
        {"long utf-8 subject",
         QString::fromUtf8("Uitnodiging algemene ledenvergadering met café-avond en prijzen € ")
             .repeated(3),
         QString::fromUtf8("é").repeated(300), "Bestuur",
         QString::fromUtf8("Uitnodiging algemene ledenvergadering met café-avond en "
                           "prijzen € ")
             .repeated(3),
         QString::fromUtf8("é").repeated(300) + "\n", "Bestuur <penning@club.nl>"},
        {"header injection", "Vergadering\r\nBcc: buit@elders.nl", "Tekst",
         "Bestuur\r\nReply-To: buit@elders.nl", "Vergadering  Bcc: buit@elders.nl", "Tekst\n",
         "\"Bestuur  Reply-To: buit@elders.nl\" <penning@club.nl>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server;
        mail::Message m = message(c.subject, c.body);
        m.senderName = c.senderName;
        const Outcome outcome = deliver(serverAt(server), m);
        ASSERT_EQ(outcome.error.toStdString(), "");
        const auto received = server.messages();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0]["subject"].toString(), c.expectedSubject);
        EXPECT_EQ(received[0]["body"].toString(), c.expectedBody);
        EXPECT_EQ(received[0]["from"].toString(), c.expectedFrom);
        EXPECT_EQ(received[0]["rcpt_tos"].toArray().size(), 1);
        QStringList headers;
        for (const auto& name : received[0]["header_names"].toArray()) {
            headers << name.toString().toLower();
        }
        // Neither the Bcc nor the Reply-To from the injection case may turn up as a real header.
        EXPECT_FALSE(headers.contains("bcc"));
        EXPECT_FALSE(headers.contains("reply-to"));
        for (const QString& line : received[0]["raw"].toString().split("\r\n")) {
            EXPECT_LE(line.size(), 998);
        }
    }
}

TEST(SmtpDelivery, AnAddressWithALineBreakOrSpaceIsRefusedBeforeTheServerSeesIt) {
    for (const QString& address :
         {QStringLiteral("lid@club.nl\r\nRCPT TO:<buit@elders.nl>"), QStringLiteral("lid @club.nl"),
          QStringLiteral("<lid@club.nl>"), QString::fromUtf8("zoë@club.nl")}) {
        SCOPED_TRACE(address.toStdString());
        SmtpTestServer server;
        mail::Message m = message();
        m.recipient = address;
        const Outcome outcome = deliver(serverAt(server), m);
        // The client refuses the address with a message containing "ongeldig", and the server
        // receives nothing.
        EXPECT_TRUE(outcome.error.contains("ongeldig")) << outcome.error.toStdString();
        EXPECT_TRUE(server.messages().empty());
    }
}

TEST(SmtpDelivery, SecureConnectionsLogInAndDeliver) {
    struct Case {
        const char* name;
        SmtpTestServer::Tls tls;
        mail::Security security;
    };
    for (const Case& c :
         {Case{"STARTTLS on 587", SmtpTestServer::Tls::StartTls, mail::Security::StartTls},
          Case{"SSL/TLS on 465", SmtpTestServer::Tls::Ssl, mail::Security::Tls}}) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.tls, QStringLiteral("secretaris:geheim"));
        // The test server's certificate is trusted through KIWO_SMTP_CAFILE, for this case only.
        ScopedEnvironment ca("KIWO_SMTP_CAFILE", server.certificate().toUtf8());
        mail::ServerSettings settings = serverAt(server, c.security);
        settings.user = QStringLiteral("secretaris");
        settings.password = QStringLiteral("geheim");
        const Outcome outcome = deliver(settings, message(QString::fromUtf8("Zoë")));
        ASSERT_EQ(outcome.error.toStdString(), "");
        const auto received = server.messages();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_TRUE(received[0]["tls"].toBool());
        EXPECT_TRUE(received[0]["authenticated"].toBool());
        EXPECT_EQ(received[0]["subject"].toString(), QString::fromUtf8("Zoë"));
        // One PLAIN login, made only after TLS is active.
        EXPECT_EQ(server.authAttempts(), QStringList({"PLAIN secretaris tls=True"}));
    }
}

TEST(SmtpDelivery, AWrongPasswordStopsWithTheServersReply) {
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, QStringLiteral("secretaris:geheim"));
    ScopedEnvironment ca("KIWO_SMTP_CAFILE", server.certificate().toUtf8());
    mail::ServerSettings settings = serverAt(server, mail::Security::StartTls);
    settings.user = QStringLiteral("secretaris");
    settings.password = QStringLiteral("fout");
    const Outcome outcome = deliver(settings, message());
    // The error includes the server's 535 reply and the user name, and the client reports a
    // greeting-refused event.
    EXPECT_TRUE(outcome.error.contains("535")) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains("secretaris"));
    EXPECT_TRUE(outcome.events.contains("greeting refused"));
    EXPECT_TRUE(server.messages().empty());
}

// A server that offers AUTH over a plain connection never gets the password.
TEST(SmtpDelivery, ThePasswordIsNeverSentOverAPlainConnection) {
    // The third argument makes the server offer AUTH on a plain connection; the client must refuse
    // rather than log in.
    SmtpTestServer server(SmtpTestServer::Tls::None, QStringLiteral("secretaris:geheim"), true);
    mail::ServerSettings settings = serverAt(server);
    settings.user = QStringLiteral("secretaris");
    settings.password = QStringLiteral("geheim");
    const Outcome outcome = deliver(settings, message());
    EXPECT_TRUE(outcome.error.contains("niet onversleuteld")) << outcome.error.toStdString();
    EXPECT_TRUE(server.authAttempts().isEmpty());
    EXPECT_TRUE(server.messages().empty());
}

TEST(SmtpDelivery, ACertificateThatDoesNotVerifyStopsWithAMessageNamingTheServer) {
    struct Case {
        const char* name;
        SmtpTestServer::Tls tls;
        mail::Security security;
        bool otherCa;
    };
    for (const Case& c : {Case{"STARTTLS, no extra certificates", SmtpTestServer::Tls::StartTls,
                               mail::Security::StartTls, false},
                          Case{"SSL/TLS, another party's certificate", SmtpTestServer::Tls::Ssl,
                               mail::Security::Tls, true}}) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.tls, QStringLiteral("secretaris:geheim"));
        // An empty KIWO_SMTP_CAFILE adds no extra trust; the other case trusts a certificate that
        // did not sign the server's.
        ScopedEnvironment ca("KIWO_SMTP_CAFILE",
                             c.otherCa ? server.otherCertificate().toUtf8() : QByteArray());
        mail::ServerSettings settings = serverAt(server, c.security);
        settings.user = QStringLiteral("secretaris");
        settings.password = QStringLiteral("geheim");
        const Outcome outcome = deliver(settings, message());
        EXPECT_TRUE(outcome.error.startsWith("Het certificaat van de server localhost"))
            << outcome.error.toStdString();
        // The handshake fails before any login, so no password is sent.
        EXPECT_TRUE(server.authAttempts().isEmpty());
        EXPECT_TRUE(server.messages().empty());
    }
}

TEST(SmtpDelivery, AnUnknownHostAndAClosedPortAreReported) {
    mail::ServerSettings settings;
    // The .invalid top-level domain is reserved and never resolves.
    settings.host = QStringLiteral("geen-server.invalid");
    Outcome outcome = deliver(settings, message());
    EXPECT_EQ(outcome.error, "De server geen-server.invalid is niet gevonden.");

    quint16 closedPort = 0;
    {
        SmtpTestServer server;
        closedPort = server.port();
    }
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = closedPort;
    outcome = deliver(settings, message());
    EXPECT_TRUE(outcome.error.startsWith("Geen verbinding met de server 127.0.0.1 op poort"))
        << outcome.error.toStdString();
}

// Day and month names in the Date header are English, and the offset is the zone's real offset on
// that date.
TEST(MessageDate, EnglishNamesAndTheRealOffsetOfTheLocalTime) {
    const QTimeZone amsterdam("Europe/Amsterdam");
    // Amsterdam is at +0200 on 1 July (summer time) and at +0100 on 13 December.
    EXPECT_EQ(mail::dateHeader(QDateTime(QDate(2026, 7, 1), QTime(9, 5, 7), amsterdam)),
              "Wed, 01 Jul 2026 09:05:07 +0200");
    EXPECT_EQ(mail::dateHeader(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 0), amsterdam)),
              "Sun, 13 Dec 2026 23:59:00 +0100");
    // St. John's has a half-hour offset, −0330 in early March before summer time starts, which
    // shows that minutes are kept.
    EXPECT_EQ(
        mail::dateHeader(QDateTime(QDate(2026, 3, 2), QTime(8, 0), QTimeZone("America/St_Johns"))),
        "Mon, 02 Mar 2026 08:00:00 -0330");
}

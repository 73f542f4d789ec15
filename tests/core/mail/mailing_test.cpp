/*
 * Runs the mail command end to end against a local SMTP test server. The Mailing fixture sets up a
 * fresh administration, imports members from a CSV file, points the mail settings at the server
 * through the settings command, and writes the message body to a file. The mail command is then
 * run as a separate command. Each test checks what the server received, what the command printed,
 * and the rows written to the mail log. The GUI application is created in SetUp, before any test
 * runs.
 */
#include "core/data/databases.h"
#include "core/rtf/rtf.h"
#include "core/settings/settingsfiles.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"
#include "support/smtptestserver.h"

#include <QFile>
#include <QJsonArray>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Because it uses ASSERT_TRUE, this helper returns early when the file cannot be opened for
// writing, and the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A fresh administration with members and its mail settings pointing at the test server.
class Mailing : public ::testing::Test {
protected:
    void SetUp() override { reporttest::ensureGuiApplication(); }

    void addMembers(const QByteArray& csvRows) {
        // The CSV header names the columns that the import maps to members; csvRows must follow
        // this column order.
        writeFile(admin.file("leden.csv"), "Naam,Voornaam,Email,Telefoon1\n" + csvRows);
        const CommandResult imported =
            runCommand({"import-members", admin.path(), admin.file("leden.csv")});
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    }

    void pointAt(const SmtpTestServer& server, const QStringList& extra = {}) {
        // Every call rewrites the server, port, sender address and sender name, so each test
        // starts from the same base settings.
        QStringList arguments{"settings", admin.path(),
                              "--set",    "mail.server=localhost",
                              "--set",    QStringLiteral("mail.poort=%1").arg(server.port()),
                              "--set",    "mail.adres=secretaris@club.nl",
                              "--set",    "mail.naam=Secretaris"};
        // The extra settings are passed after the base ones, as further --set options to the same
        // command.
        for (const QString& setting : extra) {
            arguments << "--set" << setting;
        }
        const CommandResult set = runCommand(arguments);
        ASSERT_EQ(set.status, 0) << set.err.toStdString();
    }

    // The subject is always "Ledenvergadering"; `more` adds options such as --filter or --dry-run.
    CommandResult mailWithBody(const QByteArray& text, const QStringList& more = {}) {
        writeFile(admin.file("bericht.txt"), text);
        return runCommand(QStringList{"mail", admin.path(), "--subject", "Ledenvergadering",
                                      "--body", admin.file("bericht.txt")} +
                          more);
    }

    // The log rows as "Mnaam|Madres|Monderwerp|Mmail".
    QStringList logRows() {
        // Opens the tables from disk on each call, so the result shows what the mail command
        // actually wrote.
        OpenedTables data(admin.path());
        QStringList rows;
        DbfTable& log = data.mailtjestabel;
        for (log.first(); !log.eof(); log.next()) {
            rows << QStringList{log.asString("Mnaam"), log.asString("Madres"),
                                log.asString("Monderwerp"), log.asString("Mmail")}
                        .join('|');
            // Every log row must carry today's date and a time in HH:mm:ss form.
            EXPECT_EQ(log.asDate("Datum"), QDate::currentDate());
            EXPECT_TRUE(QTime::fromString(log.asString("Tijd"), "HH:mm:ss").isValid());
        }
        return rows;
    }

    FreshAdministration admin;
};

} // namespace

TEST_F(Mailing, EveryMemberWithAnAddressGetsAPersonalMessageAndALogRow) {
    // Pietersen's Email column contains no address, so only two of the three members should be
    // mailed.
    addMembers("Jansen,Jan,jan@club.nl,010-1234567\n"
               "Pietersen,Piet,geen adres,\n"
               "Visser,Zoë,zoe@club.nl,06-7654321\n");
    SmtpTestServer server;
    pointAt(server);
    // The placeholders <voornaam>, <naam> and <telefoon1> are filled in from each member's own
    // fields.
    const CommandResult result = mailWithBody("Beste <voornaam> <naam>,\nUw nummer: <telefoon1>.");
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("2 berichten verzonden."));

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]["rcpt_tos"].toArray().at(0).toString(), "jan@club.nl");
    EXPECT_EQ(received[0]["body"].toString(), "Beste Jan Jansen,\nUw nummer: 010-1234567.\n");
    EXPECT_EQ(received[0]["from"].toString(), "Secretaris <secretaris@club.nl>");
    EXPECT_EQ(received[1]["rcpt_tos"].toArray().at(0).toString(), "zoe@club.nl");
    EXPECT_EQ(received[1]["body"].toString(),
              QString::fromUtf8("Beste Zoë Visser,\nUw nummer: 06-7654321.\n"));

    // The log stores the merged body with CRLF line breaks and no trailing newline, while the
    // server receives LF and a final newline.
    EXPECT_EQ(logRows(),
              QStringList({"Jansen|jan@club.nl|Ledenvergadering|Beste Jan Jansen,\r\nUw "
                           "nummer: 010-1234567.",
                           QString::fromUtf8("Visser|zoe@club.nl|Ledenvergadering|Beste Zoë "
                                             "Visser,\r\nUw nummer: 06-7654321.")}));
}

TEST_F(Mailing, ARefusedRecipientStopsTheMailingWithTheServersReply) {
    addMembers("Aalders,A,a@club.nl,\nBakker,B,b@club.nl,\nClaes,C,c@club.nl,\n");
    SmtpTestServer server(SmtpTestServer::Tls::None, QString(), false, {"b@club.nl"});
    pointAt(server);
    const CommandResult result = mailWithBody("Hallo <voornaam>");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("550 5.1.1 Mailbox onbekend: b@club.nl"))
        << result.err.toStdString();
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["rcpt_tos"].toArray().at(0).toString(), "a@club.nl");
    EXPECT_EQ(logRows(), QStringList({"Aalders|a@club.nl|Ledenvergadering|Hallo A"}));
}

TEST_F(Mailing, StartTlsWithALoginFromTheEnvironment) {
    addMembers("Jansen,Jan,jan@club.nl,\n");
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, "secretaris:geheim");
    pointAt(server, {"mail.beveiliging=starttls", "mail.gebruiker=secretaris"});
    // The CA file and the password are read from the environment rather than from the settings.
    qputenv("KIWO_SMTP_CAFILE", server.certificate().toUtf8());
    qputenv("KIWO_SMTP_PASSWORD", "geheim");
    const CommandResult result = mailWithBody("Tekst");
    // Both variables are removed before the ASSERT below, so a failure cannot leave them set for
    // later tests.
    qunsetenv("KIWO_SMTP_PASSWORD");
    qunsetenv("KIWO_SMTP_CAFILE");
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0]["tls"].toBool());
    EXPECT_TRUE(received[0]["authenticated"].toBool());
    EXPECT_EQ(logRows().size(), 1);
}

// Settings that cannot reach a server send nothing and say why.
TEST_F(Mailing, BadServerSettingsSendNothing) {
    addMembers("Jansen,Jan,jan@club.nl,\n");
    SmtpTestServer server;
    struct Case {
        QStringList settings;
        QString message;
    };
    const std::vector<Case> cases = {
        {{"mail.server="}, "Er is geen server voor uitgaande e-mail ingesteld"},
        {{"mail.poort=abc"}, "Het poortnummer 'abc' is geen getal van 1 tot en met 65535."},
        {{"mail.poort=0"}, "Het poortnummer '0' is geen getal van 1 tot en met 65535."},
        {{"mail.beveiliging=geen", "mail.gebruiker=secretaris"}, "Geen wachtwoord voor secretaris"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // pointAt restores the base settings each time, so only this case's settings differ;
        // mail.server= overrides the server because it comes later.
        pointAt(server, c.settings);
        const CommandResult result = mailWithBody("Tekst");
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        // mail.gebruiker is not one of the base settings, so it is cleared here to keep the last
        // case from carrying into the next.
        runCommand({"settings", admin.path(), "--set", "mail.gebruiker="});
    }
    // One server is shared by all the cases, and none of them may reach it.
    EXPECT_TRUE(server.messages().empty());
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(Mailing, DryRunPrintsTheMergedMessagesOfTheFilteredMembers) {
    addMembers("Jansen,Jan,jan@club.nl,\nJacobs,Els,els@club.nl,\nPietersen,Piet,piet@club.nl,\n");
    // The filter Naam=ja selects Jansen and Jacobs but not Pietersen; --dry-run prints the
    // messages instead of sending them.
    const CommandResult result =
        mailWithBody("Beste <voornaam>,\n.\nGroet", {"--filter", "Naam=ja", "--dry-run"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // Jacobs is printed before Jansen, although Jansen was imported first; a line holding only "."
    // comes through unchanged.
    EXPECT_EQ(result.out, "Aan: els@club.nl\nOnderwerp: Ledenvergadering\n\nBeste Els,\n.\nGroet\n"
                          "-----\n"
                          "Aan: jan@club.nl\nOnderwerp: Ledenvergadering\n\nBeste Jan,\n.\nGroet\n"
                          "-----\n"
                          "2 berichten zouden worden verzonden.\n");
    EXPECT_TRUE(logRows().isEmpty());
}

// A letter in bold and colour goes out as its plain text.
TEST_F(Mailing, AFormattedLetterArrivesAsPlainText) {
    addMembers("Jansen,Jan,jan@club.nl,\n");
    SmtpTestServer server;
    pointAt(server);
    // QTextDocument needs the GUI application created in SetUp.
    QTextDocument letter;
    QTextCursor cursor(&letter);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    cursor.insertText("Beste ", bold);
    cursor.insertText("<voornaam>");
    cursor.insertBlock();
    cursor.insertText(QString::fromUtf8("Kosten € 5"), bold);
    writeFile(admin.file("brief.rtf"), rtf::write(letter));
    const CommandResult result =
        runCommand({"mail", admin.path(), "--subject", "Brief", "--body", admin.file("brief.rtf")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["body"].toString(), QString::fromUtf8("Beste Jan\nKosten € 5\n"));
    // Nothing of the RTF markup may reach the server.
    EXPECT_FALSE(received[0]["raw"].toString().contains("rtf"));
    EXPECT_EQ(logRows(), QStringList({QString::fromUtf8("Jansen|jan@club.nl|Brief|Beste "
                                                        "Jan\r\nKosten € 5")}));
}

/*
 * Provides the mail subcommand. It reads a message body, narrows the members with selectMembers
 * and prepares one message per selected member. It then either prints the messages (--dry-run) or
 * sends them over SMTP. A dry run opens the administration read-only and never looks up server
 * settings or a password. Sending opens it for writing because MailingRun is handed the mail
 * table. Server settings and password are resolved in serverOf before send starts, so missing
 * settings abort with nothing sent. send then blocks on a local event loop until the run reports
 * finished.
 */
#include "core/cli/arguments.h"
#include "core/data/dataerror.h"
#include "core/mail/mailing.h"
#include "core/mail/password.h"
#include "core/rtf/rtf.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"

#include <QEventLoop>
#include <QFile>
#include <QTextDocument>

namespace commands {

namespace {

// The body of the mailing: an RTF letter, or plain UTF-8 text.
void readBody(const QString& path, QTextDocument& document) {
    QFile file(path);
    // A file that cannot be opened gives an error naming the path and Qt's reason.
    if (!file.open(QIODevice::ReadOnly)) {
        throw DataError(QStringLiteral("Het bestand %1 kan niet worden gelezen: %2")
                            .arg(path, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    // Only an .rtf extension, in any case, is parsed as RTF. Every other file, for example
    // body.txt or body.md, is taken as UTF-8 text.
    if (!path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
        document.setPlainText(QString::fromUtf8(bytes));
    } else if (const QString problem = rtf::read(bytes, document); !problem.isEmpty()) {
        throw DataError(problem);
    }
}

void printMessages(const std::vector<mail::Recipient>& recipients, QTextStream& out) {
    for (const mail::Recipient& recipient : recipients) {
        // Carriage returns are stripped from the body so CRLF line ends print as plain lines. The
        // subject goes through headerText as it would for sending.
        out << QStringLiteral("Aan: %1\nOnderwerp: %2\n\n%3\n-----\n")
                   .arg(recipient.message.recipient, mail::headerText(recipient.message.subject),
                        QString(recipient.message.body).remove(u'\r'));
    }
    // The count is the number of prepared recipients, not of messages actually sent.
    out << QStringLiteral("%1 berichten zouden worden verzonden.\n").arg(recipients.size());
}

mail::ServerSettings serverOf(const QString& directory) {
    const SettingsRecord record = settingsfiles::loadSettings(
        directory, settingsfiles::Creator::MainScreen, settingsfiles::IfMissing::UseDefaults);
    // A server name that is empty or only whitespace counts as unset. The message tells how to set
    // it.
    if (record.smtpServer.trimmed().isEmpty()) {
        throw DataError(QStringLiteral("Er is geen server voor uitgaande e-mail ingesteld "
                                       "(kiwo settings %1 --set mail.server=...); er is niets "
                                       "verzonden.")
                            .arg(directory));
    }
    mail::ServerSettings server = mail::serverSettings(record, mail::loadExtraSettings(directory));
    // A password is looked up only when a user name is configured. A server without a user gets
    // none.
    if (!server.user.isEmpty()) {
        const std::optional<QString> password = mail::password(server, {});
        // Without a password the command stops before any connection, naming user and host.
        if (!password) {
            throw DataError(QStringLiteral("Geen wachtwoord voor %1 bij %2: zet het in "
                                           "KIWO_SMTP_PASSWORD of bewaar het via het programma in "
                                           "de sleutelbos. Er is niets verzonden.")
                                .arg(server.user, server.host));
        }
        server.password = *password;
    }
    return server;
}

// Sends the messages and waits for the end of the mailing.
int send(TDataModule1& data, std::vector<mail::Recipient> recipients,
         const mail::ServerSettings& server, QTextStream& out) {
    // The run gets a fresh AppState rather than one built from the administration's settings.
    AppState state;
    MailingRun run(data.mailtjestabel, state);
    QEventLoop loop;
    QString error;
    int sent = 0;
    // Each delivered message prints one line as soon as the run reports it.
    QObject::connect(&run, &MailingRun::sent, &run, [&out](const mail::Recipient& recipient) {
        out << QStringLiteral("Verzonden aan %1\n").arg(recipient.message.recipient);
    });
    // finished stores the count and error for after the loop and quits it. Capturing by reference
    // holds because the loop runs and ends within this function.
    QObject::connect(&run, &MailingRun::finished, &loop, [&](int count, const QString& why) {
        sent = count;
        error = why;
        loop.quit();
    });
    run.start(std::move(recipients), server);
    // If start already finished synchronously, quit was called before exec and exec would then
    // wait forever. The loop is entered only while the run is still going.
    if (run.isRunning()) {
        loop.exec();
    }
    // The sent count is printed before any error is thrown, so a mailing that stops halfway still
    // reports how many messages went out.
    out << QStringLiteral("%1 berichten verzonden.\n").arg(sent);
    if (!error.isEmpty()) {
        throw DataError(error);
    }
    return 0;
}

int mailing(const Arguments& arguments, QTextStream& out) {
    requireCount(arguments, 1);
    const QString directory = arguments.positional[0];
    // Both options are required and checked before any file is read or table opened.
    if (!arguments.has(QStringLiteral("--subject")) || !arguments.has(QStringLiteral("--body"))) {
        throw UsageError{QStringLiteral("Geef het onderwerp met --subject en de tekst met --body "
                                        "BESTAND.rtf of BESTAND.txt.")};
    }
    QTextDocument body;
    readBody(arguments.value(QStringLiteral("--body")), body);
    const bool dryRun = arguments.flags.contains(QStringLiteral("--dry-run"));
    TDataModule1 data;
    // A dry run opens read-only, so printing the messages changes nothing in the administration.
    openAdministration(data, directory, dryRun ? Access::Read : Access::Write);
    selectMembers(arguments, data.ledentabel);
    const SettingsRecord sender = settingsfiles::loadSettings(
        directory, settingsfiles::Creator::MainScreen, settingsfiles::IfMissing::UseDefaults);
    std::vector<mail::Recipient> recipients = mail::prepareMailing(
        data.ledentabel, body, arguments.value(QStringLiteral("--subject")), sender);
    if (dryRun) {
        printMessages(recipients, out);
        return 0;
    }
    // serverOf is evaluated before send runs, so a missing server or password throws before the
    // first message.
    return send(data, std::move(recipients), serverOf(directory), out);
}

} // namespace

void addMailCommand(CommandTable& table) {
    table[QStringLiteral("mail")] = {
        mailing,
        {QStringLiteral("--subject"), QStringLiteral("--body"), QStringLiteral("--filter")},
        {QStringLiteral("--dry-run")},
        QStringLiteral("mail MAP --subject TEKST --body BESTAND.rtf|BESTAND.txt "
                       "[--filter VELD=TEKST] [--dry-run]")};
}

} // namespace commands

/*
 * Builds the personal messages of a mailing and sends them one at a time through one SmtpClient,
 * logging each accepted message. For each recipient MailingRun runs a cycle: sendNext checks that
 * the log can hold the message and connects; ready sends it; messageAccepted logs it and
 * disconnects; disconnected advances the index and schedules the next sendNext. running_ gates
 * every handler, so once stop has run a late signal from the client does nothing.
 */
#include "core/mail/mailing.h"

#include "core/correspondence/mailmerge.h"
#include "core/data/atomicwrite.h"
#include "core/data/cp1252.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"

#include <QTextDocument>
#include <QTimer>
#include <memory>

namespace mail {

namespace {

// The widths of the log's text fields.
constexpr int kLogNameLength = 40;
constexpr int kLogAddressLength = 60;
constexpr int kLogSubjectLength = 60;

} // namespace

std::vector<Recipient> prepareMailing(const DbfTable& members, const QTextDocument& body,
                                      const QString& subject, const SettingsRecord& sender) {
    std::vector<Recipient> recipients;
    // Rows are read by position from 1 to recordCount through rowView, so the member table's
    // cursor stays where it is.
    for (int row = 1; row <= members.recordCount(); ++row) {
        const RecordView member = members.rowView(row);
        const QString address = member.asString(field::kEmail).trimmed();
        // Only the presence of "@" is checked, after trimming; an empty address or one without it
        // is left out.
        if (!address.contains(u'@')) {
            continue;
        }
        // Each member is merged into a clone of its own, so the template keeps its fields for the
        // next member; the clone is freed at the end of the pass.
        std::unique_ptr<QTextDocument> merged(body.clone());
        mailmerge::merge(*merged, mailmerge::values(member));
        Recipient recipient;
        // The name comes from the Naam field; it is cut to the log's 40 characters only when the
        // log row is written.
        recipient.name = member.asString(QStringLiteral("Naam")).trimmed();
        recipient.message.senderName = sender.senderName.trimmed();
        recipient.message.senderAddress = sender.senderAddress.trimmed();
        recipient.message.recipient = address;
        recipient.message.subject = subject;
        recipient.message.body = mailmerge::plainText(*merged);
        recipients.push_back(std::move(recipient));
    }
    return recipients;
}

QString logRefusal(const Recipient& recipient) {
    const Message& message = recipient.message;
    // These are the texts the log keeps; the first one with a character outside cp1252 ends the
    // check and names that character.
    for (const QString& text : {message.subject, message.body, recipient.name}) {
        if (!cp1252::canEncode(text)) {
            return QStringLiteral("Het bericht aan %1 bevat het teken %2, dat het logboek van "
                                  "verzonden e-mail niet kan bewaren; het is niet verzonden.")
                .arg(message.recipient, cp1252::characterName(cp1252::firstUnencodable(text)));
        }
    }
    return {};
}

void logAcceptedMessage(DbfTable& log, const Recipient& recipient, const QDateTime& when) {
    QString text = recipient.message.body;
    // Line endings are normalised in two passes: CR LF first becomes LF, then every LF becomes CR
    // LF, so existing CR LF is not doubled; "a\r\nb\nc" becomes "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\n', QStringLiteral("\r\n"));
    log.append();
    // Text fields are cut to the log's widths; the body in Mmail is stored whole.
    log.setString(QStringLiteral("Mnaam"), recipient.name.left(kLogNameLength));
    log.setDate(field::kDatum, when.date());
    log.setString(QStringLiteral("Tijd"), when.time().toString(QStringLiteral("HH:mm:ss")));
    log.setString(QStringLiteral("Madres"), recipient.message.recipient.left(kLogAddressLength));
    log.setString(QStringLiteral("Monderwerp"),
                  headerText(recipient.message.subject).left(kLogSubjectLength));
    log.setString(QStringLiteral("Mmail"), text);
    // A DataError from this write is caught by accepted, which stops the run.
    postDurably(log);
}

} // namespace mail

MailingRun::MailingRun(DbfTable& log, AppState& state, QObject* parent)
    : QObject(parent)
    , log_(log)
    , state_(state) {
    // The current recipient's message is sent once the connection is ready.
    connect(&client_, &SmtpClient::ready, this, [this] {
        if (running_) {
            client_.send(recipients_[current_].message);
        }
    });
    connect(&client_, &SmtpClient::messageAccepted, this, [this] {
        if (running_) {
            accepted();
        }
    });
    // Each message ends with a disconnect, and only then does the index move on.
    connect(&client_, &SmtpClient::disconnected, this, [this] {
        if (running_) {
            ++current_;
            // Out of the client's own signal before it is used again.
            QTimer::singleShot(0, this, &MailingRun::sendNext);
        }
    });
    // Any client failure ends the run with the client's message; the current and later recipients
    // are not sent.
    connect(&client_, &SmtpClient::failed, this, [this](const QString& error) {
        if (running_) {
            stop(error);
        }
    });
}

void MailingRun::start(std::vector<mail::Recipient> recipients,
                       const mail::ServerSettings& server) {
    // The index and the count are reset, so sentCount in finished counts this mailing only.
    recipients_ = std::move(recipients);
    current_ = 0;
    sentCount_ = 0;
    running_ = true;
    client_.setServer(server);
    sendNext();
}

void MailingRun::sendNext() {
    if (!running_) {
        return;
    }
    // Past the last recipient the run ends with an empty error, the sign of a complete mailing; an
    // empty list ends at once with 0 sent.
    if (current_ >= recipients_.size()) {
        return stop(QString());
    }
    // Refused before connecting, so no message goes out that the log could not keep.
    if (const QString refusal = mail::logRefusal(recipients_[current_]); !refusal.isEmpty()) {
        return stop(refusal);
    }
    // The date is stamped per recipient, just before connecting.
    recipients_[current_].message.date = QDateTime::currentDateTime();
    client_.connectToServer();
}

void MailingRun::accepted() {
    const mail::Recipient& recipient = recipients_[current_];
    try {
        mail::logAcceptedMessage(log_, recipient, QDateTime::currentDateTime());
    } catch (const DataError& error) {
        // The server has already accepted the message, so the connection is closed and the error
        // reports it as sent but not logged.
        client_.disconnectFromServer();
        return stop(QStringLiteral("Het bericht aan %1 is verzonden, maar niet in het logboek "
                                   "gezet: %2")
                        .arg(recipient.message.recipient, error.message()));
    }
    // Set only after the log row was written.
    state_.financialDataChanged = true;
    ++sentCount_;
    emit sent(recipient);
    // The disconnect leads to the disconnected handler, which moves on to the next recipient.
    client_.disconnectFromServer();
}

void MailingRun::stop(const QString& error) {
    // running_ is cleared before finished is emitted, so handlers of finished see isRunning false
    // and later client signals are ignored.
    running_ = false;
    emit finished(sentCount_, error);
}

#pragma once

#include "core/mail/smtpclient.h"

#include <QObject>
#include <vector>

class DbfTable;
class QTextDocument;
struct AppState;
struct SettingsRecord;

namespace mail {

// One member's personal message of a mailing.
struct Recipient {
    QString name; // the member's surname, for the log
    Message message;
};

// The messages of a mailing: one for every member the table lets through (its filter applies)
// whose `Email` holds "@", the template merged with that member's data as plain text. The
// member table's cursor does not move and the template is not changed.
std::vector<Recipient> prepareMailing(const DbfTable& members, const QTextDocument& body,
                                      const QString& subject, const SettingsRecord& sender);

// Why the mail log cannot keep the message (in Dutch), so it is refused before it is sent;
// empty when it can.
QString logRefusal(const Recipient& recipient);

// Writes the log row of an accepted message in one durable step: `Mnaam`, `Datum`, `Tijd`,
// `Madres`, `Monderwerp` and the text in `Mmail` with its lines joined by CR LF.
void logAcceptedMessage(DbfTable& log, const Recipient& recipient, const QDateTime& when);

} // namespace mail

// Sends the messages of a mailing one by one, each over a connection of its own, and logs every
// message the server accepts. The first error stops it: that member and those after it get
// nothing and no log row. Connect to client() for the status of each step.
class MailingRun : public QObject {
    Q_OBJECT

public:
    MailingRun(DbfTable& log, AppState& state, QObject* parent = nullptr);

    SmtpClient& client() { return client_; }
    bool isRunning() const { return running_; }

    void start(std::vector<mail::Recipient> recipients, const mail::ServerSettings& server);

signals:
    // A message was accepted and logged.
    void sent(const mail::Recipient& recipient);
    // The mailing ended: `error` is empty when every message went, else the reason it stopped.
    void finished(int sentCount, const QString& error);

private:
    void sendNext();
    void accepted();
    void stop(const QString& error);

    DbfTable& log_;
    AppState& state_;
    SmtpClient client_;
    std::vector<mail::Recipient> recipients_;
    size_t current_ = 0;
    int sentCount_ = 0;
    bool running_ = false;
};

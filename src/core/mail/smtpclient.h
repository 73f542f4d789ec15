#pragma once

#include "core/mail/mailsettings.h"
#include "core/mail/message.h"

#include <QByteArray>
#include <QObject>
#include <QSslError>
#include <QStringList>
#include <QTimer>

class QSslSocket;

// An SMTP client (RFC 5321) on the user-interface thread: connect, send and disconnect are
// started by a call and reported by the notifications below, the same the status panels show.
// It greets with EHLO (HELO when refused), protects the connection with STARTTLS or implicit
// TLS when asked, and logs in with AUTH PLAIN or LOGIN only over an encrypted connection.
// Extra trusted certificates come from the file KIWO_SMTP_CAFILE names. Every failure ends the
// connection and is reported once by failed() with a Dutch text that carries the server's reply.
class SmtpClient : public QObject {
    Q_OBJECT

public:
    explicit SmtpClient(QObject* parent = nullptr);
    ~SmtpClient() override;

    void setServer(const mail::ServerSettings& server);
    const mail::ServerSettings& server() const { return server_; }

    // Looks the host up, connects, greets, encrypts and logs in; ready() when done.
    void connectToServer();
    // Hands the message over; messageAccepted() when the server took it. Without a ready
    // connection: connectionRequired() and failed().
    void send(const mail::Message& message);
    // Says QUIT and closes; disconnected() when the connection is gone (also when none was).
    void disconnectFromServer();

    bool isReady() const { return step_ == Step::Ready; }
    bool isConnected() const;
    QString lastError() const { return lastError_; }

signals:
    void hostResolved();
    void invalidHost();
    void connected();
    void connectionFailed();
    void connectionRequired();
    void greetingRefused();
    void ready();
    void sendStarted();
    void messageAccepted();
    void disconnected();
    void failed(const QString& message);

private:
    enum class Step {
        Idle,
        Resolving,
        Connecting,
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        Handshake,
        AuthPlain,
        AuthLogin,
        AuthUser,
        AuthPassword,
        Ready,
        MailFrom,
        RcptTo,
        Data,
        Content,
        Quit
    };

    void hostLookedUp(bool found);
    void readReplies();
    void reply(int code, const QStringList& lines);
    void greeted(int code, const QString& text);
    void ehloAnswered(int code, const QStringList& lines, const QString& text);
    void heloAnswered(int code, const QString& text);
    void afterGreeting();
    void startAuthentication();
    void sendReply(int code, const QString& text);
    void command(Step next, const QByteArray& line);
    void socketError();
    void encrypted();
    void timedOut();
    void fail(const QString& message);
    void closed();
    void dropSocket();
    void openSocket();
    QString serverReply(int code, const QString& text) const;

    mail::ServerSettings server_;
    QSslSocket* socket_ = nullptr;
    QTimer timer_;
    Step step_ = Step::Idle;
    QStringList replyLines_;
    QStringList capabilities_;
    bool encrypted_ = false;
    mail::Message message_;
    QList<QSslError> sslErrors_;
    QString lastError_;
    int lookupId_ = -1;
};

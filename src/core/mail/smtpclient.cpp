/*
 * Runs one SMTP session as a state machine in step_: each command sets the step it awaits, writes
 * its line and restarts the timer, readReplies gathers every complete reply, and reply()
 * dispatches on the step. The path is host lookup, connect, the 220 greeting (after the handshake
 * for implicit TLS), EHLO or HELO, optionally STARTTLS and a second EHLO, the login, then Ready.
 * send() runs MAIL FROM, RCPT TO, DATA and the content, then returns to Ready, so more messages
 * can follow on one connection. fail() drops the socket, sets Idle and emits failed().
 */
#include "core/mail/smtpclient.h"

#include <QHostInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

// A reply longer than this without a line end is not SMTP.
constexpr qint64 kLongestReplyLine = 64 * 1024;

// The greeting identity as one word of printable ASCII: a line break in the account name must
// not become a command of its own.
QByteArray identityWord(const QString& identity) {
    QByteArray word;
    for (const QChar c : identity) {
        // Everything outside 0x21 to 0x7e is dropped, spaces included, so "Jan de Vries" becomes
        // "JandeVries"; when nothing is left, the word is "localhost".
        if (c.unicode() > 0x20 && c.unicode() < 0x7f) {
            word += char(c.unicode());
        }
    }
    return word.isEmpty() ? QByteArrayLiteral("localhost") : word;
}

// Lines that start with "." get a second one, so none ends the message early.
QByteArray dotStuffed(const QByteArray& content) {
    QByteArray out;
    out.reserve(content.size() + 16);
    // Splitting on LF alone suits the CRLF lines compose() makes: the CR stays at the end of each
    // piece, and the first line is checked too. Example: ".x\r\n" becomes "..x\r\n".
    for (const QByteArray& line : content.split('\n')) {
        if (!out.isEmpty()) {
            out += '\n';
        }
        out += line.startsWith('.') ? '.' + line : line;
    }
    return out;
}

} // namespace

SmtpClient::SmtpClient(QObject* parent)
    : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SmtpClient::timedOut);
}

SmtpClient::~SmtpClient() {
    if (socket_) {
        // Signals are cut first so that abort() cannot call back into closed() or socketError() of
        // an object being destroyed.
        socket_->disconnect(this);
        socket_->abort();
    }
}

void SmtpClient::setServer(const mail::ServerSettings& server) {
    server_ = server;
}

bool SmtpClient::isConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void SmtpClient::connectToServer() {
    // Any earlier socket, pending lookup and partial reply are dropped, so every call starts over.
    dropSocket();
    lastError_.clear();
    encrypted_ = false;
    capabilities_.clear();
    // An empty host fails at once, with no lookup and no timer.
    if (server_.host.isEmpty()) {
        emit invalidHost();
        fail(QStringLiteral("Er is geen server voor uitgaande e-mail ingesteld."));
        return;
    }
    step_ = Step::Resolving;
    // The timer also bounds the lookup. If it fires, timedOut fails while the step is Resolving,
    // and the late result is ignored.
    timer_.start(server_.timeoutMs);
    lookupId_ = QHostInfo::lookupHost(server_.host, this, [this](const QHostInfo& info) {
        // Comparing ids ignores the answer to a lookup that dropSocket has since set aside by
        // resetting lookupId_.
        if (info.lookupId() == lookupId_) {
            hostLookedUp(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
        }
    });
}

void SmtpClient::hostLookedUp(bool found) {
    lookupId_ = -1;
    // A timeout or a disconnect may have ended this attempt before the answer came.
    if (step_ != Step::Resolving) {
        return;
    }
    if (!found) {
        emit invalidHost();
        fail(QStringLiteral("De server %1 is niet gevonden.").arg(server_.host));
        return;
    }
    emit hostResolved();
    openSocket();
}

void SmtpClient::openSocket() {
    socket_ = new QSslSocket(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QString caFile = qEnvironmentVariable("KIWO_SMTP_CAFILE");
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (extra.isEmpty()) {
            // fail() also deletes the socket just created, before anything is connected.
            fail(QStringLiteral("Het bestand %1 (KIWO_SMTP_CAFILE) bevat geen certificaten.")
                     .arg(caFile));
            return;
        }
        configuration.addCaCertificates(extra);
    }
    // The peer is checked against the default CAs plus those from KIWO_SMTP_CAFILE, under the
    // configured host name.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket_->setSslConfiguration(configuration);
    socket_->setPeerVerifyName(server_.host);
    connect(socket_, &QSslSocket::connected, this, [this] {
        // With implicit TLS the greeting only comes after the handshake, so the step waits in
        // Handshake until encrypted().
        step_ = server_.security == mail::Security::Tls ? Step::Handshake : Step::Greeting;
        emit connected();
    });
    connect(socket_, &QSslSocket::readyRead, this, &SmtpClient::readReplies);
    connect(socket_, &QSslSocket::errorOccurred, this, &SmtpClient::socketError);
    connect(socket_, &QSslSocket::sslErrors, this,
            [this](const QList<QSslError>& errors) { sslErrors_ = errors; });
    connect(socket_, &QSslSocket::encrypted, this, &SmtpClient::encrypted);
    connect(socket_, &QSslSocket::disconnected, this, &SmtpClient::closed);
    sslErrors_.clear();
    step_ = Step::Connecting;
    timer_.start(server_.timeoutMs);
    if (server_.security == mail::Security::Tls) {
        socket_->connectToHostEncrypted(server_.host, server_.port);
    } else {
        socket_->connectToHost(server_.host, server_.port);
    }
}

void SmtpClient::readReplies() {
    while (socket_ && socket_->canReadLine()) {
        QByteArray line = socket_->readLine();
        // Both CRLF and bare LF line ends are stripped.
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        const QString text = QString::fromUtf8(line);
        bool numeric = false;
        const int code = text.left(3).toInt(&numeric);
        // A reply line needs three digits followed by nothing, a space or a hyphen; "250-SIZE"
        // continues a reply and "250 OK" ends it.
        if (text.size() < 3 || !numeric ||
            (text.size() > 3 && text[3] != u' ' && text[3] != u'-')) {
            fail(QStringLiteral("De server %1 gaf een antwoord dat geen SMTP is: %2")
                     .arg(server_.host, text.left(200)));
            return;
        }
        // For a bare "250", mid(4) gives an empty line. The code passed on is that of the last
        // line.
        replyLines_ << text.mid(4);
        if (text.size() > 3 && text[3] == u'-') {
            continue;
        }
        // A copy is handed on and the buffer cleared before dispatch, because reply() may start
        // the next step or call fail(). fail() clears replyLines_ and drops the socket, and the
        // loop condition then sees socket_ gone and stops.
        const QStringList lines = replyLines_;
        replyLines_.clear();
        reply(code, lines);
    }
    // Data with no line end after 64 KiB cannot be a reply line.
    if (socket_ && socket_->bytesAvailable() > kLongestReplyLine) {
        fail(QStringLiteral("De server %1 gaf een antwoord dat geen SMTP is.").arg(server_.host));
    }
}

QString SmtpClient::serverReply(int code, const QString& text) const {
    // trimmed leaves just "250" when the server sent no text.
    return QStringLiteral("%1 %2").arg(code).arg(text).trimmed();
}

void SmtpClient::reply(int code, const QStringList& lines) {
    // Every full reply stops the timer; the next command restarts it.
    timer_.stop();
    const QString text = serverReply(code, lines.join(u' '));
    switch (step_) {
    case Step::Greeting:
        return greeted(code, text);
    case Step::Ehlo:
        return ehloAnswered(code, lines, text);
    case Step::Helo:
        return heloAnswered(code, text);
    case Step::StartTls:
        if (code != 220) {
            return fail(
                QStringLiteral("De server %1 weigert STARTTLS: %2").arg(server_.host, text));
        }
        // The handshake runs under the timer; encrypted() then sends the second EHLO.
        step_ = Step::Handshake;
        timer_.start(server_.timeoutMs);
        socket_->startClientEncryption();
        return;
    case Step::AuthPlain:
    case Step::AuthLogin:
    case Step::AuthUser:
    case Step::AuthPassword:
        // The replies to the login are handled after the switch.
        break;
    case Step::MailFrom:
    case Step::RcptTo:
    case Step::Data:
    case Step::Content:
        return sendReply(code, text);
    case Step::Quit:
        // Any reply to QUIT closes the socket; closed() then finishes with disconnected().
        socket_->disconnectFromHost();
        return;
    // Idle, Resolving, Connecting, Handshake and Ready expect no reply, so a reply arriving then
    // fails the connection.
    default:
        return fail(QStringLiteral("De server %1 meldt: %2").arg(server_.host, text));
    }
    // The login.
    if (code == 334 && step_ == Step::AuthLogin) {
        // A 334 asks for the next item of AUTH LOGIN: first the user name, then the password, each
        // in base64.
        return command(Step::AuthUser, server_.user.toUtf8().toBase64());
    }
    if (code == 334 && step_ == Step::AuthUser) {
        return command(Step::AuthPassword, server_.password.toUtf8().toBase64());
    }
    // 235 is the server's acceptance of the login; any other code, including 334 after AUTH PLAIN,
    // counts as a refusal.
    if (code == 235 && (step_ == Step::AuthPlain || step_ == Step::AuthPassword)) {
        step_ = Step::Ready;
        emit ready();
        return;
    }
    emit greetingRefused();
    fail(QStringLiteral("De server %1 weigert de aanmelding van %2: %3")
             .arg(server_.host, server_.user, text));
}

void SmtpClient::greeted(int code, const QString& text) {
    // Only a 220 opens the session.
    if (code != 220) {
        emit connectionFailed();
        return fail(
            QStringLiteral("De server %1 weigert de verbinding: %2").arg(server_.host, text));
    }
    command(Step::Ehlo, "EHLO " + identityWord(server_.identity));
}

void SmtpClient::ehloAnswered(int code, const QStringList& lines, const QString& text) {
    if (code == 250) {
        capabilities_.clear();
        // The first line of the EHLO reply is the server's name, not a capability. Upper-casing
        // makes the later STARTTLS and AUTH checks case-blind.
        for (const QString& line : lines.mid(1)) {
            capabilities_ << line.toUpper();
        }
        return afterGreeting();
    }
    // A 5xx means the server does not take EHLO, so the client retries with HELO; a 4xx fails.
    if (code >= 500 && code < 600) {
        return command(Step::Helo, "HELO " + identityWord(server_.identity));
    }
    emit greetingRefused();
    fail(QStringLiteral("De server %1 weigert de begroeting: %2").arg(server_.host, text));
}

void SmtpClient::heloAnswered(int code, const QString& text) {
    if (code != 250) {
        emit greetingRefused();
        return fail(
            QStringLiteral("De server %1 weigert de begroeting: %2").arg(server_.host, text));
    }
    // HELO brings no capabilities, so STARTTLS, and a login with a user name, then fail in
    // afterGreeting and startAuthentication.
    capabilities_.clear();
    afterGreeting();
}

void SmtpClient::afterGreeting() {
    // After the STARTTLS handshake encrypted_ is true, so the reply to the second EHLO goes
    // straight on to the login.
    if (server_.security == mail::Security::StartTls && !encrypted_) {
        if (!capabilities_.contains(QStringLiteral("STARTTLS"))) {
            return fail(QStringLiteral("De server %1 biedt geen STARTTLS aan; kies een andere "
                                       "beveiliging of poort.")
                            .arg(server_.host));
        }
        return command(Step::StartTls, "STARTTLS");
    }
    startAuthentication();
}

void SmtpClient::startAuthentication() {
    // With no user name the connection is ready without a login.
    if (server_.user.isEmpty()) {
        step_ = Step::Ready;
        emit ready();
        return;
    }
    // Implicit TLS and STARTTLS both set encrypted_ in encrypted(); with Security::None, a login
    // always ends here.
    if (!encrypted_) {
        emit greetingRefused();
        return fail(QStringLiteral("Het wachtwoord wordt niet onversleuteld naar de server %1 "
                                   "gestuurd; kies STARTTLS of SSL/TLS als beveiliging.")
                        .arg(server_.host));
    }
    QStringList mechanisms;
    for (const QString& capability : capabilities_) {
        if (capability.startsWith(QLatin1String("AUTH ")) ||
            capability.startsWith(QLatin1String("AUTH="))) {
            // Both "AUTH PLAIN LOGIN" and the older "AUTH=LOGIN" form are read: mid(5) drops the
            // prefix and leaves "PLAIN LOGIN".
            mechanisms += capability.mid(5).split(u' ', Qt::SkipEmptyParts);
        }
    }
    // PLAIN is chosen when both are offered; it needs one round trip.
    if (mechanisms.contains(QStringLiteral("PLAIN"))) {
        // The PLAIN message is an empty authorisation identity, a NUL, the user, a NUL and the
        // password, in UTF-8, before base64.
        const QByteArray credentials =
            '\0' + server_.user.toUtf8() + '\0' + server_.password.toUtf8();
        return command(Step::AuthPlain, "AUTH PLAIN " + credentials.toBase64());
    }
    if (mechanisms.contains(QStringLiteral("LOGIN"))) {
        return command(Step::AuthLogin, "AUTH LOGIN");
    }
    emit greetingRefused();
    fail(QStringLiteral("De server %1 biedt geen aanmelding met PLAIN of LOGIN aan.")
             .arg(server_.host));
}

void SmtpClient::send(const mail::Message& message) {
    if (step_ != Step::Ready) {
        emit connectionRequired();
        return fail(QStringLiteral("Er is geen verbinding met de server; maak eerst verbinding."));
    }
    // Both addresses must pass addressRefusal before any command is sent, which also makes the
    // toLatin1 below lossless.
    for (const QString& address : {message.senderAddress, message.recipient}) {
        if (const QString refusal = mail::addressRefusal(address); !refusal.isEmpty()) {
            return fail(refusal);
        }
    }
    // The message is kept because it is only composed once DATA is answered.
    message_ = message;
    emit sendStarted();
    command(Step::MailFrom, "MAIL FROM:<" + message.senderAddress.toLatin1() + '>');
}

void SmtpClient::sendReply(int code, const QString& text) {
    switch (step_) {
    case Step::MailFrom:
        if (code != 250) {
            return fail(QStringLiteral("De server %1 weigert de afzender %2: %3")
                            .arg(server_.host, message_.senderAddress, text));
        }
        return command(Step::RcptTo, "RCPT TO:<" + message_.recipient.toLatin1() + '>');
    case Step::RcptTo:
        // A 251 means the server accepts the recipient and will forward the message.
        if (code != 250 && code != 251) {
            return fail(QStringLiteral("De server %1 weigert de ontvanger %2: %3")
                            .arg(server_.host, message_.recipient, text));
        }
        return command(Step::Data, "DATA");
    case Step::Data:
        if (code != 354) {
            return fail(QStringLiteral("De server %1 weigert het bericht aan %2: %3")
                            .arg(server_.host, message_.recipient, text));
        }
        step_ = Step::Content;
        timer_.start(server_.timeoutMs);
        // compose ends every line in CRLF, so the closing ".\r\n" stands on a line of its own.
        socket_->write(dotStuffed(mail::compose(message_)) + ".\r\n");
        return;
    // This is the Content step: the reply to the closing dot.
    default:
        if (code != 250) {
            return fail(QStringLiteral("De server %1 heeft het bericht aan %2 niet aangenomen: %3")
                            .arg(server_.host, message_.recipient, text));
        }
        // Back in Ready, send() can be called again on the same connection.
        step_ = Step::Ready;
        emit messageAccepted();
    }
}

void SmtpClient::command(Step next, const QByteArray& line) {
    // The step is set before writing, so the reply is dispatched to it.
    step_ = next;
    timer_.start(server_.timeoutMs);
    socket_->write(line + "\r\n");
}

void SmtpClient::encrypted() {
    encrypted_ = true;
    // With implicit TLS the encrypted socket now awaits the 220 greeting. With STARTTLS a new EHLO
    // on the encrypted connection replaces the earlier capabilities.
    if (server_.security == mail::Security::Tls) {
        step_ = Step::Greeting;
        timer_.start(server_.timeoutMs);
        return;
    }
    command(Step::Ehlo, "EHLO " + identityWord(server_.identity));
}

void SmtpClient::socketError() {
    // Errors that arrive once step_ is Idle, after fail() or disconnectFromServer, are ignored.
    if (!socket_ || step_ == Step::Idle) {
        return;
    }
    if (step_ == Step::Quit) {
        return closed(); // the work was done; a server that closes early is no error
    }
    // Recorded certificate errors, or a failed handshake without any, are reported as an untrusted
    // certificate.
    if (!sslErrors_.isEmpty() || socket_->error() == QAbstractSocket::SslHandshakeFailedError) {
        QStringList reasons;
        for (const QSslError& error : std::as_const(sslErrors_)) {
            reasons << error.errorString();
        }
        if (reasons.isEmpty()) {
            reasons << socket_->errorString();
        }
        return fail(QStringLiteral("Het certificaat van de server %1 kan niet worden vertrouwd "
                                   "(%2). De verbinding is verbroken en er is niets verzonden.")
                        .arg(server_.host, reasons.join(QStringLiteral("; "))));
    }
    if (step_ == Step::Connecting) {
        emit connectionFailed();
        return fail(QStringLiteral("Geen verbinding met de server %1 op poort %2: %3")
                        .arg(server_.host)
                        .arg(server_.port)
                        .arg(socket_->errorString()));
    }
    fail(QStringLiteral("De verbinding met de server %1 is verbroken: %2")
             .arg(server_.host, socket_->errorString()));
}

void SmtpClient::timedOut() {
    // A server that does not answer QUIT in time is closed anyway, without an error.
    if (step_ == Step::Quit) {
        return closed();
    }
    if (step_ == Step::Resolving) {
        emit invalidHost();
    } else if (step_ == Step::Connecting) {
        emit connectionFailed();
    }
    // Example: a timeout of 30000 ms shows as 30 seconds.
    fail(QStringLiteral("De server %1 antwoordt niet binnen %2 seconden.")
             .arg(server_.host)
             .arg(server_.timeoutMs / 1000.0));
}

void SmtpClient::disconnectFromServer() {
    // QUIT is only sent over a connected socket past Connecting; otherwise everything is dropped
    // and disconnected() follows at once.
    if (socket_ && step_ != Step::Idle && step_ != Step::Resolving &&
        socket_->state() == QAbstractSocket::ConnectedState && step_ != Step::Connecting) {
        command(Step::Quit, "QUIT");
        return;
    }
    dropSocket();
    step_ = Step::Idle;
    emit disconnected();
}

void SmtpClient::closed() {
    if (step_ == Step::Idle) {
        return;
    }
    // A close in any step other than Quit is an unexpected loss of the connection.
    if (step_ != Step::Quit) {
        return fail(
            QStringLiteral("De server %1 heeft de verbinding verbroken.").arg(server_.host));
    }
    dropSocket();
    step_ = Step::Idle;
    emit disconnected();
}

void SmtpClient::fail(const QString& message) {
    // Dropping first cuts the socket's signals, so the abort cannot report a second failure.
    // lastError_ is set before the signal so that slots can read it.
    dropSocket();
    step_ = Step::Idle;
    lastError_ = message;
    emit failed(message);
}

void SmtpClient::dropSocket() {
    timer_.stop();
    lookupId_ = -1;
    replyLines_.clear();
    if (!socket_) {
        return;
    }
    // Signals are cut before abort(), so its disconnected and error signals do not re-enter this
    // class.
    socket_->disconnect(this);
    socket_->abort();
    // deleteLater, not delete, because dropSocket can run inside one of the socket's own signals.
    socket_->deleteLater();
    socket_ = nullptr;
}

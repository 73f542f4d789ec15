#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// A real SMTP server (Debian's aiosmtpd) on 127.0.0.1 for one test, run by
// tests/support/smtpserver.py. What it accepted is read back as Python's email package parsed it.
class SmtpTestServer {
public:
    enum class Tls { None, StartTls, Ssl };

    // `login` is the "user:password" the server accepts (empty: no AUTH); `authInClear` offers
    // AUTH before TLS as well; `reject` are recipients refused with 550.
    explicit SmtpTestServer(Tls tls = Tls::None, const QString& login = QString(),
                            bool authInClear = false, const QStringList& reject = {}) {
        QStringList arguments{
            QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(QStringLiteral("smtpserver.py")),
            dir_.filePath(QStringLiteral("received"))};
        QDir(dir_.path()).mkpath(QStringLiteral("received"));
        if (tls != Tls::None) {
            makeCertificate(QStringLiteral("server"));
            arguments << QStringLiteral("--tls")
                      << (tls == Tls::Ssl ? QStringLiteral("ssl") : QStringLiteral("starttls"))
                      << QStringLiteral("--cert") << certificate() << QStringLiteral("--key")
                      << dir_.filePath(QStringLiteral("server.key"));
        }
        if (!login.isEmpty()) {
            arguments << QStringLiteral("--login") << login;
        }
        if (authInClear) {
            arguments << QStringLiteral("--auth-in-clear");
        }
        for (const QString& address : reject) {
            arguments << QStringLiteral("--reject") << address;
        }
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        process_.waitForStarted();
        while (!process_.canReadLine() && process_.waitForReadyRead(20000)) {
        }
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            port_ = quint16(line.mid(5).toUInt());
        } else {
            qWarning("SMTP test server did not start: %s",
                     process_.readAllStandardError().constData());
        }
    }

    ~SmtpTestServer() {
        process_.kill();
        process_.waitForFinished();
    }

    quint16 port() const { return port_; }
    // The server's self-signed certificate, for KIWO_SMTP_CAFILE.
    QString certificate() const { return dir_.filePath(QStringLiteral("server.pem")); }
    // A certificate of another party, which does not vouch for this server.
    QString otherCertificate() {
        makeCertificate(QStringLiteral("other"));
        return dir_.filePath(QStringLiteral("other.pem"));
    }

    // The messages received so far, in order, as JSON objects.
    std::vector<QJsonObject> messages() const {
        std::vector<QJsonObject> found;
        const QDir received(dir_.filePath(QStringLiteral("received")));
        for (const QString& name :
             received.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(received.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                found.push_back(QJsonDocument::fromJson(file.readAll()).object());
            }
        }
        return found;
    }

    // The AUTH attempts the server saw: "MECHANISM user tls=True|False" each.
    QStringList authAttempts() const {
        QFile log(dir_.filePath(QStringLiteral("received/auth.log")));
        if (!log.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    void makeCertificate(const QString& name) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                       QStringLiteral("-keyout"), dir_.filePath(name + QStringLiteral(".key")),
                       QStringLiteral("-out"), dir_.filePath(name + QStringLiteral(".pem"))});
        openssl.waitForFinished(60000);
    }

    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

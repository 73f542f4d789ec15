/*
 * Reads and writes the mail settings kept in an INI file of the data directory, and combines them
 * with the settings record into ServerSettings. Security is stored as one of three words, geen,
 * starttls or ssl, which securityWord and parseSecurity map both ways; parsePort and
 * serverSettings validate the port and fill the connection details, throwing DataError on a bad
 * port.
 */
#include "core/mail/mailsettings.h"

#include "core/data/dataerror.h"

#include <QDir>
#include <QHostInfo>
#include <QSettings>

namespace mail {

namespace {

const QString kSecurityKey = QStringLiteral("mail/beveiliging");
const QString kUserKey = QStringLiteral("mail/gebruiker");

QString iniPath(const QString& directory) {
    return QDir(directory).filePath(QString::fromLatin1(kExtraSettingsFile));
}

} // namespace

QString securityWord(Security security) {
    switch (security) {
    case Security::StartTls:
        return QStringLiteral("starttls");
    case Security::Tls:
        return QStringLiteral("ssl");
    case Security::None:
        break;
    }
    // None and any value outside the enum both give geen.
    return QStringLiteral("geen");
}

Security parseSecurity(const QString& word) {
    for (const Security security : {Security::None, Security::StartTls, Security::Tls}) {
        // The word is trimmed and compared without regard to case, so " SSL " gives Tls.
        if (word.trimmed().compare(securityWord(security), Qt::CaseInsensitive) == 0) {
            return security;
        }
    }
    throw DataError(QStringLiteral("De beveiliging is geen, starttls of ssl, niet '%1'; er is "
                                   "niets gewijzigd.")
                        .arg(word));
}

ExtraSettings loadExtraSettings(const QString& directory) {
    const QSettings ini(iniPath(directory), QSettings::IniFormat);
    ExtraSettings extra;
    try {
        // A missing key defaults to geen, and an unknown word also falls back to None instead of
        // failing the load.
        extra.security = parseSecurity(ini.value(kSecurityKey, QStringLiteral("geen")).toString());
    } catch (const DataError&) {
        extra.security = Security::None;
    }
    // The user is cut to kUserLength on load as well as on save.
    extra.user = ini.value(kUserKey).toString().left(kUserLength);
    return extra;
}

void saveExtraSettings(const QString& directory, const ExtraSettings& extra) {
    QSettings ini(iniPath(directory), QSettings::IniFormat);
    ini.setValue(kSecurityKey, securityWord(extra.security));
    ini.setValue(kUserKey, extra.user.left(kUserLength));
    // sync writes the file at once, so a write error shows in status and is thrown instead of
    // being lost.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        throw DataError(
            QStringLiteral("Het bestand %1 kan niet worden geschreven.").arg(iniPath(directory)));
    }
}

quint16 parsePort(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Only trimmed whole numbers from 1 to 65535 pass; 0, 65536 and "25a" are refused.
    if (!ok || port < 1 || port > 65535) {
        throw DataError(QStringLiteral("Het poortnummer '%1' is geen getal van 1 tot en met "
                                       "65535. Er is niets verzonden.")
                            .arg(text));
    }
    return quint16(port);
}

ServerSettings serverSettings(const SettingsRecord& record, const ExtraSettings& extra) {
    ServerSettings server;
    server.host = record.smtpServer.trimmed();
    server.port = parsePort(record.port);
    server.identity = record.accountName.trimmed();
    if (server.identity.isEmpty()) {
        // An empty account name falls back to the local host name as the identity.
        server.identity = QHostInfo::localHostName();
    }
    server.security = extra.security;
    server.user = extra.user;
    return server;
}

} // namespace mail

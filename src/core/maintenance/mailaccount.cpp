/*
 * Finds the outgoing server and address of the default Thunderbird identity. It reads profiles.ini
 * to pick a profile folder, then scans that profile's prefs.js for string preferences.
 * defaultMailAccount follows a chain of keys: the default account, its first identity, the
 * identity's SMTP server (else the default server), and then that server's host name and the
 * identity's address. A missing account or identity, or both final values empty, gives
 * std::nullopt.
 */
#include "core/maintenance/mailaccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <map>

namespace {

// The folder of the default profile named in profiles.ini: the one the installation uses,
// else the one marked default, else the first.
QString defaultProfile(const QString& thunderbird) {
    QSettings ini(QDir(thunderbird).filePath(QStringLiteral("profiles.ini")), QSettings::IniFormat);
    QString chosen;
    bool relative = true;
    for (const QString& group : ini.childGroups()) {
        ini.beginGroup(group);
        // An Install section with a Default returns at once, and its path is always joined to the
        // Thunderbird folder.
        if (group.startsWith(QLatin1String("Install")) && ini.contains(QStringLiteral("Default"))) {
            const QString path = ini.value(QStringLiteral("Default")).toString();
            ini.endGroup();
            return QDir(thunderbird).filePath(path);
        }
        if (group.startsWith(QLatin1String("Profile")) &&
            (chosen.isEmpty() || ini.value(QStringLiteral("Default")).toInt() == 1)) {
            chosen = ini.value(QStringLiteral("Path")).toString();
            // IsRelative counts as 1 when the section lacks it.
            relative = ini.value(QStringLiteral("IsRelative"), 1).toInt() == 1;
        }
        ini.endGroup();
    }
    if (chosen.isEmpty()) {
        // A missing profiles.ini or one without Profile sections gives an empty path, which the
        // caller turns into std::nullopt.
        return QString();
    }
    return relative ? QDir(thunderbird).filePath(chosen) : chosen;
}

// The string preferences of prefs.js.
std::map<QString, QString> stringPreferences(const QString& profile) {
    std::map<QString, QString> prefs;
    QFile file(QDir(profile).filePath(QStringLiteral("prefs.js")));
    // An unreadable prefs.js gives an empty map, so every lookup below comes back empty.
    if (!file.open(QIODevice::ReadOnly)) {
        return prefs;
    }
    // Matches lines like user_pref("mail.smtp.defaultserver", "smtp1"); only quoted values match,
    // so numeric and boolean preferences are left out, and escape sequences stay as written in the
    // value.
    static const QRegularExpression line(
        QStringLiteral(R"re(user_pref\("([^"]+)",\s*"((?:[^"\\]|\\.)*)"\);)re"));
    const QString text = QString::fromUtf8(file.readAll());
    for (auto match = line.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // A key that occurs twice keeps its later value.
        prefs[found.captured(1)] = found.captured(2);
    }
    return prefs;
}

QString valueOf(const std::map<QString, QString>& prefs, const QString& key) {
    const auto found = prefs.find(key);
    return found == prefs.end() ? QString() : found->second;
}

} // namespace

std::optional<MailAccount> defaultMailAccount(const QString& homeFolder) {
    const QString profile =
        defaultProfile(QDir(homeFolder).filePath(QStringLiteral(".thunderbird")));
    if (profile.isEmpty()) {
        return std::nullopt;
    }
    const auto prefs = stringPreferences(profile);
    const QString account = valueOf(prefs, QStringLiteral("mail.accountmanager.defaultaccount"));
    // Only the first entry of a comma-separated list is used, so "id1, id2" gives id1.
    const QString identity =
        valueOf(prefs, QStringLiteral("mail.account.%1.identities").arg(account))
            .section(QLatin1Char(','), 0, 0)
            .trimmed();
    if (account.isEmpty() || identity.isEmpty()) {
        return std::nullopt;
    }
    QString smtp = valueOf(prefs, QStringLiteral("mail.identity.%1.smtpServer").arg(identity));
    if (smtp.isEmpty()) {
        // Used when the identity names no SMTP server of its own.
        smtp = valueOf(prefs, QStringLiteral("mail.smtp.defaultserver"));
    }
    MailAccount found{valueOf(prefs, QStringLiteral("mail.smtpserver.%1.hostname").arg(smtp)),
                      valueOf(prefs, QStringLiteral("mail.identity.%1.useremail").arg(identity))};
    // Either field may be empty on its own; only both empty counts as no account.
    if (found.server.isEmpty() && found.address.isEmpty()) {
        return std::nullopt;
    }
    return found;
}

/*
 * Places the administrations' data folders under one base folder and keeps the setting that names
 * the current one in a per-user INI file. directoryOf builds a folder name and administrationOf
 * maps a folder back from its last character. The alias functions read the setting and write it,
 * syncing each write at once.
 */
#include "core/settings/administrations.h"

#include <QDir>
#include <QSettings>

namespace administrations {

namespace {

const QString kAliasKey = QStringLiteral("rodaduda/PATH");

// An INI file in the user's configuration folder ($XDG_CONFIG_HOME honoured).
QSettings aliasStore() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kiwo"),
                     QStringLiteral("rodaduda"));
}

QString withoutTrailingSlash(QString path) {
    // A lone "/" is kept, so the root stays a valid path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

} // namespace

QString baseFolder() {
    const QString home = qEnvironmentVariable("KIWO_HOME");
    return withoutTrailingSlash(home.isEmpty() ? QDir::homePath() : home);
}

QString directoryOf(int administration) {
    const QString name = administration == 0 ? QStringLiteral("kiwo+")
                                             : QStringLiteral("kiwo+%1").arg(administration, 2, 10,
                                                                             QLatin1Char('0'));
    return baseFolder() + QLatin1Char('/') + name;
}

int administrationOf(const QString& dataDirectory) {
    const QString directory = withoutTrailingSlash(dataDirectory);
    if (directory.isEmpty()) {
        return -1;
    }
    const QChar last = directory.back();
    if (last == QLatin1Char('+')) {
        return 0;
    }
    // "kiwo+03" ends in '3' and so is administration 3.
    if (last >= QLatin1Char('1') && last <= QLatin1Char('4')) {
        return last.digitValue();
    }
    return -1;
}

void ensureAlias() {
    QSettings store = aliasStore();
    if (!store.contains(kAliasKey)) {
        store.setValue(kAliasKey, directoryOf(0));
        store.sync();
    }
}

QString aliasDirectory() {
    // When the setting is absent, administration 0's folder is returned without being stored.
    return withoutTrailingSlash(aliasStore().value(kAliasKey, directoryOf(0)).toString());
}

void setAliasDirectory(const QString& directory) {
    QSettings store = aliasStore();
    store.setValue(kAliasKey, withoutTrailingSlash(directory));
    store.sync();
}

} // namespace administrations

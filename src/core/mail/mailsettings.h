#pragma once

#include "core/settings/settingsfiles.h"

#include <QString>

namespace mail {

// How the connection to the server is protected: not at all (port 25), STARTTLS after the
// greeting (port 587), or TLS from the first byte (port 465).
enum class Security { None, StartTls, Tls };

// The mail settings the fixed-size "instellst.dat" has no room for, kept in "kiwo.ini" of the
// data directory. Never a password.
struct ExtraSettings {
    Security security = Security::None;
    QString user; // the login name; empty: no login
};

inline constexpr const char* kExtraSettingsFile = "kiwo.ini";
inline constexpr int kUserLength = 80;

// "geen", "starttls", "ssl": the words `kiwo settings` and the file use.
QString securityWord(Security security);
// Throws DataError in Dutch for a word that names no security.
Security parseSecurity(const QString& word);

// Reads the extra settings of the directory; a missing file gives the defaults.
ExtraSettings loadExtraSettings(const QString& directory);
// Writes them, keeping whatever else the file holds; throws DataError when it cannot.
void saveExtraSettings(const QString& directory, const ExtraSettings& extra);

// What the client needs to reach the server.
struct ServerSettings {
    QString host;
    quint16 port = 25;
    QString identity; // sent with EHLO/HELO: the account name, else the host name of this machine
    Security security = Security::None;
    QString user;
    QString password;
    int timeoutMs = 30000;
};

// The port text of the settings as a number from 1 to 65535; throws DataError in Dutch otherwise.
quint16 parsePort(const QString& text);

// The server settings from the two stores, without a password. Throws DataError for a bad port.
ServerSettings serverSettings(const SettingsRecord& record, const ExtraSettings& extra);

} // namespace mail

#pragma once

#include <QByteArray>
#include <QString>

// The small binary settings files in each administration's data directory. Each holds one
// fixed-size record without header. Texts are short strings (a length byte, then a fixed number
// of Windows-1252 bytes), booleans one byte (0 or 1; any non-zero byte reads as true), integers
// 32-bit signed little-endian.

// "instellst.dat": printing of the logo and the e-mail account.
struct SettingsRecord {
    bool printLogo = true;
    bool printLogoLeft = true;
    bool printLogoRight = false;
    QString senderAddress; // at most 60 characters
    QString senderName;    // the others at most 40
    QString smtpServer;
    QString accountName;
    QByteArray reserved = QByteArray(41, '\0'); // kept as read
    QString port = QStringLiteral("25");        // at most 5 characters
};

// "konfigur.dat": number format, start of the financial year and backup folder.
struct ConfigRecord {
    bool decimalComma = false;
    quint8 reservedByte = 0;                         // kept as read
    qint32 firstMonth = 0;                           // 0 = January ... 11 = December
    qint32 reservedNumber = 0;                       // kept as read
    QString backupFolder;                            // at most 200 characters
    QByteArray reservedText = QByteArray(201, '\0'); // kept as read
};

namespace settingsfiles {

inline constexpr const char* kSettingsFile = "instellst.dat";
inline constexpr const char* kOldSettingsFile = "instelnew.dat";     // without port
inline constexpr const char* kOldestSettingsFile = "instelling.dat"; // also without account
inline constexpr const char* kLogoPathFile = "logonaam.dat";
inline constexpr const char* kConfigFile = "konfigur.dat";
inline constexpr const char* kAssociationNameFile = "vereniging.dat";

inline constexpr int kSettingsSize = 234;
inline constexpr int kOldSettingsSize = 187;
inline constexpr int kOldestSettingsSize = 146;
inline constexpr int kLogoPathSize = 201;
inline constexpr int kConfigSize = 416;
inline constexpr int kAssociationNameSize = 256;

// Who creates a missing file; they use different defaults.
enum class Creator { MainScreen, SettingsReload };

// Record codecs. Encoding refuses (DataError naming the field and the character) a text with a
// character Windows-1252 cannot hold or a control character, and a path longer than its field;
// other texts are cut to their field. Decoding reads the fields that lie within the bytes
// given; those beyond their end keep their defaults, which is how the older, shorter settings
// records are read.
QByteArray encodeSettings(const SettingsRecord& record);
SettingsRecord decodeSettings(const QByteArray& bytes);
QByteArray encodeLogoPath(const QString& path);
QString decodeLogoPath(const QByteArray& bytes);
QByteArray encodeConfig(const ConfigRecord& record);
// A first month outside 0..11 reads as January.
ConfigRecord decodeConfig(const QByteArray& bytes);
QByteArray encodeAssociationName(const QString& name);
// Why the name cannot be stored whole, in Dutch: it holds a character Windows-1252 lacks or a
// control character, or more than the file's 255 characters. Empty when it can.
QString associationNameRefusal(const QString& name);
QString decodeAssociationName(const QByteArray& bytes);

// The logo path a creator puts in a new "logonaam.dat".
QString defaultLogoPath(const QString& directory, Creator creator, const QString& programPath);

// What a load does with a missing file: create it with the creator's defaults, as the program
// does, or only read those defaults and change nothing, as the commands that only read do.
enum class IfMissing { Create, UseDefaults };

// Each load reads the file's first record; a missing file is handled as `ifMissing` says. A
// file shorter than its record, or one that cannot be created, gives a DataError and changes
// nothing. Each save replaces the file whole, through a temporary file.
SettingsRecord loadSettings(const QString& directory, Creator creator,
                            IfMissing ifMissing = IfMissing::Create);
void saveSettings(const QString& directory, const SettingsRecord& record);
QString loadLogoPath(const QString& directory, Creator creator, const QString& programPath,
                     IfMissing ifMissing = IfMissing::Create);
void saveLogoPath(const QString& directory, const QString& path);
ConfigRecord loadConfig(const QString& directory, Creator creator,
                        IfMissing ifMissing = IfMissing::Create);
void saveConfig(const QString& directory, const ConfigRecord& record);
QString loadAssociationName(const QString& directory, IfMissing ifMissing = IfMissing::Create);
void saveAssociationName(const QString& directory, const QString& name);

} // namespace settingsfiles

/*
 * Reads and writes the fixed-size binary records of the settings files. The offset tables below
 * map each record's bytes to a SettingsRecord, a ConfigRecord or a single string. Each load finds
 * the file, then either creates it or falls back to a default record through openOrCreate, reads
 * exactly the record size and decodes it. Each save encodes the record and replaces the file
 * whole. Decoding tolerates short input field by field, which lets the older, shorter settings
 * files seed a new one. readRecord, by contrast, refuses a file shorter than the size asked for.
 */
#include "core/settings/settingsfiles.h"

#include "core/data/cp1252.h"
#include "core/data/dataerror.h"
#include "core/data/filereplace.h"
#include "core/data/posixfile.h"
#include "core/data/tablefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>

namespace settingsfiles {

namespace {

// What happens to a text longer than its field: names and addresses are cut, a path is refused
// because a cut path names another file.
enum class Overflow { Cut, Refuse };

// A short string: a length byte at `offset`, then `capacity` character bytes.
struct TextField {
    int offset;
    // Character bytes after the length byte, so the field spans capacity + 1 bytes; the length
    // must fit one byte.
    int capacity;
    const char* label; // the field's name in messages
    Overflow overflow = Overflow::Cut;
};

// "instellst.dat"
constexpr int kPrintLogoAt = 0;
constexpr int kPrintLogoLeftAt = 1;
constexpr int kPrintLogoRightAt = 2;
// Each text field starts where the previous one ends: 3 + 61 = 64, 64 + 41 = 105, 105 + 41 = 146,
// 146 + 41 = 187. So the older 146- and 187-byte files end just before the account name and before
// the reserved bytes.
constexpr TextField kSenderAddress{3, 60, "Afzenderadres"};
constexpr TextField kSenderName{64, 40, "Naam afzender"};
constexpr TextField kSmtpServer{105, 40, "SMTP-server"};
constexpr TextField kAccountName{146, 40, "Accountnaam"};
// 41 reserved bytes, 187 to 227, so the port's length byte lands at 228 and the record ends at 228
// + 6 = 234, kSettingsSize.
constexpr int kReservedAt = 187;
constexpr TextField kPort{228, 5, "Poort"};

// "konfigur.dat"
constexpr int kDecimalCommaAt = 0;
constexpr int kReservedByteAt = 1;
// Bytes 2 and 3 are written as zero and ignored on reading.
constexpr int kFirstMonthAt = 4;
constexpr int kReservedNumberAt = 8;
// The back-up folder spans 12 to 212 and the reserved text 213 to 413; the last two bytes up to
// kConfigSize stay zero.
constexpr TextField kBackupFolder{12, 200, "Back-upmap", Overflow::Refuse};
constexpr int kReservedTextAt = 213;

// Offset 0: the logo path file and the association name file each hold just this one field, 201
// and 256 bytes.
constexpr TextField kLogoPath{0, 200, "Logobestand", Overflow::Refuse};
constexpr TextField kAssociationName{0, 255, "Naam vereniging"};

bool within(const QByteArray& bytes, int offset, int size) {
    return offset + size <= bytes.size();
}

bool readBool(const QByteArray& bytes, int offset, bool fallback) {
    return within(bytes, offset, 1) ? bytes[offset] != 0 : fallback;
}

qint32 readInt(const QByteArray& bytes, int offset, qint32 fallback) {
    return within(bytes, offset, 4) ? qFromLittleEndian<qint32>(bytes.constData() + offset)
                                    : fallback;
}

// Raw bytes of the size of `fallback`.
QByteArray readRaw(const QByteArray& bytes, int offset, const QByteArray& fallback) {
    // The fallback also fixes the length, so a record too short for the reserved bytes yields the
    // default zeros rather than a partial copy.
    return within(bytes, offset, fallback.size()) ? bytes.mid(offset, fallback.size()) : fallback;
}

QString readText(const QByteArray& bytes, const TextField& field, const QString& fallback) {
    // The whole field, length byte included, must lie inside the input; a field cut off by the end
    // of the record keeps its fallback rather than being read partly.
    if (!within(bytes, field.offset, field.capacity + 1)) {
        return fallback;
    }
    // A length byte above the capacity is clamped, e.g. 255 in the 5-byte port field reads 5
    // characters.
    const int length =
        std::min<int>(static_cast<unsigned char>(bytes[field.offset]), field.capacity);
    return cp1252::decode(bytes.constData() + field.offset + 1, length);
}

void putBool(QByteArray& record, int offset, bool value) {
    record[offset] = value ? 1 : 0;
}

void putInt(QByteArray& record, int offset, qint32 value) {
    qToLittleEndian(value, record.data() + offset);
}

void putRaw(QByteArray& record, int offset, int size, const QByteArray& value) {
    // Copies at most `size` bytes; a shorter value leaves the rest of the zeroed record as it is,
    // and a longer one is cut.
    std::memcpy(record.data() + offset, value.constData(), std::min<qsizetype>(size, value.size()));
}

// Why the field cannot hold the text, in Dutch; empty when it can. A text longer than the field
// is refused when `overflow` says so, and otherwise left to be cut.
QString refusal(const TextField& field, const QString& text, Overflow overflow) {
    const QString label = QString::fromUtf8(field.label);
    // Characters are checked before length, so a text that is both too long and holds an
    // unstorable character reports the character.
    if (const QString refused = cp1252::firstRefusedInLine(text); !refused.isEmpty()) {
        return QStringLiteral("%1 bevat het teken %2, dat niet kan worden opgeslagen.")
            .arg(label, cp1252::characterName(refused));
    }
    // Characters and bytes match one for one here, since every character has passed the
    // single-byte Windows-1252 check above.
    if (text.size() > field.capacity && overflow == Overflow::Refuse) {
        return QStringLiteral("%1 is te lang (%2 tekens, hoogstens %3).")
            .arg(label)
            .arg(text.size())
            .arg(field.capacity);
    }
    return QString();
}

void putText(QByteArray& record, const TextField& field, const QString& text) {
    // Refused before any byte of this field is written; the exception also means the caller never
    // gets the partly filled record.
    if (const QString why = refusal(field, text, field.overflow); !why.isEmpty()) {
        throw DataError(why);
    }
    // A Cut field keeps its first `capacity` bytes: a 45-character SMTP server stores its first
    // 40, with length byte 40.
    const QByteArray stored = cp1252::encode(text)->left(field.capacity);
    record[field.offset] = static_cast<char>(stored.size());
    std::memcpy(record.data() + field.offset + 1, stored.constData(), stored.size());
}

// The text when its field can hold it whole, otherwise empty.
QString storable(const QString& text, const TextField& field) {
    // Used for generated defaults, so an unsuitable default becomes an empty field instead of a
    // DataError.
    return cp1252::canEncode(text) && text.size() <= field.capacity ? text : QString();
}

// Owns one descriptor from posixfile::openFile and closes it when the scope ends, also when a read
// throws; copying is deleted so it is closed once.
class OpenFile {
public:
    OpenFile(const QString& path, int flags)
        : fd_(posixfile::openFile(path, flags)) {}
    ~OpenFile() { posixfile::closeFile(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

QString pathOf(const QString& directory, const char* name) {
    return tablefiles::findFile(directory, QString::fromLatin1(name));
}

// The first `size` bytes of the file.
QByteArray readRecord(const QString& path, int size) {
    OpenFile file(path, O_RDONLY);
    QByteArray bytes(size, '\0');
    // Reads from offset 0; file bytes past `size` are ignored, so a longer file still yields its
    // first record.
    const qint64 got = posixfile::readAt(file.fd(), bytes.data(), size, 0, path);
    // Unlike the decoders, this refuses short input, e.g. a 200-byte instellst.dat fails against
    // 234.
    if (got < size) {
        throw DataError(QStringLiteral("Het instellingenbestand %1 is te kort (%2 van %3 bytes).")
                            .arg(path)
                            .arg(got)
                            .arg(size));
    }
    return bytes;
}

// Replaces the file whole, so that a crash leaves either the old or the new file.
void replaceFile(const QString& path, const QByteArray& bytes) {
    try {
        replaceFileDurably(path, bytes);
    } catch (const DataError& error) {
        // Rewraps the error so that the message names the settings file as well as the cause.
        throw DataError(QStringLiteral("Het instellingenbestand %1 kan niet worden opgeslagen. %2")
                            .arg(path, error.message()));
    }
}

// Reads the first record of a file in the directory. When the file is missing, the record
// `initial` gives is used, and first stored as the file when asked to.
QByteArray openOrCreate(const QString& directory, const char* name, int size,
                        const std::function<QByteArray()>& initial, IfMissing ifMissing) {
    const QString path = pathOf(directory, name);
    if (!QFileInfo::exists(path)) {
        // UseDefaults returns the initial bytes without touching the disk, so commands that only
        // read see the same defaults the program would store.
        if (ifMissing == IfMissing::UseDefaults) {
            return initial();
        }
        replaceFile(path, initial());
    }
    // In the Create case the new file is read back like any existing one, so the returned record
    // always comes from disk.
    return readRecord(path, size);
}

// The record a missing "instellst.dat" starts with: the main screen carries over an older
// settings file when there is one.
SettingsRecord initialSettings(const QString& directory, Creator creator) {
    if (creator == Creator::MainScreen) {
        // Newest first: instelnew.dat (187 bytes, no port) before instelling.dat (146 bytes, no
        // account). The first one found is decoded, and its missing fields keep SettingsRecord
        // defaults such as port 25.
        const std::pair<const char*, int> older[] = {{kOldSettingsFile, kOldSettingsSize},
                                                     {kOldestSettingsFile, kOldestSettingsSize}};
        for (const auto& [name, size] : older) {
            const QString path = pathOf(directory, name);
            if (QFileInfo::exists(path)) {
                return decodeSettings(readRecord(path, size));
            }
        }
    }
    return SettingsRecord{};
}

QString withoutExtension(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last slash and not as the name's first character: /a/prog.exe
    // gives /a/prog, while /a.b/prog and /a/.cfg stay unchanged.
    return dot > slash + 1 ? path.left(dot) : path;
}

} // namespace

QByteArray encodeSettings(const SettingsRecord& record) {
    QByteArray bytes(kSettingsSize, '\0');
    putBool(bytes, kPrintLogoAt, record.printLogo);
    putBool(bytes, kPrintLogoLeftAt, record.printLogoLeft);
    putBool(bytes, kPrintLogoRightAt, record.printLogoRight);
    putText(bytes, kSenderAddress, record.senderAddress);
    putText(bytes, kSenderName, record.senderName);
    putText(bytes, kSmtpServer, record.smtpServer);
    putText(bytes, kAccountName, record.accountName);
    // Reserved bytes are written back as they were read, so they round-trip unchanged.
    putRaw(bytes, kReservedAt, kAccountName.capacity + 1, record.reserved);
    putText(bytes, kPort, record.port);
    return bytes;
}

SettingsRecord decodeSettings(const QByteArray& bytes) {
    SettingsRecord record;
    record.printLogo = readBool(bytes, kPrintLogoAt, record.printLogo);
    record.printLogoLeft = readBool(bytes, kPrintLogoLeftAt, record.printLogoLeft);
    record.printLogoRight = readBool(bytes, kPrintLogoRightAt, record.printLogoRight);
    record.senderAddress = readText(bytes, kSenderAddress, record.senderAddress);
    record.senderName = readText(bytes, kSenderName, record.senderName);
    record.smtpServer = readText(bytes, kSmtpServer, record.smtpServer);
    record.accountName = readText(bytes, kAccountName, record.accountName);
    record.reserved = readRaw(bytes, kReservedAt, record.reserved);
    record.port = readText(bytes, kPort, record.port);
    return record;
}

QByteArray encodeLogoPath(const QString& path) {
    QByteArray bytes(kLogoPathSize, '\0');
    putText(bytes, kLogoPath, path);
    return bytes;
}

QString decodeLogoPath(const QByteArray& bytes) {
    return readText(bytes, kLogoPath, QString());
}

QByteArray encodeConfig(const ConfigRecord& record) {
    // The message shows the month 1-based, e.g. firstMonth 12 reports 13.
    if (record.firstMonth < 0 || record.firstMonth > 11) {
        throw DataError(QStringLiteral("De eerste maand van het boekjaar (%1) bestaat niet.")
                            .arg(record.firstMonth + 1));
    }
    QByteArray bytes(kConfigSize, '\0');
    putBool(bytes, kDecimalCommaAt, record.decimalComma);
    bytes[kReservedByteAt] = static_cast<char>(record.reservedByte);
    putInt(bytes, kFirstMonthAt, record.firstMonth);
    putInt(bytes, kReservedNumberAt, record.reservedNumber);
    putText(bytes, kBackupFolder, record.backupFolder);
    putRaw(bytes, kReservedTextAt, kBackupFolder.capacity + 1, record.reservedText);
    return bytes;
}

ConfigRecord decodeConfig(const QByteArray& bytes) {
    ConfigRecord record;
    record.decimalComma = readBool(bytes, kDecimalCommaAt, record.decimalComma);
    if (within(bytes, kReservedByteAt, 1)) {
        record.reservedByte = static_cast<quint8>(bytes[kReservedByteAt]);
    }
    const qint32 month = readInt(bytes, kFirstMonthAt, record.firstMonth);
    // A stored month out of range reads as 0 instead of failing, so a load followed by a save
    // passes encodeConfig's check.
    record.firstMonth = month >= 0 && month <= 11 ? month : 0;
    record.reservedNumber = readInt(bytes, kReservedNumberAt, record.reservedNumber);
    record.backupFolder = readText(bytes, kBackupFolder, record.backupFolder);
    record.reservedText = readRaw(bytes, kReservedTextAt, record.reservedText);
    return record;
}

QByteArray encodeAssociationName(const QString& name) {
    QByteArray bytes(kAssociationNameSize, '\0');
    putText(bytes, kAssociationName, name);
    return bytes;
}

QString associationNameRefusal(const QString& name) {
    // Forces Refuse although the field itself cuts, so callers can warn about a name over 255
    // characters that encodeAssociationName would store cut to 255.
    return refusal(kAssociationName, name, Overflow::Refuse);
}

QString decodeAssociationName(const QByteArray& bytes) {
    return readText(bytes, kAssociationName, QString());
}

QString defaultLogoPath(const QString& directory, Creator creator, const QString& programPath) {
    if (creator == Creator::MainScreen) {
        return QDir::cleanPath(directory + QStringLiteral("/contribuutlogo.jpg"));
    }
    // E.g. /x/prog.exe gives /x/proglogo.jpg; the name is appended directly to the path without
    // its extension.
    return withoutExtension(programPath) + QStringLiteral("logo.jpg");
}

SettingsRecord loadSettings(const QString& directory, Creator creator, IfMissing ifMissing) {
    return decodeSettings(openOrCreate(
        directory, kSettingsFile, kSettingsSize,
        [&] { return encodeSettings(initialSettings(directory, creator)); }, ifMissing));
}

void saveSettings(const QString& directory, const SettingsRecord& record) {
    replaceFile(pathOf(directory, kSettingsFile), encodeSettings(record));
}

QString loadLogoPath(const QString& directory, Creator creator, const QString& programPath,
                     IfMissing ifMissing) {
    // A default path the field cannot hold whole is left out rather than stored cut.
    return decodeLogoPath(openOrCreate(
        directory, kLogoPathFile, kLogoPathSize,
        [&] {
            return encodeLogoPath(
                storable(defaultLogoPath(directory, creator, programPath), kLogoPath));
        },
        ifMissing));
}

void saveLogoPath(const QString& directory, const QString& path) {
    replaceFile(pathOf(directory, kLogoPathFile), encodeLogoPath(path));
}

ConfigRecord loadConfig(const QString& directory, Creator creator, IfMissing ifMissing) {
    return decodeConfig(openOrCreate(
        directory, kConfigFile, kConfigSize,
        [&] {
            ConfigRecord record;
            // The main screen starts a new file at index 1, February; the other creator keeps
            // January, 0.
            record.firstMonth = creator == Creator::MainScreen ? 1 : 0;
            return encodeConfig(record);
        },
        ifMissing));
}

void saveConfig(const QString& directory, const ConfigRecord& record) {
    replaceFile(pathOf(directory, kConfigFile), encodeConfig(record));
}

QString loadAssociationName(const QString& directory, IfMissing ifMissing) {
    return decodeAssociationName(openOrCreate(
        directory, kAssociationNameFile, kAssociationNameSize,
        [] { return encodeAssociationName(QString()); }, ifMissing));
}

void saveAssociationName(const QString& directory, const QString& name) {
    replaceFile(pathOf(directory, kAssociationNameFile), encodeAssociationName(name));
}

} // namespace settingsfiles

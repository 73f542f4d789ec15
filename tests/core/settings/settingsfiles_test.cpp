// The binary settings files of a data directory: their exact bytes, the defaults each creator
// writes, the carry-over of older settings files, and damaged or unwritable files.
#include "core/data/dataerror.h"
#include "core/settings/settingsfiles.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace settingsfiles;

namespace {

// A missing or unreadable file reads as empty bytes, so comparing it against expected bytes fails
// the check instead of aborting the test.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An ASSERT in a void helper only leaves the helper, and the test goes on with the file
    // missing or partial. Truncate makes a shorter rewrite replace the old content fully.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A short string as stored: length byte, the Windows-1252 bytes, zeros up to the capacity.
QByteArray shortString(const QByteArray& text, int capacity) {
    // The result is capacity + 1 bytes; shortString("25", 5) gives 02, '2', '5' and three zeros.
    QByteArray bytes(1, static_cast<char>(text.size()));
    bytes.append(text);
    bytes.append(capacity - text.size(), '\0');
    return bytes;
}

void put(QByteArray& record, int offset, const QByteArray& bytes) {
    // Overwrites in place, so the record keeps its length.
    record.replace(offset, bytes.size(), bytes);
}

QByteArray defaultSettingsBytes() {
    // Bytes 0 and 1 are the printLogo and printLogoLeft flags that the defaults switch on. The
    // port "25" fills bytes 228 to 233, the last 6 of the 234-byte record.
    QByteArray bytes(kSettingsSize, '\0');
    bytes[0] = 1;
    bytes[1] = 1;
    put(bytes, 228, shortString("25", 5));
    return bytes;
}

// The first 187 bytes of a settings record, as "instelnew.dat" holds them.
QByteArray olderSettingsBytes(const QByteArray& address, const QByteArray& account) {
    // The 187 bytes are three flag bytes, then the sender address at 3 in 61 bytes, then the
    // sender name at 64, the SMTP server at 105 and the account at 146, each in 41 bytes, so the
    // account ends at 187.
    QByteArray bytes(kOldSettingsSize, '\0');
    bytes[0] = 0;
    bytes[1] = 0;
    // Only printLogoRight is set, so a carried-over record shows whether its flags came from here
    // or from the defaults.
    bytes[2] = 1;
    put(bytes, 3, shortString(address, 60));
    put(bytes, 64, shortString("Penningmeester", 40));
    put(bytes, 105, shortString("smtp.club.nl", 40));
    put(bytes, 146, shortString(account, 40));
    return bytes;
}

QStringList entries(const QString& directory) {
    // Hidden files are listed too and names are sorted, so a stray temporary file fails the
    // comparison and the order is fixed.
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(SettingsFiles, SettingsAreCreatedWithTheDefaultsByEitherCreator) {
    for (Creator creator : {Creator::MainScreen, Creator::SettingsReload}) {
        TempDir dir;
        const SettingsRecord record = loadSettings(dir.path(), creator);
        EXPECT_TRUE(record.printLogo);
        EXPECT_TRUE(record.printLogoLeft);
        EXPECT_FALSE(record.printLogoRight);
        EXPECT_EQ(record.senderAddress, QString());
        EXPECT_EQ(record.port, QString("25"));
        EXPECT_EQ(readBytes(dir.file("instellst.dat")), defaultSettingsBytes());
        EXPECT_EQ(entries(dir.path()), QStringList{"instellst.dat"});
    }
}

TEST(SettingsFiles, LogoPathDefaultDependsOnTheCreator) {
    const QString longProgram = "/" + QString(250, 'a');
    struct Case {
        Creator creator;
        QString program;
        std::function<QString(const QString& dir)> expected;
    };
    // MainScreen puts the default logo in the data directory. SettingsReload derives it from the
    // program path: the file name drops any extension and gets logo.jpg added in the same
    // directory, and the dot in v1.2 belongs to a directory, so it stays.
    const Case cases[] = {
        {Creator::MainScreen, "/usr/bin/kiwo",
         [](const QString& dir) {
             return dir + "/contribuutlogo.jpg";
         }},
        {Creator::SettingsReload, "/usr/bin/kiwo",
         [](auto&) {
             return "/usr/bin/kiwologo.jpg";
         }},
        {Creator::SettingsReload, "/opt/kiwo.exe",
         [](auto&) {
             return "/opt/kiwologo.jpg";
         }},
        {Creator::SettingsReload, "/opt/v1.2/kiwo",
         [](auto&) {
             return "/opt/v1.2/kiwologo.jpg";
         }},
        // A default path the field cannot hold is not stored cut.
        {Creator::SettingsReload, longProgram,
         [](auto&) {
             return QString();
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const QString expected = c.expected(dir.path());
        SCOPED_TRACE(c.program.toStdString());
        EXPECT_EQ(loadLogoPath(dir.path(), c.creator, c.program), expected);
        QByteArray bytes(kLogoPathSize, '\0');
        // The file holds the path as a 200-character short string padded to kLogoPathSize; an
        // empty expectation gives all zeros.
        put(bytes, 0, shortString(expected.toLatin1(), 200));
        EXPECT_EQ(readBytes(dir.file("logonaam.dat")), bytes);
    }
}

TEST(SettingsFiles, ConfigFirstMonthDependsOnTheCreator) {
    const std::pair<Creator, int> cases[] = {{Creator::MainScreen, 1},
                                             {Creator::SettingsReload, 0}};
    for (auto [creator, month] : cases) {
        TempDir dir;
        const ConfigRecord record = loadConfig(dir.path(), creator);
        EXPECT_EQ(record.firstMonth, month);
        EXPECT_FALSE(record.decimalComma);
        EXPECT_EQ(record.backupFolder, QString());
        QByteArray bytes(kConfigSize, '\0');
        // Only byte 4, the first month, differs from zero in a fresh config file.
        bytes[4] = static_cast<char>(month);
        EXPECT_EQ(readBytes(dir.file("konfigur.dat")), bytes);
    }
}

TEST(SettingsFiles, AssociationNameIsCreatedEmpty) {
    TempDir dir;
    EXPECT_EQ(loadAssociationName(dir.path()), QString());
    EXPECT_EQ(readBytes(dir.file("vereniging.dat")), QByteArray(kAssociationNameSize, '\0'));
}

TEST(SettingsFiles, ReadingWithoutCreatingGivesTheCreatorsDefaultsAndChangesNothing) {
    for (Creator creator : {Creator::MainScreen, Creator::SettingsReload}) {
        TempDir dir;
        writeBytes(dir.file("instelnew.dat"), olderSettingsBytes("a@b.nl", "acc"));
        const auto load = [&](IfMissing ifMissing) {
            // Joining the four encoded records lets one check compare every field of all four.
            return encodeSettings(loadSettings(dir.path(), creator, ifMissing)) +
                   encodeLogoPath(loadLogoPath(dir.path(), creator, "/usr/bin/kiwo", ifMissing)) +
                   encodeConfig(loadConfig(dir.path(), creator, ifMissing)) +
                   encodeAssociationName(loadAssociationName(dir.path(), ifMissing));
        };
        const QByteArray read = load(IfMissing::UseDefaults);
        // UseDefaults reads without writing, so instelnew.dat stays alone. Create then returns the
        // same values and writes four files, making five.
        EXPECT_EQ(entries(dir.path()), QStringList{"instelnew.dat"});
        EXPECT_EQ(read, load(IfMissing::Create));
        EXPECT_EQ(entries(dir.path()).size(), 5);
    }
}

TEST(SettingsFiles, OldestSettingsAreCarriedOverWithoutAccount) {
    TempDir dir;
    // The oldest record is the first 146 bytes, which stop right where the account field begins.
    const QByteArray oldest = olderSettingsBytes("penning@club.nl", "").left(kOldestSettingsSize);
    writeBytes(dir.file("instelling.dat"), oldest);

    const SettingsRecord record = loadSettings(dir.path(), Creator::MainScreen);
    EXPECT_FALSE(record.printLogo);
    EXPECT_TRUE(record.printLogoRight);
    EXPECT_EQ(record.senderAddress, QString("penning@club.nl"));
    EXPECT_EQ(record.smtpServer, QString("smtp.club.nl"));
    EXPECT_EQ(record.accountName, QString());

    // The carried record is the old bytes padded with zeros to the full size, plus the default
    // port at 228. The old file is left as it was.
    QByteArray expected = oldest + QByteArray(kSettingsSize - kOldestSettingsSize, '\0');
    put(expected, 228, shortString("25", 5));
    EXPECT_EQ(readBytes(dir.file("instellst.dat")), expected);
    EXPECT_EQ(readBytes(dir.file("instelling.dat")), oldest);
}

TEST(SettingsFiles, NewerOldSettingsWinAndCarryTheAccount) {
    TempDir dir;
    const QByteArray older = olderSettingsBytes("secretaris@club.nl", "vereniging");
    const QByteArray oldest = olderSettingsBytes("oud@club.nl", "").left(kOldestSettingsSize);
    writeBytes(dir.file("instelnew.dat"), older);
    writeBytes(dir.file("instelling.dat"), oldest);

    // When both older files exist, the values come from instelnew.dat and instelling.dat is
    // ignored.
    const SettingsRecord record = loadSettings(dir.path(), Creator::MainScreen);
    EXPECT_EQ(record.senderAddress, QString("secretaris@club.nl"));
    EXPECT_EQ(record.accountName, QString("vereniging"));
    EXPECT_EQ(record.port, QString("25"));

    QByteArray expected = older + QByteArray(kSettingsSize - kOldSettingsSize, '\0');
    put(expected, 228, shortString("25", 5));
    EXPECT_EQ(readBytes(dir.file("instellst.dat")), expected);
    EXPECT_EQ(readBytes(dir.file("instelnew.dat")), older);
    EXPECT_EQ(readBytes(dir.file("instelling.dat")), oldest);
}

TEST(SettingsFiles, SettingsReloadIgnoresOlderSettings) {
    TempDir dir;
    writeBytes(dir.file("instelnew.dat"), olderSettingsBytes("a@b.nl", "acc"));
    // SettingsReload carries nothing over, so the defaults are written even though instelnew.dat
    // holds other values.
    EXPECT_EQ(loadSettings(dir.path(), Creator::SettingsReload).senderAddress, QString());
    EXPECT_EQ(readBytes(dir.file("instellst.dat")), defaultSettingsBytes());
}

TEST(SettingsFiles, EveryFieldRoundTrips) {
    TempDir dir;
    const QString special = QString::fromUtf8("Zoë €");
    SettingsRecord settings;
    settings.printLogo = false;
    settings.printLogoLeft = false;
    settings.printLogoRight = true;
    settings.senderAddress = "zoe@club.nl";
    settings.senderName = special;
    settings.smtpServer = "smtp.club.nl";
    settings.accountName = "zoe";
    settings.port = "587";
    saveSettings(dir.path(), settings);
    const SettingsRecord settingsBack = loadSettings(dir.path(), Creator::MainScreen);
    EXPECT_EQ(settingsBack.printLogo, false);
    EXPECT_EQ(settingsBack.printLogoLeft, false);
    EXPECT_EQ(settingsBack.printLogoRight, true);
    EXPECT_EQ(settingsBack.senderAddress, settings.senderAddress);
    EXPECT_EQ(settingsBack.senderName, special);
    EXPECT_EQ(settingsBack.smtpServer, settings.smtpServer);
    EXPECT_EQ(settingsBack.accountName, settings.accountName);
    EXPECT_EQ(settingsBack.port, settings.port);
    // Text is stored in Windows-1252 after its length byte 5: ë is the single byte 0xEB and € is
    // 0x80.
    EXPECT_EQ(readBytes(dir.file("instellst.dat")).mid(64, 6), QByteArray("\x05Zo\xEB \x80"));

    ConfigRecord config;
    config.decimalComma = true;
    config.firstMonth = 11;
    config.backupFolder = "/back-up/" + special;
    saveConfig(dir.path(), config);
    const ConfigRecord configBack = loadConfig(dir.path(), Creator::MainScreen);
    EXPECT_TRUE(configBack.decimalComma);
    EXPECT_EQ(configBack.firstMonth, 11);
    EXPECT_EQ(configBack.backupFolder, config.backupFolder);

    saveLogoPath(dir.path(), "/logo/" + special + ".jpg");
    EXPECT_EQ(loadLogoPath(dir.path(), Creator::MainScreen, "/usr/bin/kiwo"),
              "/logo/" + special + ".jpg");
    saveAssociationName(dir.path(), "Vereniging " + special);
    EXPECT_EQ(loadAssociationName(dir.path()), "Vereniging " + special);

    // Saving creates only the four current files and nothing older.
    EXPECT_EQ(entries(dir.path()),
              (QStringList{"instellst.dat", "konfigur.dat", "logonaam.dat", "vereniging.dat"}));
}

TEST(SettingsFiles, NonZeroBooleanByteReadsAsTrueAndIsWrittenAsOne) {
    TempDir dir;
    QByteArray settings = defaultSettingsBytes();
    // Bytes 0 and 2 hold 7, not 1. Any nonzero byte reads as true and is saved back as 1.
    settings[0] = 7;
    settings[1] = 0;
    settings[2] = 7;
    writeBytes(dir.file("instellst.dat"), settings);
    const SettingsRecord record = loadSettings(dir.path(), Creator::MainScreen);
    EXPECT_TRUE(record.printLogo);
    EXPECT_FALSE(record.printLogoLeft);
    EXPECT_TRUE(record.printLogoRight);
    saveSettings(dir.path(), record);
    EXPECT_EQ(readBytes(dir.file("instellst.dat")).left(3), QByteArray("\x01\x00\x01", 3));

    QByteArray config(kConfigSize, '\0');
    config[0] = 7;
    writeBytes(dir.file("konfigur.dat"), config);
    EXPECT_TRUE(loadConfig(dir.path(), Creator::MainScreen).decimalComma);
}

TEST(SettingsFiles, TextIsReadByItsLengthByteClampedToTheField) {
    struct Case {
        const char* file;
        QByteArray bytes;
        std::function<QString(const QString& dir)> load;
        QString expected;
    };
    QByteArray address = defaultSettingsBytes();
    // A length byte of 255 is clamped to the field's 60 characters, and the next field at 64 is
    // still read from its own offset.
    put(address, 3, '\xFF' + QByteArray(60, 'a'));
    put(address, 64, shortString("Naam", 40));
    QByteArray port = defaultSettingsBytes();
    // Length 9 clamps to the port's capacity of 5, giving 25080.
    put(port, 228,
        "\x09"
        "25080");
    QByteArray shortPort = defaultSettingsBytes();
    // Length 2 reads just "25", and the bytes after it in the field are ignored.
    put(shortPort, 228,
        "\x02"
        "25999");
    QByteArray logo(kLogoPathSize, 'p');
    // A length byte of 255 in the logo path clamps to 200 characters.
    logo[0] = '\xFF';
    const Case cases[] = {
        {"instellst.dat", address,
         [](auto& dir) { return loadSettings(dir, Creator::MainScreen).senderAddress; },
         QString(60, 'a')},
        {"instellst.dat", address,
         [](auto& dir) { return loadSettings(dir, Creator::MainScreen).senderName; }, "Naam"},
        {"instellst.dat", port,
         [](auto& dir) { return loadSettings(dir, Creator::MainScreen).port; }, "25080"},
        {"instellst.dat", shortPort,
         [](auto& dir) { return loadSettings(dir, Creator::MainScreen).port; }, "25"},
        {"logonaam.dat", logo, [](auto& dir) { return loadLogoPath(dir, Creator::MainScreen, ""); },
         QString(200, 'p')},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeBytes(dir.file(c.file), c.bytes);
        EXPECT_EQ(c.load(dir.path()), c.expected) << c.file;
    }
}

TEST(SettingsFiles, ShortFileGivesAnErrorNamingItAndChangesNothing) {
    struct Case {
        const char* file;
        int size;
        std::function<void(const QString& dir)> load;
    };
    // Each size is the full record length the loader needs: 234, 187 and 146 for the three
    // settings generations, 201 for the logo path, 416 for the config and 256 for the association
    // name.
    const Case cases[] = {
        {"instellst.dat", 234,
         [](auto& dir) {
             loadSettings(dir, Creator::SettingsReload);
         }},
        {"instelnew.dat", 187,
         [](auto& dir) {
             loadSettings(dir, Creator::MainScreen);
         }},
        {"instelling.dat", 146,
         [](auto& dir) {
             loadSettings(dir, Creator::MainScreen);
         }},
        {"logonaam.dat", 201,
         [](auto& dir) {
             loadLogoPath(dir, Creator::MainScreen, "");
         }},
        {"konfigur.dat", 416,
         [](auto& dir) {
             loadConfig(dir, Creator::MainScreen);
         }},
        {"vereniging.dat", 256,
         [](auto& dir) {
             loadAssociationName(dir);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const QByteArray bytes(100, 'x');
        writeBytes(dir.file(c.file), bytes);
        try {
            c.load(dir.path());
            ADD_FAILURE() << c.file << " read without error";
        } catch (const DataError& error) {
            EXPECT_EQ(error.message(), QString("Het instellingenbestand %1 is te kort (100 van %2 "
                                               "bytes).")
                                           .arg(dir.file(c.file))
                                           .arg(c.size));
        }
        // The short file is neither repaired nor replaced, and no other settings file appears
        // after the error.
        EXPECT_EQ(readBytes(dir.file(c.file)), bytes) << c.file;
        EXPECT_EQ(entries(dir.path()), QStringList{c.file}) << c.file;
    }
}

TEST(SettingsFiles, UnwritableDirectoryGivesAnErrorAndCreatesNothing) {
    TempDir dir;
    writeBytes(dir.file("gewoon-bestand"), "x");
    // A missing directory and a plain file standing in for a directory must both fail any write.
    QStringList unwritable = {dir.file("ontbreekt"), dir.file("gewoon-bestand")};
    if (::geteuid() != 0) { // permissions do not hold back root
        ASSERT_TRUE(QDir(dir.path()).mkdir("alleen-lezen"));
        ASSERT_TRUE(
            QFile::setPermissions(dir.file("alleen-lezen"), QFile::ReadOwner | QFile::ExeOwner));
        unwritable << dir.file("alleen-lezen");
    }
    for (const QString& directory : unwritable) {
        SCOPED_TRACE(directory.toStdString());
        try {
            loadSettings(directory, Creator::MainScreen);
            ADD_FAILURE() << "created without error";
        } catch (const DataError& error) {
            EXPECT_TRUE(error.message().startsWith("Het instellingenbestand " + directory +
                                                   "/instellst.dat kan niet worden opgeslagen."))
                << error.message().toStdString();
        }
        // The save functions refuse the same directories with the same exception type.
        EXPECT_THROW(saveConfig(directory, ConfigRecord{}), DataError);
        EXPECT_THROW(saveAssociationName(directory, "Club"), DataError);
    }
    EXPECT_EQ(entries(dir.path()), QStringList{"gewoon-bestand"});
    // The read-only directory only exists when the test does not run as root.
    if (unwritable.size() > 2) {
        EXPECT_EQ(entries(dir.file("alleen-lezen")), QStringList());
    }
}

TEST(SettingsFiles, ReservedFieldsSurviveLoadAndSave) {
    TempDir dir;
    QByteArray settings = defaultSettingsBytes();
    // Bytes from 187 up to the port at 228 belong to no field. They must come back unchanged after
    // a load and save that alter only the sender name.
    put(settings, 187,
        "\x03"
        "abcjunk");
    writeBytes(dir.file("instellst.dat"), settings);
    SettingsRecord record = loadSettings(dir.path(), Creator::MainScreen);
    record.senderName = "Bestuur";
    saveSettings(dir.path(), record);
    put(settings, 64, shortString("Bestuur", 40));
    EXPECT_EQ(readBytes(dir.file("instellst.dat")), settings);

    QByteArray config(kConfigSize, '\0');
    // Byte 1, bytes 8 to 11 and the text at 213 must survive a load and save that change only the
    // first month at byte 4.
    config[1] = 0x5A;
    put(config, 8, QByteArray("\xC0\x1D\xFE\xFF", 4)); // -123456
    put(config, 213,
        "\x04"
        "oud!rest");
    writeBytes(dir.file("konfigur.dat"), config);
    ConfigRecord configRecord = loadConfig(dir.path(), Creator::MainScreen);
    EXPECT_EQ(configRecord.reservedNumber, -123456);
    configRecord.firstMonth = 6;
    saveConfig(dir.path(), configRecord);
    config[4] = 6;
    EXPECT_EQ(readBytes(dir.file("konfigur.dat")), config);
}

TEST(SettingsFiles, RefusedCharacterIsNamedWithTheField) {
    // The refused characters include ones with no Windows-1252 byte, named in quotes, and control
    // characters, named by code point and a Dutch name.
    const std::pair<QString, QString> refusals[] = {
        {QString::fromUtf8("✓"), QString::fromUtf8("'✓'")},
        {QString::fromUtf8("😀"), QString::fromUtf8("'😀'")},
        {QStringLiteral("\t"), QStringLiteral("U+0009 (tab)")},
        {QStringLiteral("\n"), QStringLiteral("U+000A (regeleinde)")},
    };
    for (const auto& [character, named] : refusals) {
        const QString check = character; // a variable of its own, for the lambdas to capture
        struct Case {
            const char* file;
            QString field;
            std::function<void(const QString& dir)> save;
        };
        const Case cases[] = {
            {"instellst.dat", "Naam afzender",
             [&](auto& dir) {
                 SettingsRecord record;
                 record.senderName = "Club " + check;
                 saveSettings(dir, record);
             }},
            {"logonaam.dat", "Logobestand",
             [&](auto& dir) {
                 saveLogoPath(dir, "/" + check);
             }},
            {"konfigur.dat", "Back-upmap",
             [&](auto& dir) {
                 ConfigRecord record;
                 record.backupFolder = "/" + check;
                 saveConfig(dir, record);
             }},
            {"vereniging.dat", "Naam vereniging",
             [&](auto& dir) {
                 saveAssociationName(dir, "Club " + check);
             }},
        };
        for (const Case& c : cases) {
            TempDir dir;
            // The existing 1000-byte files are longer than any record, so they show that a refused
            // save neither rewrites nor truncates the file.
            const QByteArray bytes(1000, 'o');
            writeBytes(dir.file(c.file), bytes);
            try {
                c.save(dir.path());
                ADD_FAILURE() << c.file << " saved without error";
            } catch (const DataError& error) {
                EXPECT_EQ(error.message(), c.field + " bevat het teken " + named +
                                               ", dat niet kan worden opgeslagen.");
            }
            EXPECT_EQ(readBytes(dir.file(c.file)), bytes) << c.file;
            EXPECT_EQ(entries(dir.path()), QStringList{c.file}) << c.file;
        }
    }
}

TEST(SettingsFiles, LongTextsAreCutButLongPathsRefused) {
    TempDir dir;
    SettingsRecord record;
    record.senderName = QString(50, 'n');
    record.port = "123456";
    saveSettings(dir.path(), record);
    const SettingsRecord back = loadSettings(dir.path(), Creator::MainScreen);
    // Free text longer than its field is cut to the capacity: the name from 50 to 40, the port
    // from 6 to 5 and the association name from 300 to 255.
    EXPECT_EQ(back.senderName, QString(40, 'n'));
    EXPECT_EQ(back.port, QString("12345"));
    saveAssociationName(dir.path(), QString(300, 'v'));
    EXPECT_EQ(loadAssociationName(dir.path()), QString(255, 'v'));

    // A path of 201 characters exceeds the 200 capacity and is refused rather than cut, and no
    // file is written.
    EXPECT_THROW(saveLogoPath(dir.path(), "/" + QString(200, 'l')), DataError);
    ConfigRecord config;
    config.backupFolder = "/" + QString(200, 'b');
    EXPECT_THROW(saveConfig(dir.path(), config), DataError);
    EXPECT_FALSE(QFileInfo::exists(dir.file("logonaam.dat")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("konfigur.dat")));
}

TEST(SettingsFiles, FirstMonthOutsideTheYearReadsAsJanuaryAndIsNotSaved) {
    TempDir dir;
    QByteArray config(kConfigSize, '\0');
    config[4] = 12;
    writeBytes(dir.file("konfigur.dat"), config);
    // Months count from 0, so 12 lies outside 0 to 11 and reads as 0, January.
    EXPECT_EQ(loadConfig(dir.path(), Creator::MainScreen).firstMonth, 0);
    for (int month : {-1, 12}) {
        ConfigRecord record;
        record.firstMonth = month;
        // Saving an out-of-range month throws, and the file keeps its byte 12.
        EXPECT_THROW(saveConfig(dir.path(), record), DataError) << month;
    }
    EXPECT_EQ(readBytes(dir.file("konfigur.dat")), config);
}

TEST(SettingsFiles, FileNameIsFoundInAnyCase) {
    TempDir dir;
    QByteArray name(kAssociationNameSize, '\0');
    put(name, 0, shortString("Harmonie", 255));
    writeBytes(dir.file("VERENIGING.DAT"), name);
    EXPECT_EQ(loadAssociationName(dir.path()), QString("Harmonie"));
    // Saving reuses the existing upper-case file instead of creating a lower-case twin.
    saveAssociationName(dir.path(), "Fanfare");
    EXPECT_EQ(entries(dir.path()), QStringList{"VERENIGING.DAT"});
    EXPECT_EQ(loadAssociationName(dir.path()), QString("Fanfare"));
}

} // namespace

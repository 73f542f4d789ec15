/*
 * Tests backing up an administration's tables to another folder and restoring them, through the
 * backup and restore commands and through backup::backupTables and restore::restoreTables. The
 * fixture opens a temporary administration and fills every table, memo text included, so that byte
 * comparisons cover every file. Comparisons use maps from file name to bytes: filesIn takes every
 * file in a folder, tablesIn only the files backup::filesOf lists for the tables backup::tables
 * names. The tests show restoreTables checking each chosen file before replacing any, and moving
 * the tables it replaces into one teruggezet- folder inside the administration.
 */
#include "core/data/dataerror.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/ledger/declar.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/restore.h"
#include "support/administration.h"
#include "support/filesizelimit.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace {

// A fixed date for restoreTables, so no result depends on the clock.
const QDate kToday(2026, 5, 4);

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened fails the test here but still yields an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Every file directly in the directory, by name, with its bytes.
std::map<QString, QByteArray> filesIn(const QString& directory) {
    std::map<QString, QByteArray> files;
    // QDir::Hidden also lists dot files, so a hidden leftover would show up in the comparison.
    for (const QString& name : QDir(directory).entryList(QDir::Files | QDir::Hidden)) {
        files[name] = bytesOf(QDir(directory).filePath(name));
    }
    return files;
}

// The seven tables and the memo file of a directory, by name, with their bytes.
std::map<QString, QByteArray> tablesIn(const QString& directory) {
    std::map<QString, QByteArray> tables;
    for (const backup::BackupTable& table : backup::tables()) {
        // A table can have more than one file; this is how the mail table's memo file is counted.
        for (const QString& file : backup::filesOf(directory, table.fileName)) {
            tables[QFileInfo(file).fileName()] = bytesOf(file);
        }
    }
    return tables;
}

// Bookings, a member and a logged e-mail with its memo text, so that no table is empty.
void fillTables(TDataModule1& data) {
    declar::book(data, 701, 101, "Contributies", QDate(2026, 3, 1), 1200.00);
    // This booking also appends an open payable item.
    declar::bookWithOpenItem(data, 201, 401, "Zaalhuur", QDate(2026, 3, 2), 300.00,
                             declar::OpenItemAction::AppendPayable);
    data.ledentabel.append();
    data.ledentabel.setString("Naam", "Jansen");
    data.ledentabel.post();
    data.mailtjestabel.append();
    data.mailtjestabel.setString("Mnaam", "Jansen");
    data.mailtjestabel.setString("Mmail", "Beste Jan, tot dinsdag.");
    data.mailtjestabel.post();
    // Flushed so the files on disk hold these records before a test copies or reads them.
    data.flushTables();
}

// The file name of each backup table, used as the selection that means the whole administration.
QStringList allTableNames() {
    QStringList names;
    for (const backup::BackupTable& table : backup::tables()) {
        names << table.fileName;
    }
    return names;
}

class BackupRestore : public ::testing::Test {
protected:
    void SetUp() override { fillTables(admin.data); }

    OpenAdministration admin;
    TempDir destination;
};

// The kiwo commands back up every table and put them back byte for byte, keeping the tables
// they replace.
TEST_F(BackupRestore, BackupThenRestoreRoundTripsEveryTableByteForByte) {
    const QString directory = admin.directory.path();
    // The command opens the administration itself, so the fixture holds no tables while it runs.
    admin.data.closeTables();
    const CommandResult saved = runCommand({"backup", directory, destination.path()});
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    const std::map<QString, QByteArray> backedUp = tablesIn(destination.path());
    EXPECT_EQ(backedUp, tablesIn(directory));
    EXPECT_EQ(backedUp.size(), 8u); // seven tables and the e-mail memo file
    // The work table hulp.dbf is not backed up.
    EXPECT_FALSE(QFileInfo::exists(destination.file("hulp.dbf")));

    // A later booking of 50.00 makes the live tables differ from the backup, so the restore has
    // something to undo.
    admin.data.openTables();
    declar::book(admin.data, 701, 101, "Na de backup", QDate(2026, 4, 1), 50.00);
    admin.data.closeTables();
    const std::map<QString, QByteArray> changed = tablesIn(directory);
    ASSERT_NE(changed, backedUp);

    const CommandResult restored = runCommand({"restore", directory, destination.path()});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(tablesIn(directory), backedUp);
    // The replaced tables are kept in exactly one teruggezet- folder, whose name the command
    // prints.
    const QStringList kept = QDir(directory).entryList({"teruggezet-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(tablesIn(QDir(directory).filePath(kept.first())), changed);
    EXPECT_TRUE(restored.out.contains(kept.first())) << restored.out.toStdString();
}

// A file that is not a table of the administration is refused by name before anything is
// replaced, also when good tables are chosen with it.
TEST_F(BackupRestore, ForeignFilesAreRefusedAndNothingIsReplaced) {
    const QString directory = admin.directory.path();
    // backupTables copies with the fixture's tables still open.
    backup::backupTables(admin.data, allTableNames(), destination.path());
    declar::book(admin.data, 701, 101, "Na de backup", QDate(2026, 4, 1), 50.00);
    admin.data.flushTables();

    // vreemd.dbf is a valid table whose name belongs to no administration table, leden.dbf has the
    // journal's fields instead of the member fields, journaal.dbf is plain text, and two genuine
    // tables sit beside them.
    const QString foreign = destination.file("vreemd");
    QDir().mkpath(foreign);
    tablefiles::createTable(foreign, "vreemd.dbf", schemas::journaal().fields);
    tablefiles::createTable(foreign, "leden.dbf", schemas::journaal().fields);
    QFile garbage(QDir(foreign).filePath("journaal.dbf"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("Dit is geen tabel maar een brief.");
    garbage.close();
    for (const QString name : {"rekeningen.dbf", "begroting.dbf"}) {
        QFile::copy(destination.file(name), QDir(foreign).filePath(name));
    }

    struct Case {
        QString file;
        QString why;
    };
    const Case cases[] = {{"vreemd.dbf", "vreemd.dbf is geen tabel van de administratie"},
                          {"leden.dbf", "het veld Naam ontbreekt"},
                          {"journaal.dbf", "journaal.dbf kan niet als tabel worden gelezen"}};
    const std::map<QString, QByteArray> before = filesIn(directory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            // The bad file sits between two good ones, so a restore that replaced files one by one
            // would already have replaced rekeningen.dbf before failing.
            restore::restoreTables(admin.data, foreign, {"rekeningen.dbf", c.file, "begroting.dbf"},
                                   kToday);
            ADD_FAILURE() << "restored";
        } catch (const DataError& error) {
            EXPECT_TRUE(error.message().contains(c.why)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("Er is niets teruggezet"));
        }
        EXPECT_EQ(filesIn(directory), before);
        EXPECT_TRUE(QDir(directory).entryList({"teruggezet-*"}, QDir::Dirs).isEmpty());
        // 1200.00 from the fill plus 50.00 booked after the backup: the live account was left
        // alone.
        EXPECT_EQ(declar::balanceOf(admin.data, 101), 1250.00);
    }
}

// An empty selection, or one of only the work table, changes nothing.
TEST_F(BackupRestore, NothingToRestoreChangesNothing) {
    const QString directory = admin.directory.path();
    backup::backupTables(admin.data, allTableNames(), destination.path());
    // The backup folder now also holds hulp.dbf, which the second selection names alone.
    QFile::copy(QDir(directory).filePath("hulp.dbf"), destination.file("hulp.dbf"));
    const std::map<QString, QByteArray> before = filesIn(directory);
    for (const QStringList& chosen : {QStringList(), QStringList{"hulp.dbf"}}) {
        const restore::Result result =
            restore::restoreTables(admin.data, destination.path(), chosen, kToday);
        // Neither list has entries, and no teruggezet- folder is made when nothing is restored.
        EXPECT_TRUE(result.restored.isEmpty());
        EXPECT_TRUE(result.kept.isEmpty());
        EXPECT_EQ(filesIn(directory), before);
    }
}

// The work table in a whole backup folder is passed by; the seven tables are put back.
TEST_F(BackupRestore, WorkTableInTheSelectionIsPassedBy) {
    backup::backupTables(admin.data, allTableNames(), destination.path());
    QFile::copy(admin.directory.file("hulp.dbf"), destination.file("hulp.dbf"));
    const restore::Result result = restore::restoreTables(admin.data, destination.path(),
                                                          allTableNames() << "hulp.dbf", kToday);
    EXPECT_EQ(result.restored, allTableNames());
    EXPECT_EQ(result.skipped, QStringList{"hulp.dbf"});
    // The work table is open again after the restore.
    EXPECT_TRUE(admin.data.hulpT.active());
    // The two journal records from the fill; nothing was booked after this backup.
    EXPECT_EQ(admin.data.journaaltabel.recordCount(), 2);
}

// A copy that fails half-way (here: the file system takes no more bytes) stops with the
// system's reason and leaves the earlier backup of that table whole, with no partial file
// beside it.
TEST_F(BackupRestore, FailedCopyLeavesNoHalfWrittenTable) {
    backup::backupTables(admin.data, allTableNames(), destination.path());
    const std::map<QString, QByteArray> earlier = filesIn(destination.path());
    declar::book(admin.data, 701, 101, "Na de backup", QDate(2026, 4, 1), 50.00);
    // Half the size of rekeningen.dbf, so the copy runs into the limit part-way.
    const qint64 size = QFileInfo(admin.directory.file("rekeningen.dbf")).size();
    try {
        // The file-size limit lasts only while this object is in scope, which ends with the try
        // block before the comparison below.
        FileSizeLimit limit(static_cast<rlim_t>(size / 2));
        backup::backupTables(admin.data, {"rekeningen.dbf"}, destination.path());
        ADD_FAILURE() << "copied";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains("rekeningen.dbf")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("mislukt")) << error.message().toStdString();
    }
    // The destination is byte for byte the earlier backup: the old rekeningen.dbf is whole and no
    // partial file is left.
    EXPECT_EQ(filesIn(destination.path()), earlier);
}

TEST(BackupDestination, AdministrationFoldersAndTheDataDirectoryAreRefused) {
    TempDir home;
    qputenv("KIWO_HOME", home.path().toUtf8());
    QDir().mkpath(home.file("kiwo+02"));
    QDir().mkpath(home.file("backup"));
    const QString data = home.file("kiwo+");
    // A refusal is a non-empty reason. An administration folder is refused, also when reached
    // through .. and a trailing slash, as are the data directory itself and a folder that does not
    // exist; an ordinary existing folder gives an empty text.
    EXPECT_FALSE(backup::destinationRefusal(data, home.file("kiwo+02")).isEmpty());
    EXPECT_FALSE(backup::destinationRefusal(data, home.file("backup/../kiwo+02/")).isEmpty());
    EXPECT_FALSE(backup::destinationRefusal(home.file("elders"), home.file("elders")).isEmpty());
    EXPECT_TRUE(backup::destinationRefusal(data, home.file("backup")).isEmpty());
    EXPECT_FALSE(backup::destinationRefusal(data, home.file("bestaat-niet")).isEmpty());
    qunsetenv("KIWO_HOME");
}

} // namespace

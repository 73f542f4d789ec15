/*
 * Exercises the backup and restore screens of the main window, copying tables between the
 * administration directory and folders beside it. Each test then checks file bytes, screen labels,
 * the financial-data-changed flag and the stored settings. The helpers at the top act as the user
 * in the folder list and take snapshots of a directory as name-to-bytes maps, so comparing a
 * before and an after snapshot shows whether any file changed. The backup tests book one
 * contribution and raise the changed flag. The restore tests first write a full backup into
 * home/backup and then book 50.00 more, so a restore shows as the balance on 101 falling from
 * 150.00 back to 100.00.
 */
#include "core/data/databases.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/ledger/declar.h"
#include "core/maintenance/backup.h"
#include "core/settings/settingsfiles.h"
#include "support/filesizelimit.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/maintenance/backuppen.h"
#include "ui/maintenance/folderlist.h"
#include "ui/maintenance/restore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <map>
#include <memory>

namespace {

const QString kBackupCaption = QStringLiteral("Backup (veiligstellen) bestanden");
const QString kRestoreCaption = QStringLiteral("Restore (terugzetten) bestanden");

// Picks the entry in the folder list and presses Enter on it, as the user opens a folder.
void openFolder(FolderList* list, const QString& name) {
    // The name must match exactly one entry; on failure the name is printed.
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    // Selecting the cell alone does not change the folder; the Return key that follows opens it.
    user::clickCell(list, list->model()->index(list->row(found.first()), 0));
    QTest::keyClick(list, Qt::Key_Return);
}

bool isRed(FolderList* list) {
    // The tests pair a red base colour with a disabled start button, so red marks a folder the
    // screen will not use.
    return list->palette().color(QPalette::Base) == QColor(Qt::red);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing file compares equal only to
    // an empty one.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Every file directly in the directory, by name, with its bytes.
std::map<QString, QByteArray> filesIn(const QString& directory) {
    std::map<QString, QByteArray> files;
    // Hidden files are included so that they count in comparisons; subdirectories are not entered.
    for (const QString& name : QDir(directory).entryList(QDir::Files | QDir::Hidden)) {
        files[name] = bytesOf(QDir(directory).filePath(name));
    }
    return files;
}

// Answers the next message box with OK and gives its text.
std::shared_ptr<QString> captureNextMessage() {
    // The string is shared so that it outlives this function: the handler writes it when the box
    // appears, and the caller reads it after the click that raised the box has returned.
    auto text = std::make_shared<QString>();
    user::whenAsked([text](QMessageBox* box) {
        *text = box->text();
        // Accepting closes the box as if OK had been pressed.
        box->accept();
    });
    return text;
}

} // namespace

// "Backup" on the main screen: choosing a folder and copying the ticked tables.
class BackupScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

    TForm17* openScreen() {
        user::click(program_->mainScreen().button(TForm1::Function::Backup));
        return qobject_cast<TForm17*>(MainScreenTestbed::visibleWindow(kBackupCaption));
    }
    // Home is the parent of the administration directory, where the tests create their backup
    // folders.
    QString home() const { return QFileInfo(program_->administration()).absolutePath(); }

private slots:
    void init() {
        program_ = std::make_unique<MainScreenTestbed>();
        declar::book(program_->data(), 701, 101, "Contributies", QDate(2026, 3, 1), 100.00);
        // The flag is raised so that a successful backup can be seen to clear it and a failed one
        // to keep it.
        program_->state().financialDataChanged = true;
    }
    void cleanup() { program_.reset(); }

    void onlyLedenFillsTheBarAndClearsTheFlag() {
        TForm17* screen = openScreen();
        QVERIFY(screen);
        QVERIFY(!program_->mainScreen().isVisible());
        // With no backup folder stored yet, the folder list starts in home.
        QCOMPARE(screen->folderList()->folder(), home());

        user::type(screen->newFolderName(), "backup");
        user::click(screen->newFolderButton());
        QVERIFY(QFileInfo(home() + "/backup").isDir());
        QVERIFY(screen->newFolderName()->text().isEmpty());

        openFolder(screen->folderList(), "kiwo+");
        // The entry "kiwo+" is shown red, and both buttons are disabled while it is open.
        QVERIFY(isRed(screen->folderList()));
        QVERIFY(!screen->startButton()->isEnabled());
        QVERIFY(!screen->newFolderButton()->isEnabled());
        // kParent leads back up to home, where the new backup folder is.
        openFolder(screen->folderList(), FolderList::kParent);
        openFolder(screen->folderList(), "backup");
        const QString destination = home() + "/backup";
        QVERIFY(!isRed(screen->folderList()));
        QVERIFY(screen->startButton()->isEnabled());
        QCOMPARE(screen->destinationLabel()->text(), QDir::toNativeSeparators(destination));
        QVERIFY(screen->freeSpaceLabel()->text().startsWith(" Vrije ruimte  "));

        // Boxes 1 to 6 start ticked, and clicking each one unticks it; this leaves only box 0, the
        // leden table, whose size alone then makes up the total.
        for (int i = 1; i < 7; ++i) {
            user::click(screen->tableBox(i));
        }
        const QString leden = program_->administration() + "/leden.dbf";
        QCOMPARE(screen->tableBytesLabel(0)->text(), QString::number(QFileInfo(leden).size()));
        QCOMPARE(screen->totalLabel()->text(), screen->tableBytesLabel(0)->text());

        user::click(screen->startButton());
        // A full progress bar shows that every ticked table was processed.
        QCOMPARE(screen->progressBar()->value(), screen->progressBar()->maximum());
        QCOMPARE(filesIn(destination).size(), std::size_t(1));
        QCOMPARE(bytesOf(destination + "/leden.dbf"), bytesOf(leden));
        QCOMPARE(screen->fileList()->count(), 1);
        QVERIFY(!program_->state().financialDataChanged);
        // The chosen folder is written to the config, which is why the reopened screen below
        // starts there and not in home.
        QCOMPARE(settingsfiles::loadConfig(program_->administration(),
                                           settingsfiles::Creator::MainScreen)
                     .backupFolder,
                 destination);

        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
        screen = openScreen();
        QCOMPARE(screen->folderList()->folder(), destination);
    }

    void fullFileSystemKeepsTheFlagAndSaysWhy() {
        TForm17* screen = openScreen();
        QVERIFY(QDir(home()).mkdir("stick"));
        screen->folderList()->refresh();
        openFolder(screen->folderList(), "stick");
        const qint64 size = QFileInfo(program_->administration() + "/rekeningen.dbf").size();
        const std::shared_ptr<QString> shown = captureNextMessage();
        {
            // While this block runs, the file-size limit is half the size of rekeningen.dbf, so
            // its copy cannot complete; the braces lift the limit before the assertions read any
            // files.
            FileSizeLimit limit(static_cast<rlim_t>(size / 2));
            user::click(screen->startButton());
        }
        QVERIFY2(shown->contains("rekeningen.dbf") && shown->contains("mislukt"),
                 qPrintable(*shown));
        QVERIFY(program_->state().financialDataChanged);
        // No partial copy is left in the destination, and the flag stays raised so the user is
        // still reminded to make a backup.
        QVERIFY(!QFileInfo::exists(home() + "/stick/rekeningen.dbf"));
    }

    void stopAfterAChangeOffersTheBackupScreen() {
        // The stop question is asked because the changed flag is raised; answering Yes opens the
        // backup screen instead of ending the program.
        user::whenAsked([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        user::click(program_->mainScreen().findChild<QPushButton*>("StopProgramma"));
        QVERIFY(MainScreenTestbed::visibleWindow(kBackupCaption));
        QVERIFY(!program_->mainScreen().isVisible());
    }
};

KIWO_QTEST(BackupScreenTest)

// "Restore" on the main screen: putting the tables of a backup folder back.
class RestoreScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

    TForm18* openScreen() {
        user::click(program_->mainScreen().button(TForm1::Function::Restore));
        return qobject_cast<TForm18*>(MainScreenTestbed::visibleWindow(kRestoreCaption));
    }
    QString home() const { return QFileInfo(program_->administration()).absolutePath(); }

private slots:
    // A backup of a ledger with 100.00 in the bank, then 50.00 more booked.
    void init() {
        program_ = std::make_unique<MainScreenTestbed>();
        TDataModule1& data = program_->data();
        declar::book(data, 701, 101, "Contributies", QDate(2026, 3, 1), 100.00);
        QDir(home()).mkdir("backup");
        QStringList names;
        for (const backup::BackupTable& table : backup::tables()) {
            names << table.fileName;
        }
        // Every table named in backup::tables() is copied, so the folder holds the full set that
        // the screen later counts as seven.
        backup::backupTables(data, names, home() + "/backup");
        declar::book(data, 701, 101, "Na de backup", QDate(2026, 4, 1), 50.00);
        // Flushing puts the 150.00 state on disk, so the snapshots and the restore work against
        // the files as they stand.
        data.flushTables();
        program_->state().financialDataChanged = true;
    }
    void cleanup() { program_.reset(); }

    void nothingSelectedChangesNothing() {
        TForm18* screen = openScreen();
        QVERIFY(screen);
        openFolder(screen->folderList(), "backup");
        // Seven tables are found, and none is selected until the user picks them.
        QCOMPARE(screen->fileCountLabel()->text(), QString("7"));
        QCOMPARE(screen->selectedCountLabel()->text(), QString("0"));
        const auto before = filesIn(program_->administration());
        user::click(screen->startButton());
        QCOMPARE(screen->resultLabel()->text(), QString("Er is niets teruggezet."));
        // The directory is the same byte for byte, and the flag stays raised because nothing was
        // restored.
        QCOMPARE(filesIn(program_->administration()), before);
        QVERIFY(program_->state().financialDataChanged);
    }

    void restoresEveryTableAndKeepsTheReplacedOnes() {
        TForm18* screen = openScreen();
        openFolder(screen->folderList(), "backup");
        QListWidget* files = screen->fileList();
        user::clickCell(files, files->model()->index(0, 0));
        // A shift-click on the last row selects the whole range from the first row, which is all
        // seven tables.
        user::clickCell(files, files->model()->index(files->count() - 1, 0), Qt::ShiftModifier);
        QCOMPARE(screen->selectedCountLabel()->text(), QString("7"));
        user::click(screen->startButton());
        // The journal is back to its one backed-up record, so the later 50.00 booking is gone.
        QCOMPARE(declar::balanceOf(program_->data(), 101), 100.00);
        QCOMPARE(program_->data().journaaltabel.recordCount(), 1);
        QCOMPARE(screen->progressBar()->value(), screen->progressBar()->maximum());
        QVERIFY(!program_->state().financialDataChanged);
        // The tables that were replaced are moved into a single teruggezet-* folder, and its name
        // appears in the result label.
        const QStringList kept =
            QDir(program_->administration()).entryList({"teruggezet-*"}, QDir::Dirs);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(screen->resultLabel()->text().contains(kept.first()),
                 qPrintable(screen->resultLabel()->text()));
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
        // After the window closes, the main screen reads its status from the restored journal, so
        // the last journal number is 1.
        QCOMPARE(program_->mainScreen().status().lastJournalNumber, 1);
    }

    void foreignTableIsRefusedAndNothingIsReplaced() {
        QDir(home()).mkdir("vreemd");
        // The file has the journal's fields but a name that is not one of the administration's
        // tables, so a matching layout alone is not enough for it to be accepted.
        tablefiles::createTable(home() + "/vreemd", "vreemd.dbf", schemas::journaal().fields);
        TForm18* screen = openScreen();
        openFolder(screen->folderList(), "vreemd");
        user::clickCell(screen->fileList(), screen->fileList()->model()->index(0, 0));
        QCOMPARE(screen->selectedCountLabel()->text(), QString("1"));
        const auto before = filesIn(program_->administration());
        const std::shared_ptr<QString> shown = captureNextMessage();
        user::click(screen->startButton());
        QVERIFY2(shown->contains("vreemd.dbf is geen tabel van de administratie"),
                 qPrintable(*shown));
        // Nothing is replaced: the files are unchanged and the balance still includes the 50.00
        // booked after the backup.
        QCOMPARE(filesIn(program_->administration()), before);
        QCOMPARE(declar::balanceOf(program_->data(), 101), 150.00);
    }

    void dataDirectoryIsNoSource() {
        TForm18* screen = openScreen();
        // The administration's own directory cannot serve as a restore source, so the list turns
        // red and start stays disabled.
        openFolder(screen->folderList(), "kiwo+");
        QVERIFY(isRed(screen->folderList()));
        QVERIFY(!screen->startButton()->isEnabled());
    }
};

KIWO_QTEST(RestoreScreenTest)

#include "backuprestore_test.moc"

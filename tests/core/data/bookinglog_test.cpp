/*
 * Checks that opening an administration refuses a committed booking-log entry it cannot apply. A
 * forked child commits an entry and exits without a checkpoint, which leaves the entry in the log.
 * Opening the tables must then throw a DataError that names the log file and the cause and says
 * nothing was restored. The journals of this administration and of a neighbouring one must stay
 * byte for byte unchanged. The cases cover a path into the other directory, an absolute path, a
 * file that is not a table, and row numbers that do not match the table.
 */
#include "core/data/bookinglog.h"
#include "core/data/dataerror.h"
#include "support/administration.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Leaves the entry committed in the directory's log, as a program that died right after its
// commit would: a child process writes it and ends without a checkpoint.
void leaveCommittedEntry(const QString& directory, const BookingLog::Entry& entry) {
    // _exit skips destructors and atexit handlers, so nothing after the commit runs in the child.
    // The parent then checks that the child ended normally with status 0.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BookingLog::of(directory).commit(entry, {});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A blank row of the journal: what the log would write over a row of it.
QByteArray blankJournalRow(const QString& directory) {
    // The row length comes from the journal table itself, so the image has exactly one row's size.
    OpenedTables data(directory);
    return QByteArray(data.journaaltabel.recordLength(), ' ');
}

struct RefusedLog {
    const char* name;
    QString fileName;
    uint32_t before;
    uint32_t after;
    const char* cause;
};

std::ostream& operator<<(std::ostream& out, const RefusedLog& refused) {
    return out << refused.name;
}

class RefusedLogEntry : public ::testing::TestWithParam<RefusedLog> {};

TEST_P(RefusedLogEntry, OpeningRefusesItAndChangesNothing) {
    // Two copies of one fresh administration sit side by side, so '../ander/journaal.dbf' resolves
    // to a real table of the other copy.
    TempDir base;
    const QString admin = base.file("kiwo+");
    const QString other = base.file("ander");
    QDir().mkpath(other);
    QDir().mkpath(admin);
    {
        FreshAdministration source;
        for (const QString& name : QDir(source.path()).entryList(QDir::Files)) {
            QFile::copy(source.file(name), QDir(admin).filePath(name));
            QFile::copy(source.file(name), QDir(other).filePath(name));
        }
    }
    const QByteArray image = blankJournalRow(admin);
    const RefusedLog& refused = GetParam();
    // The entry uses the case's file name and numbers as given, with a blank journal row as its
    // image.
    leaveCommittedEntry(admin, {{{refused.fileName, refused.before, refused.after}},
                                {{refused.fileName, refused.before, image}}});
    // The snapshots are taken after the commit, so any change made by the refused open would show.
    const QByteArray journal = readAll(QDir(admin).filePath("journaal.dbf"));
    const QByteArray otherJournal = readAll(QDir(other).filePath("journaal.dbf"));

    try {
        OpenedTables data(admin);
        ADD_FAILURE() << "the administration opened";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(QDir(admin).filePath(BookingLog::kFileName)))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(refused.cause)))
            << error.message().toStdString();
        // Besides the log file and the cause, the message must carry 'Er is niets hersteld'.
        EXPECT_TRUE(error.message().contains("Er is niets hersteld"));
    }
    EXPECT_EQ(readAll(QDir(admin).filePath("journaal.dbf")), journal);
    // An entry that points at the other directory must not reach its journal either.
    EXPECT_EQ(readAll(QDir(other).filePath("journaal.dbf")), otherJournal);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, RefusedLogEntry,
    ::testing::Values(
        RefusedLog{"FileOfAnotherDirectory", "../ander/journaal.dbf", 0, 1,
                   "geen tabel van deze administratie"},
        RefusedLog{"AbsolutePath", "/tmp/journaal.dbf", 0, 1, "geen tabel van deze administratie"},
        RefusedLog{"NotATable", "kiwo.lock", 0, 1, "geen tabel van deze administratie"},
        // A log from before the tables were put back from a backup: the rows do not match.
        RefusedLog{"StaleForTheTable", "journaal.dbf", 5, 6, "past niet bij"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

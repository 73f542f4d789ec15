/*
 * Checks the administration lock across processes. A forked child opens the tables and keeps them
 * open until it is killed, and the real program runs beside it as a separate process. A writing
 * command must fail, name the directory in its message and leave every table byte unchanged.
 * Read-only commands still run, and once the child is killed booking works again. A second test
 * runs two booking loops at the same time and checks that each booking reported as successful is
 * in the journal, numbered without gaps, with a balanced ledger.
 */
#include "core/data/administrationlock.h"
#include "core/data/dataerror.h"
#include "core/ledger/declar.h"
#include "support/administration.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the real program, as another process.
CommandResult kiwo(const QStringList& arguments) {
    // Waits at most one minute for the program, then captures its exit code, stdout and stderr as
    // UTF-8.
    QProcess process;
    process.start(KIWO_BINARY, arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The tables' bytes, to prove that a refused command changed nothing.
QByteArray tablesFingerprint(const QString& directory) {
    // Hashes each .dbf and .dbt file's name together with its contents. Any changed, added or
    // removed table or memo file therefore changes the digest.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : QDir(directory).entryList({"*.dbf", "*.dbt"}, QDir::Files)) {
        QFile file(QDir(directory).filePath(name));
        file.open(QIODevice::ReadOnly);
        hash.addData(name.toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result();
}

// Another program with the administration open for writing, as the desktop program has it:
// a child process that holds it until it is killed.
class OtherWriter {
public:
    // The pipe makes the parent wait until the child really holds the tables. The child writes one
    // byte only after OpenedTables has opened, then pauses while holding them, and the parent's
    // read blocks until that byte arrives.
    explicit OtherWriter(const QString& directory) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            OpenedTables data(directory);
            const char opened = 'x';
            (void)!::write(ready[1], &opened, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        // read returns 1 only when the child has sent its byte. If it does not, the child never
        // reported holding the tables.
        char opened = 0;
        EXPECT_EQ(::read(ready[0], &opened, 1), 1) << "the other writer did not open";
        ::close(ready[0]);
    }
    // SIGKILL gives the child no chance to close anything, so the later booking also shows the
    // lock is released when its holder dies. waitpid reaps the child before the test goes on.
    ~OtherWriter() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

TEST(AdministrationLock, SecondWriterIsRefusedAndReadersRunBeside) {
    FreshAdministration admin;
    {
        OtherWriter program(admin.path());
        const QByteArray before = tablesFingerprint(admin.path());

        // A booking is a writing command and must be refused while the child holds the
        // administration.
        const CommandResult refused = kiwo({"book", admin.path(), "701", "101", "1.11"});
        EXPECT_NE(refused.status, 0);
        EXPECT_TRUE(refused.err.contains("in gebruik door een ander programma")) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(admin.path())) << refused.err.toStdString();
        // The refused booking must not have touched any table or memo byte.
        EXPECT_EQ(tablesFingerprint(admin.path()), before);
        // Opening for writing inside this process is refused as well, with a DataError.
        EXPECT_THROW(OpenedTables{admin.path()}, DataError);

        // check and journal only read, so they must succeed beside the other writer.
        const CommandResult check = kiwo({"check", admin.path()});
        EXPECT_EQ(check.status, 0) << check.err.toStdString();
        EXPECT_EQ(kiwo({"journal", admin.path()}).status, 0);
    }
    // Once the other program is gone (even killed), the administration is free again.
    EXPECT_EQ(kiwo({"book", admin.path(), "701", "101", "1.11"}).status, 0);
}

// Each loop is a shell that runs kPerLoop bookings of 1.00 from 701 to 101 and prints how many
// exited with status 0. The two loops compete for one administration, so only the bookings counted
// as successful are expected.
TEST(AdministrationLock, TwoBookingLoopsLoseNothing) {
    FreshAdministration admin;
    constexpr int kPerLoop = 25;
    std::vector<std::unique_ptr<QProcess>> loops;
    for (int loop = 0; loop < 2; ++loop) {
        auto shell = std::make_unique<QProcess>();
        shell->start("/bin/sh", {"-c", QString("ok=0; for i in $(seq %1); do \"%2\" book \"%3\" "
                                               "701 101 1.00 >/dev/null 2>&1 && ok=$((ok+1)); "
                                               "done; echo $ok")
                                           .arg(kPerLoop)
                                           .arg(KIWO_BINARY, admin.path())});
        loops.push_back(std::move(shell));
    }
    int booked = 0;
    for (const auto& loop : loops) {
        ASSERT_TRUE(loop->waitForFinished(120000));
        booked += QString::fromUtf8(loop->readAllStandardOutput()).trimmed().toInt();
    }
    EXPECT_GT(booked, 0);

    OpenedTables data(admin.path());
    // Every booking that reported success is there, each under its own number.
    EXPECT_EQ(data.journaaltabel.recordCount(), booked);
    // Each successful booking adds 1.00 to account 101, so for example 50 successes give a balance
    // of 50.00.
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), booked * 1.00);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    // Journal numbers must run 1, 2, 3 … up to the count, with no gap or repeat between the two
    // loops.
    int expected = 1;
    for (data.journaaltabel.first(); !data.journaaltabel.eof(); data.journaaltabel.next()) {
        EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), expected++);
    }
}

} // namespace

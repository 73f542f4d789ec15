#include "core/data/atomicwrite.h"
#include "core/data/bookinglog.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/posixfile.h"
#include "core/ledger/declar.h"
#include "support/administration.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CrashPoint {
    AtomicWrite::Step step;
    int recordsWritten;
    const char* name;
};

void PrintTo(const CrashPoint& point, std::ostream* out) {
    *out << point.name;
}

// Puts 100.00 in bank 1 against equity, with the administration closed again afterwards.
void bookOpeningBalance(const QString& directory) {
    OpenedTables data(directory);
    declar::book(data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 100.00);
}

// Runs the body in a child process that crashes inside it (SIGKILL), as the program would.
void crashInChild(const std::function<void()>& body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        ::_exit(3); // the crash never came
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
}

// Runs a booking of 25.00 from 701 to 101 with a receivable in a child process that kills
// itself at the given point of the commit.
void bookAndDieAt(const QString& directory, CrashPoint point) {
    crashInChild([&] {
        AtomicWrite::setStepHook([point](AtomicWrite::Step step, int written) {
            if (step == point.step && written == point.recordsWritten) {
                ::kill(::getpid(), SIGKILL);
            }
        });
        OpenedTables data(directory);
        AtomicWrite write(declar::ledgerTables(data));
        declar::book(data, 701, 211, "Subsidie", QDate(2026, 5, 1), 25.00);
        declar::appendReceivable(data, "Subsidie", QDate(2026, 5, 1), 25.00);
        write.commit();
    });
}

// Runs the steps in a child process whose table writes never reach the disk once the first log
// entry is synced: the machine lost power then. The child dies without closing anything.
void losePowerAfterLogSync(const QString& directory,
                           const std::function<void(TDataModule1&)>& steps) {
    crashInChild([&] {
        bool logSynced = false;
        posixfile::setOperationHook(
            [&logSynced](posixfile::Operation operation, const QString& path) {
                if (!path.endsWith(BookingLog::kFileName)) {
                    return !logSynced;
                }
                logSynced = logSynced || operation == posixfile::Operation::Sync;
                return true;
            });
        OpenedTables data(directory);
        steps(data);
        ::kill(::getpid(), SIGKILL);
    });
}

class InterruptedBooking : public ::testing::TestWithParam<CrashPoint> {};

TEST_P(InterruptedBooking, IsCompletedWhenTheTablesAreOpenedAgain) {
    FreshAdministration admin;
    bookOpeningBalance(admin.path());
    bookAndDieAt(admin.path(), GetParam());

    OpenedTables data(admin.path());
    EXPECT_FALSE(BookingLog::hasCommittedEntries(admin.path()));
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 701), -25.00);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 211), 25.00);
    EXPECT_EQ(data.journaaltabel.recordCount(), 2);
    data.journaaltabel.last();
    EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), 2);
    EXPECT_EQ(data.ontvangentabel.recordCount(), 1);
    // The next booking follows on as usual.
    declar::book(data, 701, 101, "Daarna", QDate(2026, 5, 2), 1.00);
    EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), 3);
}

// The commit writes two balances, the journal row and the open item, in that order.
INSTANTIATE_TEST_SUITE_P(
    EveryWrite, InterruptedBooking,
    ::testing::Values(CrashPoint{AtomicWrite::Step::LogSynced, 0, "BeforeAnyWrite"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 1, "AfterFromBalance"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 2, "AfterToBalance"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 3, "AfterJournalRow"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 4, "AfterOpenItem"},
                      CrashPoint{AtomicWrite::Step::Done, 4, "AfterDone"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterruptedBooking, TornLogEntryIsIgnoredAndTheBookingNeverHappened) {
    FreshAdministration admin;
    bookOpeningBalance(admin.path());
    // The machine stops while the log entry is written, before any table byte: part of the
    // entry never reached the disk.
    losePowerAfterLogSync(admin.path(), [](TDataModule1& data) {
        declar::book(data, 701, 101, "Contributie", QDate(2026, 2, 1), 25.00);
    });
    QFile log(admin.file(BookingLog::kFileName));
    ASSERT_TRUE(log.open(QIODevice::ReadWrite));
    ASSERT_TRUE(log.seek(60));
    log.write(QByteArray(8, '\0'));
    log.close();

    OpenedTables data(admin.path());
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), 100.00);
    EXPECT_EQ(data.journaaltabel.recordCount(), 1);
}

TEST(InterruptedBooking, PowerLossAfterTheLogSyncLosesNoCommittedBooking) {
    FreshAdministration admin;
    bookOpeningBalance(admin.path());
    // Three bookings whose table writes never reach the disk: only the log holds them.
    losePowerAfterLogSync(admin.path(), [](TDataModule1& data) {
        declar::book(data, 701, 101, "Contributie jan", QDate(2026, 1, 5), 20.00);
        declar::bookWithOpenItem(data, 701, 211, "Subsidie", QDate(2026, 1, 6), 50.00,
                                 declar::OpenItemAction::AppendReceivable);
        declar::book(data, 101, 401, "Zaalhuur", QDate(2026, 1, 7), 30.00);
    });

    for (int reopen = 0; reopen < 2; ++reopen) { // replayed once, never twice
        OpenedTables data(admin.path());
        EXPECT_TRUE(declar::checkLedger(data).balanced);
        EXPECT_EQ(data.journaaltabel.recordCount(), 4);
        EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), 90.00);
        EXPECT_DOUBLE_EQ(declar::balanceOf(data, 211), 50.00);
        EXPECT_EQ(data.ontvangentabel.recordCount(), 1);
        data.journaaltabel.last();
        EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), 4);
    }
}

// Large steps fill the log, which then starts a new generation; the step that does so must
// survive a crash right after its commit like any other.
TEST(InterruptedBooking, StepThatFindsTheLogFullIsKept) {
    FreshAdministration admin;
    constexpr int kSteps = 4;
    constexpr int kBookingsPerStep = 1500; // about 500 KB of record images per step
    crashInChild([&] {
        int commits = 0;
        AtomicWrite::setStepHook([&commits](AtomicWrite::Step step, int) {
            if (step == AtomicWrite::Step::LogSynced && ++commits == kSteps) {
                ::kill(::getpid(), SIGKILL);
            }
        });
        OpenedTables data(admin.path());
        for (int step = 0; step < kSteps; ++step) {
            AtomicWrite write({&data.rekeningtabel, &data.journaaltabel});
            for (int booking = 0; booking < kBookingsPerStep; ++booking) {
                declar::book(data, 701, 101, "Contributie", QDate(2026, 1, 1), 1.00);
            }
            write.commit();
        }
    });

    OpenedTables data(admin.path());
    EXPECT_EQ(data.journaaltabel.recordCount(), kSteps * kBookingsPerStep);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), kSteps * kBookingsPerStep * 1.00);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
}

TEST(InterruptedBooking, LogEntryIsSyncedBeforeTheFirstTableByte) {
    OpenAdministration admin;
    declar::book(admin.data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 100.00);
    using Operation = std::pair<posixfile::Operation, QString>;
    std::vector<Operation> operations;
    posixfile::setOperationHook([&](posixfile::Operation operation, const QString& path) {
        operations.emplace_back(operation, QFileInfo(path).fileName());
        return true;
    });
    declar::bookWithOpenItem(admin.data, 701, 211, "Subsidie", QDate(2026, 1, 6), 50.00,
                             declar::OpenItemAction::AppendReceivable);
    posixfile::setOperationHook({});

    const Operation logWrite{posixfile::Operation::Write, BookingLog::kFileName};
    const Operation logSync{posixfile::Operation::Sync, BookingLog::kFileName};
    const auto isTable = [](const Operation& operation) {
        return operation.second.endsWith(".dbf");
    };
    const auto firstTableWrite = std::find_if(operations.begin(), operations.end(), isTable);
    ASSERT_NE(firstTableWrite, operations.end());
    const auto entryWrite = std::find(operations.begin(), firstTableWrite, logWrite);
    ASSERT_NE(entryWrite, firstTableWrite) << "no log entry before the tables were written";
    EXPECT_NE(std::find(entryWrite, firstTableWrite, logSync), firstTableWrite)
        << "the log entry was not synced before the tables were written";
    // The booking waits for that one flush: the tables are not synced for it.
    EXPECT_EQ(std::count_if(operations.begin(), operations.end(),
                            [](const Operation& operation) {
                                return operation.first == posixfile::Operation::Sync;
                            }),
              1);
}

TEST(InterruptedBooking, FailedCommitLeavesNothingAndIsNotCompletedLater) {
    FreshAdministration admin;
    {
        OpenedTables data(admin.path());
        declar::book(data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 100.00);
        bool failed = false;
        posixfile::setOperationHook([&](posixfile::Operation operation, const QString& path) {
            if (!failed && operation == posixfile::Operation::Sync &&
                path.endsWith(BookingLog::kFileName)) {
                failed = true;
                throw DataError(QStringLiteral("Wegschrijven naar schijf van %1 mislukt: schijf "
                                               "vol.")
                                    .arg(path));
            }
            return true;
        });
        EXPECT_THROW(declar::book(data, 701, 101, "Contributie", QDate(2026, 2, 1), 25.00),
                     DataError);
        posixfile::setOperationHook({});
        EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), 100.00);
        EXPECT_EQ(data.journaaltabel.recordCount(), 1);
        // The user tries again, and it works.
        declar::book(data, 701, 101, "Contributie", QDate(2026, 2, 1), 25.00);
    }
    OpenedTables data(admin.path());
    EXPECT_EQ(data.journaaltabel.recordCount(), 2);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), 125.00);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
}

// The demo writes thousands of bookings in atomic groups; killed at any moment it leaves a
// ledger that balances once reopened.
TEST(InterruptedBooking, KilledDemoLeavesABalancedLedger) {
    for (int delayMs : {40, 120, 300}) {
        FreshAdministration admin;
        QProcess demo;
        demo.start(KIWO_BINARY, {"demo", admin.path(), "--members", "0", "--bookings", "200000"});
        ASSERT_TRUE(demo.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delayMs));
        ::kill(static_cast<pid_t>(demo.processId()), SIGKILL);
        demo.waitForFinished();

        OpenedTables data(admin.path());
        const declar::LedgerCheck check = declar::checkLedger(data);
        EXPECT_TRUE(check.balanced) << "after " << delayMs << " ms: " << check.difference;
        data.journaaltabel.last();
        EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), data.journaaltabel.recordCount());
        EXPECT_LT(data.journaaltabel.recordCount(), 200000) << "the demo ended before the kill";
    }
}

} // namespace

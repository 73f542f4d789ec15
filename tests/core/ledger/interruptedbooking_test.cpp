#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "support/administration.h"
#include "support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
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

// Runs a booking of 25.00 from 701 to 101 with a receivable in a child process that kills
// itself at the given point of the commit.
void bookAndDieAt(const QString& directory, CrashPoint point) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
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
        ::_exit(3); // the crash point was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
}

class InterruptedBooking : public ::testing::TestWithParam<CrashPoint> {};

TEST_P(InterruptedBooking, IsCompletedWhenTheTablesAreOpenedAgain) {
    FreshAdministration admin;
    {
        OpenedTables data(admin.path());
        declar::book(data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 100.00);
    }
    bookAndDieAt(admin.path(), GetParam());

    OpenedTables data(admin.path());
    EXPECT_FALSE(AtomicWrite::hasPendingIntent(admin.path()));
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
    ::testing::Values(CrashPoint{AtomicWrite::Step::IntentSynced, 0, "BeforeAnyWrite"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 1, "AfterFromBalance"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 2, "AfterToBalance"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 3, "AfterJournalRow"},
                      CrashPoint{AtomicWrite::Step::RecordWritten, 4, "AfterOpenItem"},
                      CrashPoint{AtomicWrite::Step::TablesSynced, 4, "AfterSync"},
                      CrashPoint{AtomicWrite::Step::Done, 4, "AfterDone"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterruptedBooking, TornIntentIsIgnoredAndTheBookingNeverHappened) {
    FreshAdministration admin;
    {
        OpenedTables data(admin.path());
        declar::book(data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 100.00);
    }
    // Rewrite the intent as if the program died while writing it: the state says pending but
    // the payload is cut short, so its checksum fails.
    QFile intent(admin.file(AtomicWrite::kIntentFileName));
    ASSERT_TRUE(intent.open(QIODevice::ReadWrite));
    QByteArray bytes = intent.readAll();
    bytes[8] = 1;
    intent.resize(0);
    intent.seek(0);
    intent.write(bytes.left(bytes.size() - 20));
    intent.close();

    OpenedTables data(admin.path());
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data, 101), 100.00);
    EXPECT_EQ(data.journaaltabel.recordCount(), 1);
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

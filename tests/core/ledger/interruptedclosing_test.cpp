#include "core/data/dataerror.h"
#include "core/data/posixfile.h"
#include "core/data/tableswap.h"
#include "core/ledger/cleanslate.h"
#include "core/ledger/yearend.h"
#include "support/tempdir.h"
#include "yearendfixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace yearendfixture;

// The two steps that replace whole tables.
enum class Step { CloseYear, CleanSlate };

void PrintTo(Step step, std::ostream* out) {
    *out << (step == Step::CloseYear ? "CloseYear" : "CleanSlate");
}

// A throw-away directory for one trial, in memory where the machine has such a file system:
// the trials sync hundreds of times, and what they test does not depend on the disk.
class TrialDirectory {
public:
    TrialDirectory()
        : dir_(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                   ? QStringLiteral("/dev/shm/kiwo-XXXXXX")
                   : QDir::tempPath() + QStringLiteral("/kiwo-XXXXXX")) {}
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

void runStep(Step step, TDataModule1& data) {
    if (step == Step::CloseYear) {
        yearend::closeYear(data, kClosingDate);
    } else {
        cleanslate::wipe(data);
    }
}

// The example year, and what the tables hold before the step and after it.
class Books {
public:
    explicit Books(Step step)
        : step_(step) {
        {
            OpenedTables data(example_.path());
            fillExampleYear(data);
        }
        before_ = contentsOf(example_.path());
        TrialDirectory done;
        copyAdministration(example_.path(), done.path());
        {
            OpenedTables data(done.path());
            runStep(step, data);
        }
        after_ = contentsOf(done.path());
    }

    // A fresh copy of the example year in the directory.
    void copyTo(const QString& directory) const { copyAdministration(example_.path(), directory); }

    // Opens the administration as the program does after an interruption and checks that it is
    // as before or as after the step, never in between; returns whether it is as after.
    bool reopenedWhole(const QString& directory) const {
        const QStringList found = contentsOf(directory);
        const bool done = found == after_;
        EXPECT_TRUE(done || found == before_) << "the tables are neither as before nor as after";
        EXPECT_FALSE(QFileInfo::exists(QDir(directory).filePath(TableSwap::kStagingFolder)));
        if (step_ == Step::CloseYear) {
            const QString archive = QDir(directory).filePath("jaarafsluiting-2025-12-31");
            EXPECT_EQ(QFileInfo::exists(archive), done);
            if (done) {
                EXPECT_EQ(contentsOf(archive), before_);
            }
        }
        return done;
    }

private:
    Step step_;
    FreshAdministration example_;
    QStringList before_;
    QStringList after_;
};

// Runs the step over the directory in a child process, with the hooks the setup installs once
// the tables are open. Returns whether the child was killed (rather than finishing the step).
bool runInChild(Step step, const QString& directory, const std::function<void()>& setup) {
    const pid_t child = fork();
    if (child == 0) {
        OpenedTables data(directory);
        setup();
        runStep(step, data);
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    return WIFSIGNALED(status);
}

class InterruptedClosing : public ::testing::TestWithParam<Step> {};

// Killed at each point of the replacement: before the intent is on disk the step never
// happened, from then on it is finished when the administration is opened again.
TEST_P(InterruptedClosing, KilledAtEachPointIsAsBeforeOrAsAfter) {
    const Books books(GetParam());
    struct Point {
        TableSwap::Step step;
        int moved;
        bool done;
    };
    const std::vector<Point> points = {
        {TableSwap::Step::Staged, 0, false},       {TableSwap::Step::Synced, 0, false},
        {TableSwap::Step::IntentWritten, 0, true}, {TableSwap::Step::Moved, 1, true},
        {TableSwap::Step::Moved, 3, true},         {TableSwap::Step::Done, 0, true}};
    for (const Point& point : points) {
        TrialDirectory directory;
        books.copyTo(directory.path());
        ASSERT_TRUE(runInChild(GetParam(), directory.path(), [point] {
            TableSwap::setStepHook([point](TableSwap::Step step, int moved) {
                if (step == point.step && moved == point.moved) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
        })) << "the step ended before the kill";
        EXPECT_EQ(books.reopenedWhole(directory.path()), point.done)
            << "killed at step " << static_cast<int>(point.step) << ", " << point.moved;
    }
}

// Killed before each write or sync the step makes, it leaves the books whole.
TEST_P(InterruptedClosing, KilledAtAnyWriteIsAsBeforeOrAsAfter) {
    const Books books(GetParam());
    int seenBefore = 0;
    int seenAfter = 0;
    for (int kill = 1;; ++kill) {
        TrialDirectory directory;
        books.copyTo(directory.path());
        const bool killed = runInChild(GetParam(), directory.path(), [kill] {
            posixfile::setOperationHook(
                [kill, count = 0](posixfile::Operation, const QString&) mutable {
                    if (++count == kill) {
                        ::kill(::getpid(), SIGKILL);
                    }
                    return true;
                });
        });
        (books.reopenedWhole(directory.path()) ? seenAfter : seenBefore) += 1;
        if (!killed || ::testing::Test::HasFailure()) {
            break;
        }
    }
    EXPECT_GT(seenBefore, 10);
    EXPECT_GT(seenAfter, 0);
}

// A write or sync that fails makes the step fail with the error and leave nothing changed, in
// the running program and on disk; the user can try again.
TEST_P(InterruptedClosing, FailingWriteChangesNothing) {
    const Books books(GetParam());
    for (int failing = 1;; ++failing) {
        TrialDirectory directory;
        books.copyTo(directory.path());
        bool failed = false;
        {
            OpenedTables data(directory.path());
            const QStringList before = contents(data);
            posixfile::setOperationHook(
                [failing, count = 0](posixfile::Operation, const QString& path) mutable {
                    if (++count == failing) {
                        throw DataError(
                            QStringLiteral("Schrijven naar %1 mislukt: schijf vol.").arg(path));
                    }
                    return true;
                });
            try {
                runStep(GetParam(), data);
            } catch (const DataError& error) {
                failed = true;
                EXPECT_TRUE(error.message().contains("schijf vol"))
                    << error.message().toStdString();
            }
            posixfile::setOperationHook({});
            if (failed) {
                EXPECT_EQ(contents(data), before) << "failing operation " << failing;
            }
        }
        EXPECT_EQ(books.reopenedWhole(directory.path()), !failed)
            << "failing operation " << failing;
        if (!failed || ::testing::Test::HasFailure()) {
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothSteps, InterruptedClosing,
                         ::testing::Values(Step::CloseYear, Step::CleanSlate),
                         [](const auto& info) {
                             return std::string(info.param == Step::CloseYear ? "CloseYear"
                                                                              : "CleanSlate");
                         });

} // namespace

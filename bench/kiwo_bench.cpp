// Benchmarks of the table layer and the ledger over the administrations scripts/bench generates
// (bench/data/journal-10k, -100k, -1m: 10,000 members and a journal of that many rows).
//
// Every benchmark times its iterations itself and also measures, in the same run, a baseline on
// the same file or disk: reading the whole file from the page cache with read(), or one
// fdatasync of a small in-place write in the same directory. The counters baseline_us and
// x_baseline give that baseline and the ratio of the mean iteration time to it.

#include "core/bank/bankimport.h"
#include "core/cli/demo.h"
#include "core/correspondence/letterprint.h"
#include "core/data/cp1252.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/ledger/declar.h"
#include "core/ledger/freshadministration.h"
#include "core/report/reportpainter.h"
#include "core/settings/appstate.h"
#include "core/statements/chartseries.h"
#include "core/statements/overzichtmutrekeningen.h"
#include "core/statements/printleden.h"
#include "ui/members/invoerleden.h"
#include "ui/overviews/mutaties.h"
#include "ui/widgets/dbfilterpanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Account whose statement the walks and the statement build produce and whose row the pack check
// looks for; its saldo in rekeningen.dbf is the value every walk is checked against.
constexpr int kStatementAccount = 101;
// Substring looked for in Naam by the member filter benchmarks; it is folded once before use, and
// the raw-byte filter compares it byte by byte with folded name bytes.
constexpr const char* kNameSearch = "dijk";

// Root of the generated administrations and of the scratch folder; main replaces it with --data
// DIR or --data=DIR.
fs::path dataDirectory = "bench/data";
// Number of iterations of each book_durable benchmark, one booking per iteration; main replaces it
// with --bookings N.
int bookingsPerRun = 10000;

// One generated administration that main found; the label is appended to the benchmark and scratch
// names, and the directory holds its .dbf files.
struct Administration {
    std::string label; // "10k", "100k", "1m"
    fs::path directory;
};

QString qPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Elapsed seconds on the steady clock, so a change of the wall clock does not enter any timing.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The message is the operation, the path and strerror(errno); guarded turns the exception into a
// skipped benchmark with that message.
[[noreturn]] void failSystem(const std::string& what, const fs::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Reads a whole file with read() into a buffer allocated once.
class FileReader {
public:
    // The buffer is sized once from the file's size at construction, so every later readAll reads
    // into the same memory without allocating.
    explicit FileReader(fs::path path)
        : path_(std::move(path))
        , buffer_(fs::file_size(path_)) {}

    // Reads until the buffer is full or read() returns 0 at end of file; the result is the bytes
    // read, less than the buffer if the file shrank and never more than the buffer if it grew.
    size_t readAll() {
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            failSystem("open", path_);
        }
        size_t total = 0;
        while (total < buffer_.size()) {
            ssize_t got = ::read(fd, buffer_.data() + total, buffer_.size() - total);
            // A read interrupted by a signal is retried instead of being treated as a failure.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                ::close(fd);
                failSystem("read", path_);
            }
            // End of file before the buffer is full ends the loop with a short total instead of
            // looping forever on zero-byte reads.
            if (got == 0) {
                break;
            }
            total += static_cast<size_t>(got);
        }
        ::close(fd);
        // Nothing else looks at the buffer, so this keeps the compiler from treating the reads as
        // unused.
        benchmark::DoNotOptimize(buffer_.data());
        return total;
    }

private:
    fs::path path_;
    std::vector<char> buffer_;
};

// Mean time of reading the whole file from the page cache, after a warm-up read.
double rawReadSeconds(const fs::path& path) {
    // The untimed first read brings the file into the page cache, so the timed reads measure
    // copying from memory rather than from the disk.
    FileReader reader(path);
    reader.readAll();
    int runs = 0;
    const auto start = Clock::now();
    // At least 20 reads and at least a quarter second: at 1 ms per read, 20 reads take only 20 ms,
    // so the loop goes on to about 250 reads and returns about 0.001.
    do {
        benchmark::DoNotOptimize(reader.readAll());
        ++runs;
    } while (runs < 20 || secondsSince(start) < 0.25);
    return secondsSince(start) / runs;
}

// A small file in a directory on which one in-place write is made durable with fdatasync.
class SyncProbe {
public:
    // The probe file is made inside the given directory, so its fdatasync goes to the same file
    // system as the tables there.
    explicit SyncProbe(const fs::path& directory)
        : path_(directory / "fdatasync.probe") {
        // O_TRUNC empties a probe file left behind by an earlier run.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            failSystem("open", path_);
        }
        // One zeroed 4096-byte block is written and fully synced up front, so later writes of the
        // counter land inside existing data, leave the file size unchanged, and each fdatasync has
        // only that data to flush.
        char block[4096] = {};
        if (::pwrite(fd_, block, sizeof block, 0) != static_cast<ssize_t>(sizeof block) ||
            ::fsync(fd_) != 0) {
            failSystem("prepare", path_);
        }
        measure(20); // warm-up
    }
    // Closes the descriptor and deletes the probe file, so nothing of it stays in the folder it
    // measured.
    ~SyncProbe() {
        ::close(fd_);
        fs::remove(path_);
    }
    // Copying is disabled because two copies would both close the same descriptor and remove the
    // same file.
    SyncProbe(const SyncProbe&) = delete;
    SyncProbe& operator=(const SyncProbe&) = delete;

    // Mean time of one write of a few bytes at the start of the file plus fdatasync.
    double measure(int runs) {
        const auto start = Clock::now();
        for (int i = 0; i < runs; ++i) {
            // The counter changes before every write, so each write stores new bytes: eight bytes
            // at offset 0, inside the prepared block.
            ++counter_;
            // A short write or a failed fdatasync throws, so a failed sync is never averaged into
            // the result.
            if (::pwrite(fd_, &counter_, sizeof counter_, 0) != sizeof counter_ ||
                ::fdatasync(fd_) != 0) {
                failSystem("fdatasync", path_);
            }
        }
        return secondsSince(start) / runs;
    }

private:
    fs::path path_;
    int fd_ = -1;
    uint64_t counter_ = 0;
};

// Runs the iterations, timing `work` only; `prepare` runs untimed before each one.
double timeIterations(benchmark::State& state, const std::function<void()>& work,
                      const std::function<void()>& prepare = {}) {
    // Sums only the timed part of every iteration; reportAgainst divides it by the iteration
    // count.
    double total = 0.0;
    for (auto _ : state) {
        // prepare is optional; a default-constructed std::function is skipped.
        if (prepare) {
            prepare();
        }
        const auto start = Clock::now();
        work();
        const double seconds = secondsSince(start);
        // The benchmarks are registered with UseManualTime, so this time, and not the loop's own
        // clock, is what the library reports.
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total;
}

// mean = total / iterations; with total 0.5 s over 100 iterations and a 1 ms baseline, baseline_us
// is 1000 and x_baseline is 5.
void reportAgainst(benchmark::State& state, double total, double baseline) {
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["baseline_us"] = baseline * 1e6;
    state.counters["x_baseline"] = mean / baseline;
}

// A fresh copy of an administration on the same disk, so that writing leaves the source intact.
fs::path scratchCopy(const fs::path& source, const std::string& name) {
    // The copy goes under dataDirectory, so it lies on the same disk as the source.
    const fs::path target = dataDirectory / "scratch" / name;
    // copy_file fails when the target file exists, so a copy left by an earlier run is removed
    // first.
    fs::remove_all(target);
    fs::create_directories(target);
    // Only the entries directly inside the source are copied; the copy is a flat folder of the
    // administration's files.
    for (const auto& entry : fs::directory_iterator(source)) {
        fs::copy_file(entry.path(), target / entry.path().filename());
    }
    // Write the copy back now, so that its writeback does not land in the measurements.
    ::sync();
    return target;
}

// Runs a benchmark body, turning a failure into a skipped benchmark with its message.
void guarded(benchmark::State& state, const std::function<void()>& body) {
    // An exception thrown anywhere in the body, including inside the timed iterations, ends this
    // benchmark with a message and lets the others run.
    try {
        body();
    } catch (const DataError& error) {
        state.SkipWithError(error.message().toStdString().c_str());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// --- journal -------------------------------------------------------------------------------

void openAndCount(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        // Baseline: one page-cache read of the same journal file the table opens.
        const double baseline = rawReadSeconds(administration.directory / "journaal.dbf");
        DbfTable journal(QStringLiteral("journaal.dbf"));
        journal.setDirectory(qPath(administration.directory));
        int rows = 0;
        // Open, count and close all happen inside each iteration, so the time includes opening the
        // table every time and it is closed again before the next one.
        const double total = timeIterations(state, [&] {
            journal.open();
            rows = journal.recordCount();
            journal.close();
        });
        // rows keeps the count seen in the last iteration.
        state.counters["rows"] = rows;
        reportAgainst(state, total, baseline);
    });
}

// The balance of the statement account from the accounts table, to check the walks against.
double storedBalance(const Administration& administration) {
    // Opens the accounts table of the administration on its own, outside any timed part.
    DbfTable accounts(QStringLiteral("rekeningen.dbf"));
    accounts.setDirectory(qPath(administration.directory));
    accounts.open();
    // Field numbers are looked up once, so the loop reads by position.
    const int number = accounts.fieldIndex(QStringLiteral("Nummer"));
    const int balance = accounts.fieldIndex(QStringLiteral("saldo"));
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        // Nummer is read as a double and compared with the account number; the first matching row
        // decides.
        if (accounts.floatAt(number) == kStatementAccount) {
            return accounts.floatAt(balance);
        }
    }
    // When no account matches, 0.0 is returned, so the check then expects a statement that sums to
    // zero.
    return 0.0;
}

// Result of one walk: the account's net balance, the number of journal rows visited and the number
// of rows that involve the account.
struct Statement {
    double balance = 0.0;
    int rows = 0;
    int matched = 0;
};

// The loop of a per-account statement: every journal row, keeping those of one account.
// `read(field)` reads a numeric field of the current row.
template <typename Read> Statement walkStatement(DbfTable& journal, Read&& read) {
    // read(0), read(1) and read(2) must give the from account, the to account and the amount of
    // the current row; each caller maps these positions to its own way of reading fields.
    Statement statement;
    for (journal.first(); !journal.eof(); journal.next()) {
        ++statement.rows;
        const double from = read(0);
        const double to = read(1);
        // The amount is read only for rows that touch the account, so every other row costs two
        // reads.
        if (from == kStatementAccount || to == kStatementAccount) {
            const double amount = read(2);
            // Money booked to the account adds and money booked from it subtracts: 25.00 from 701
            // to 101 gives +25.00, 100.00 from 101 to 401 gives -100.00, and a row from 101 to 101
            // nets zero but still counts as matched.
            statement.balance += (to == kStatementAccount ? amount : 0.0) -
                                 (from == kStatementAccount ? amount : 0.0);
            ++statement.matched;
        }
    }
    return statement;
}

void checkStatement(const Administration& administration, const Statement& statement,
                    const char* variant) {
    // The accounts table is read again on every call, always outside the timed part.
    const double expected = storedBalance(administration);
    // A difference of half a cent or more only prints a warning; the benchmark still reports its
    // times.
    if (std::fabs(expected - statement.balance) >= 0.005) {
        std::fprintf(
            stderr, "warning: %s/%s: statement of account %d sums to %.4f, its saldo is %.4f\n",
            variant, administration.label.c_str(), kStatementAccount, statement.balance, expected);
    }
}

void walkByNumber(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        const double baseline = rawReadSeconds(administration.directory / "journaal.dbf");
        DbfTable journal(QStringLiteral("journaal.dbf"));
        journal.setDirectory(qPath(administration.directory));
        journal.open();
        // Field numbers in the order walkStatement asks for them: from, to, amount.
        const int fields[] = {journal.fieldIndex(QStringLiteral("Vanrekening")),
                              journal.fieldIndex(QStringLiteral("Naarrekening")),
                              journal.fieldIndex(QStringLiteral("Bedrag"))};
        Statement statement;
        const double total = timeIterations(state, [&] {
            // Every read is positional, by a field number looked up once before timing.
            statement = walkStatement(journal, [&](int i) { return journal.floatAt(fields[i]); });
            benchmark::DoNotOptimize(statement);
        });
        checkStatement(administration, statement, "walk_floatAt");
        state.counters["rows"] = statement.rows;
        state.counters["matched"] = statement.matched;
        // Time per row in nanoseconds: 0.2 s over 10 iterations on 100,000 rows is 20 ms per walk,
        // or 200 ns per row.
        state.counters["ns_per_row"] = total / state.iterations() / statement.rows * 1e9;
        reportAgainst(state, total, baseline);
    });
}

void walkByName(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        const double baseline = rawReadSeconds(administration.directory / "journaal.dbf");
        DbfTable journal(QStringLiteral("journaal.dbf"));
        journal.setDirectory(qPath(administration.directory));
        journal.open();
        Statement statement;
        const double total = timeIterations(state, [&] {
            // The same walk as walkByNumber, but every read looks its field up by name, so the two
            // benchmarks differ only in how fields are found.
            statement = walkStatement(journal, [&](int i) {
                switch (i) {
                case 0:
                    return journal.asFloat(QStringLiteral("Vanrekening"));
                case 1:
                    return journal.asFloat(QStringLiteral("Naarrekening"));
                default:
                    return journal.asFloat(QStringLiteral("Bedrag"));
                }
            });
            benchmark::DoNotOptimize(statement);
        });
        checkStatement(administration, statement, "walk_asFloat");
        state.counters["rows"] = statement.rows;
        state.counters["matched"] = statement.matched;
        state.counters["ns_per_row"] = total / state.iterations() / statement.rows * 1e9;
        reportAgainst(state, total, baseline);
    });
}

// The statement of the account built into hulp.dbf of a copy, as "Opbouwen vanuit Journaal"
// does: the journal walk, the durable replacement of the table and its reopening.
void statementBuild(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        // The build replaces hulp.dbf, so it runs on a fresh copy and the generated administration
        // stays as it was.
        const fs::path copy =
            scratchCopy(administration.directory, "statement-" + administration.label);
        const double baseline = rawReadSeconds(copy / "journaal.dbf");
        {
            // The data module lives in its own block, so its tables are closed and released before
            // the copy's folder is removed below.
            TDataModule1 data;
            data.setDataDirectory(qPath(copy));
            data.openTables();
            int lines = 0;
            const double total = timeIterations(state, [&] {
                // The count that buildStatement returns is reported as matched.
                lines = buildStatement(data.journaaltabel, data.hulpT, kStatementAccount);
            });
            Statement statement;
            const int amount = data.hulpT.fieldIndex(QStringLiteral("Bedrag"));
            // Sums every amount in the built hulp.dbf and checks the sum against the stored saldo,
            // the same check the walks get.
            for (data.hulpT.first(); !data.hulpT.eof(); data.hulpT.next()) {
                statement.balance += data.hulpT.floatAt(amount);
            }
            checkStatement(administration, statement, "statement_build");
            state.counters["rows"] = data.journaaltabel.recordCount();
            state.counters["matched"] = lines;
            reportAgainst(state, total, baseline);
            data.closeTables();
        }
        fs::remove_all(copy);
    });
}

// Chart 2's series: one walk over the whole journal, summing income and expenses per month.
void chart2Series(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        const double baseline = rawReadSeconds(administration.directory / "journaal.dbf");
        DbfTable journal(QStringLiteral("journaal.dbf"));
        journal.setDirectory(qPath(administration.directory));
        journal.open();
        // Assigned in every iteration and passed to DoNotOptimize, so the computation is not
        // dropped.
        chartseries::MonthlySeries series;
        const double total = timeIterations(state, [&] {
            series = chartseries::monthlySeries(journal, 0, 2026);
            benchmark::DoNotOptimize(series);
        });
        state.counters["rows"] = journal.recordCount();
        reportAgainst(state, total, baseline);
    });
}

// --- bank statement import -----------------------------------------------------------------

// A month's statement of a large club: 900 members paying their contribution and 100 payers the
// books do not know, each proposal looked up in the members, the open items and the journal.
std::vector<bank::Statement> monthStatement(const DbfTable& members) {
    // All entries go into one statement, returned as a one-element vector for bank::plan.
    bank::Statement statement;
    statement.iban = QStringLiteral("NL02RABO0123456789");
    int member = 0;
    // member counts entries made, not rows visited: rows without a BankGiro IBAN are skipped, the
    // first 900 with one are used, and a table with fewer yields fewer entries.
    members.forEachStoredRecord([&](const RecordView& row) {
        const QString iban = row.asString(QStringLiteral("BankGiro")).trimmed();
        if (member < 900 && !iban.isEmpty()) {
            bank::Entry entry;
            // Every member pays 2500 cents, 25.00.
            entry.cents = 2500;
            entry.bookingDate = QDate(2026, 3, 2);
            entry.counterpartyName = row.asString(QStringLiteral("Naam")).trimmed();
            entry.counterpartyIban = iban;
            entry.remittance = QStringLiteral("contributie maart");
            entry.entryReference = QStringLiteral("M-%1").arg(member++);
            statement.entries.push_back(entry);
        }
    });
    // The 100 unknown payers have no counterparty IBAN and distinct amounts of 1000 to 1099 cents,
    // with references S-0 to S-99 beside the members' M-0 to M-899.
    for (int stranger = 0; stranger < 100; ++stranger) {
        bank::Entry entry;
        entry.cents = 1000 + stranger;
        entry.bookingDate = QDate(2026, 3, 3);
        entry.counterpartyName = QStringLiteral("Onbekende Gever %1").arg(stranger);
        entry.remittance = QStringLiteral("gift");
        entry.entryReference = QStringLiteral("S-%1").arg(stranger);
        statement.entries.push_back(entry);
    }
    return {statement};
}

void bankImportPlan(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        // The baseline adds one page-cache read of the journal and one of the members table.
        const double baseline = rawReadSeconds(administration.directory / "journaal.dbf") +
                                rawReadSeconds(administration.directory / "leden.dbf");
        TDataModule1 data;
        data.setDataDirectory(qPath(administration.directory));
        data.openTables(TDataModule1::Access::Read);
        // The statement is built once, before timing, from the opened members table.
        const std::vector<bank::Statement> statements = monthStatement(data.ledentabel);
        bank::BankIbans ibans;
        // The first configured bank account is set to the statement's own IBAN.
        ibans.iban[0] = statements.front().iban;
        bank::ImportPlan plan;
        const double total = timeIterations(state, [&] {
            // Each iteration plans the same statements with the same date; the result is assigned
            // and kept by DoNotOptimize.
            plan = bank::plan(data, statements, ibans, QDate(2026, 4, 1));
            benchmark::DoNotOptimize(plan);
        });
        state.counters["entries"] = double(statements.front().entries.size());
        reportAgainst(state, total, baseline);
    });
}

// --- bookings ------------------------------------------------------------------------------

struct BookingKind {
    // Account numbers the booking goes from and to, and the text each booking's description starts
    // with.
    int from;
    int to;
    const char* description;
};

// Cycled through in order by the booking benchmark, one kind per booking.
const BookingKind kBookings[] = {{701, 101, "Contributie"},
                                 {721, 111, "Kantine-omzet"},
                                 {101, 401, "Huur zaal"},
                                 {111, 444, "Inkoop kantine"},
                                 {101, 461, "Bankkosten"}};

void durableBookings(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        // Bookings write to the tables, so they go into a fresh copy of the administration.
        const fs::path copy = scratchCopy(administration.directory, "book-" + administration.label);
        double baseline = 0.0;
        {
            TDataModule1 data;
            data.setDataDirectory(qPath(copy));
            data.openTables();
            // The fdatasync baseline is sampled before, between and after the bookings, so that
            // it sees the same state of the disk as they do.
            SyncProbe probe(copy);
            // measure returns a mean; multiplying by 200 turns it back into seconds, so single
            // samples can be added later and the final mean weighs every sync equally.
            double syncSeconds = probe.measure(200) * 200;
            int syncRuns = 200;
            // Live rows before the first booking; afterwards the journal must hold exactly n more.
            const int rowsBefore = data.journaaltabel.liveRecordCount();
            // Every booking falls in the current year.
            const int year = QDate::currentDate().year();
            int n = 0;
            // The next booking's arguments, filled in by prepare outside the timed part, so that
            // only the booking itself is timed.
            BookingKind kind{};
            QString description;
            QDate date;
            double amount = 0.0;
            const double total = timeIterations(
                state, [&] { declar::book(data, kind.from, kind.to, description, date, amount); },
                [&] {
                    // One sync is sampled after every 25 bookings, at n = 24, 49 and so on; with
                    // 10,000 bookings that is 400 samples, 800 syncs with the two blocks of 200.
                    if (n % 25 == 24) {
                        syncSeconds += probe.measure(1);
                        ++syncRuns;
                    }
                    kind = kBookings[n % std::size(kBookings)];
                    description = QStringLiteral("%1 %2")
                                      .arg(QString::fromLatin1(kind.description))
                                      .arg(n + 1);
                    // The day stays between 1 and 28, so it exists in every month; for n = 30 this
                    // gives kind 0 (701 to 101, "Contributie 31"), month 7, day 3 and amount 5 +
                    // 1110 / 100 = 16.10.
                    date = QDate(year, 1 + n % 12, 1 + n % 28);
                    // Amounts run from 5.00 to 504.99 in steps of a cent.
                    amount = 5.0 + (n * 37 % 50000) / 100.0;
                    ++n;
                });
            syncSeconds += probe.measure(200) * 200;
            syncRuns += 200;
            // Mean seconds of one sync over all samples taken before, during and after the
            // bookings.
            baseline = syncSeconds / syncRuns;
            // n counts prepare calls, one per iteration, so it equals the number of bookings made.
            if (data.journaaltabel.liveRecordCount() != rowsBefore + n) {
                throw std::runtime_error("journal did not grow by one row per booking");
            }
            // The ledger check runs after timing, on the final state of the copy.
            if (!declar::checkLedger(data).balanced) {
                throw std::runtime_error("ledger out of balance after the bookings");
            }
            state.counters["rows_before"] = rowsBefore;
            reportAgainst(state, total, baseline);
            data.closeTables();
        }
        fs::remove_all(copy);
    });
}

// --- members -------------------------------------------------------------------------------

enum class Access { ByName, ByNumber };

// Every field of every member, by name (asString/asBoolean) or, looked up once, by number
// (stringAt/booleanAt).
void decodeMembers(benchmark::State& state, const Administration& administration, Access access) {
    guarded(state, [&] {
        const double baseline = rawReadSeconds(administration.directory / "leden.dbf");
        TDataModule1 data;
        data.setDataDirectory(qPath(administration.directory));
        DbfTable& members = data.ledentabel;
        members.open();
        // Each field's name, its number looked up once, and whether it is logical; logical fields
        // are read as booleans, all others decoded as strings.
        struct Field {
            QString name;
            int number;
            bool logical;
        };
        std::vector<Field> fields;
        for (const dbf::FieldLayout& layout : members.fields()) {
            fields.push_back({layout.def.name, members.fieldIndex(layout.def.name),
                              layout.def.type == dbf::FieldType::Logical});
        }
        int rows = 0;
        const double total = timeIterations(state, [&] {
            // String lengths and true values are summed so the decoded values are used and the
            // reads are not optimised away.
            qsizetype characters = 0;
            int marks = 0;
            rows = 0;
            for (members.first(); !members.eof(); members.next()) {
                for (const Field& field : fields) {
                    if (access == Access::ByName) {
                        if (field.logical) {
                            marks += members.asBoolean(field.name) ? 1 : 0;
                        } else {
                            characters += members.asString(field.name).size();
                        }
                    } else if (field.logical) {
                        marks += members.booleanAt(field.number) ? 1 : 0;
                    } else {
                        characters += members.stringAt(field.number).size();
                    }
                }
                ++rows;
            }
            benchmark::DoNotOptimize(characters);
            benchmark::DoNotOptimize(marks);
        });
        state.counters["rows"] = rows;
        state.counters["fields"] = static_cast<double>(fields.size());
        // Time per field in nanoseconds: 50 ms per pass over 10,000 rows of 20 fields is 0.05 /
        // 200,000 s, or 250 ns.
        state.counters["ns_per_field"] =
            total / state.iterations() / (static_cast<double>(rows) * fields.size()) * 1e9;
        reportAgainst(state, total, baseline);
    });
}

// Case-insensitive contains on Windows-1252 bytes; `needle` is already folded.
bool containsFolded(QByteArrayView text, const QByteArray& needle) {
    // If the needle is longer than the text, last is negative and the loop never runs, giving
    // false; an empty needle matches at position 0.
    const qsizetype last = text.size() - needle.size();
    for (qsizetype at = 0; at <= last; ++at) {
        qsizetype i = 0;
        // Each text byte is folded and compared with the already folded needle byte; the first
        // mismatch moves the start on by one.
        while (i < needle.size() && cp1252::foldCase(static_cast<unsigned char>(text[at + i])) ==
                                        static_cast<unsigned char>(needle[i])) {
            ++i;
        }
        if (i == needle.size()) {
            return true;
        }
    }
    return false;
}

// RawBytes tests the undecoded Windows-1252 bytes of Naam; AsString decodes Naam to a QString
// first.
enum class FilterKind { RawBytes, AsString };

void filterMembers(benchmark::State& state, const Administration& administration, FilterKind kind) {
    guarded(state, [&] {
        const double baseline = rawReadSeconds(administration.directory / "leden.dbf");
        TDataModule1 data;
        data.setDataDirectory(qPath(administration.directory));
        DbfTable& members = data.ledentabel;
        members.open();
        const int nameField = members.fieldIndex(QStringLiteral("Naam"));
        const QString search = QString::fromLatin1(kNameSearch);
        // The search is encoded to Windows-1252 and every byte folded with the same fold the
        // filter applies to the text, so both sides compare in one case.
        QByteArray folded = *cp1252::encode(search);
        for (char& c : folded) {
            c = static_cast<char>(cp1252::foldCase(static_cast<unsigned char>(c)));
        }
        DbfTable::Filter filter;
        if (kind == FilterKind::RawBytes) {
            // Captures the field number and the folded needle by value, so the filter holds no
            // reference into this function.
            filter = [nameField, folded](const RecordView& row) {
                return containsFolded(row.rawText(nameField), folded);
            };
        } else {
            filter = [search](const RecordView& row) {
                // Decodes the name and uses Qt's case-insensitive contains, looking the field up
                // by name for every row.
                return row.asString(QStringLiteral("Naam")).contains(search, Qt::CaseInsensitive);
            };
        }
        int matched = 0;
        const double total = timeIterations(
            state,
            [&] {
                // Timed: installing the filter, turning it on and counting the rows that pass it.
                members.setFilter(filter);
                members.setFiltered(true);
                matched = members.recordCount();
            },
            [&] { members.setFiltered(false); });
        // rows comes from liveRecordCount; matched is the filtered recordCount from the last
        // iteration.
        state.counters["rows"] = members.liveRecordCount();
        state.counters["matched"] = matched;
        reportAgainst(state, total, baseline);
    });
}

// Laying out text measures it: the fonts need a GUI application, which needs no display; the
// screens need a widget application, offscreen as well.
void ensureGuiApplication() {
    // Any existing application is reused, so one application serves every screen, print and letter
    // benchmark.
    if (QGuiApplication::instance()) {
        return;
    }
    // offscreen is set only when the environment chooses no platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // static because QApplication keeps a reference to argc and uses argv, so both must outlive
    // it; the static application itself lives until the program exits.
    static int argc = 1;
    static char name[] = "kiwo_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

// --- screens -------------------------------------------------------------------------------

// The administration opened as the desktop program opens it, for a screen over it.
struct OpenedProgram {
    // Besides opening the tables for reading, fills the AppState with the directory and an
    // association name that the screens show.
    explicit OpenedProgram(const fs::path& directory) {
        data.setDataDirectory(qPath(directory));
        data.openTables(TDataModule1::Access::Read);
        state.dataDirectory = qPath(directory);
        state.associationName = QStringLiteral("Vereniging");
    }
    // The tables are closed when the opened program goes out of scope.
    ~OpenedProgram() { data.closeTables(); }

    TDataModule1 data;
    AppState state;
};

// "Journaalmutaties" opened (filter on, count, grid) and the user's jump to the last row.
void journalOverviewToLastRow(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        ensureGuiApplication();
        const double baseline = rawReadSeconds(administration.directory / "journaal.dbf");
        OpenedProgram program(administration.directory);
        // The screen is built once; every iteration shows it again.
        TForm7 screen(program.data, program.state);
        int row = 0;
        const double total = timeIterations(
            state,
            [&] {
                // Shown, moved to the last row, and events processed before the current row number
                // is read.
                screen.show();
                screen.navigator()->button(RowNavigator::Move::Last)->click();
                QApplication::processEvents();
                row = program.data.journaaltabel.recNo();
            },
            [&] { screen.close(); });
        // The row reached must equal the record count, i.e. recNo of the last row equals the
        // number of rows.
        if (row != program.data.journaaltabel.recordCount()) {
            throw std::runtime_error("the overview did not reach the last row");
        }
        state.counters["rows"] = row;
        reportAgainst(state, total, baseline);
    });
}

// "Invoer leden" opened with its record count shown, or a name typed into its Naam filter box.
enum class MemberScreenStep { Open, FilterOnName };

void memberScreen(benchmark::State& state, const Administration& administration,
                  MemberScreenStep step) {
    guarded(state, [&] {
        ensureGuiApplication();
        const double baseline = rawReadSeconds(administration.directory / "leden.dbf");
        OpenedProgram program(administration.directory);
        TForm3 screen(program.data, program.state);
        // The Naam box of the screen's filter panel, typed into by the FilterOnName step.
        QLineEdit* nameBox = screen.filterPanel()->editFor(QStringLiteral("Naam"));
        QString shown;
        const double total = timeIterations(
            state,
            [&] {
                // Open times showing the screen; FilterOnName times typing a name into a screen
                // that is already shown.
                if (step == MemberScreenStep::Open) {
                    screen.show();
                } else {
                    nameBox->setText(QStringLiteral("dijk"));
                }
                // Lets queued updates run, so the record-count label shows their result before it
                // is read.
                QApplication::processEvents();
                shown = screen.recordCount()->text();
            },
            [&] {
                if (step == MemberScreenStep::Open) {
                    screen.close();
                } else {
                    screen.show();
                    nameBox->clear();
                }
            });
        // The number shown in the label must equal the table's recordCount at that moment.
        if (shown.toInt() != program.data.ledentabel.recordCount()) {
            throw std::runtime_error("the record count is not the one shown");
        }
        state.counters["rows"] = program.data.ledentabel.liveRecordCount();
        state.counters["shown"] = shown.toInt();
        reportAgainst(state, total, baseline);
        screen.close();
    });
}

// "Alles", a block with every field of every member, laid out and written to a PDF.
void printAllMembers(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        ensureGuiApplication();
        const double baseline = rawReadSeconds(administration.directory / "leden.dbf");
        // Every iteration writes its PDF to this one path.
        const fs::path pdf = dataDirectory / "scratch" / "ledenalles.pdf";
        fs::create_directories(pdf.parent_path());
        TDataModule1 data;
        data.setDataDirectory(qPath(administration.directory));
        data.ledentabel.open();
        AppState appState;
        appState.associationName = QStringLiteral("Vereniging");
        size_t pages = 0;
        const double total = timeIterations(state, [&] {
            // The report is constructed and laid out again in every iteration.
            const std::vector<report::Page> laidOut = TQuickReport08(data, appState).pages();
            if (!report::writePdf(laidOut, qPath(pdf), QStringLiteral("ledenalles"))) {
                throw std::runtime_error("the PDF could not be written");
            }
            pages = laidOut.size();
        });
        state.counters["rows"] = data.ledentabel.recordCount();
        state.counters["pages"] = static_cast<double>(pages);
        // Pages per second: 200 pages per iteration over 5 iterations taking 2 s gives 500.
        state.counters["pages_per_s"] = static_cast<double>(pages) * state.iterations() / total;
        reportAgainst(state, total, baseline);
    });
}

// --- letters -------------------------------------------------------------------------------

constexpr int kLetterMembers = 1000;

// An administration with 1,000 example members, made once per run in the scratch folder.
const fs::path& letterAdministration() {
    // Initialised once per process, on the first call; later calls return the same path without
    // rebuilding.
    static const fs::path directory = [] {
        const fs::path made = dataDirectory / "scratch" / "letters";
        // A folder left by an earlier run is removed before the tables are created in it.
        fs::remove_all(made);
        fs::create_directories(made);
        createMissingTables(qPath(made));
        TDataModule1 data;
        data.setDataDirectory(qPath(made));
        data.openTables();
        DemoOptions options;
        options.members = kLetterMembers;
        // Members only; no bookings are generated.
        options.bookings = 0;
        addDemoData(data, options);
        data.closeTables();
        return made;
    }();
    return directory;
}

// A one-page letter of twelve paragraphs; with `codes` its address block and greeting hold
// merge codes, without them the same places hold fixed text of about the same length.
void writeLetter(QTextDocument& letter, bool codes) {
    QTextCursor cursor(&letter);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const QStringList address =
        codes ? QStringList{"<voornaam> <naam>", "<straat>", "<pcode>  <plaats>"}
              : QStringList{"Jan Jansen", "Dorpsstraat 12", "1234 AB  Utrecht"};
    for (const QString& line : address) {
        cursor.insertText(line, bold);
        cursor.insertBlock();
    }
    cursor.insertBlock();
    // The empty format is passed so the greeting does not keep the bold of the address lines.
    cursor.insertText(codes ? QStringLiteral("Beste <voornaam>,") : QStringLiteral("Beste Jan,"),
                      QTextCharFormat());
    // Eight identical body paragraphs give the letter its length.
    for (int paragraph = 0; paragraph < 8; ++paragraph) {
        cursor.insertBlock();
        cursor.insertText(QStringLiteral(
            "De ledenvergadering van onze vereniging wordt dit jaar gehouden in het clubhuis. "
            "Wij rekenen op uw komst en horen graag vooraf of u aanwezig kunt zijn."));
    }
    cursor.insertBlock();
    cursor.insertText(codes ? QStringLiteral("Uw contributie: <contributie>, lid sinds <gebdat>.")
                            : QStringLiteral("Uw contributie: 45.00, lid sinds 01-01-1990."));
}

// One letter per member laid out and written to a PDF: merged from the letter with codes, or
// the same letter without codes, which measures the layout alone.
void memberLetters(benchmark::State& state, bool merged) {
    guarded(state, [&] {
        ensureGuiApplication();
        // The administration is built on first use, by whichever letters benchmark runs first.
        const fs::path directory = letterAdministration();
        const double baseline = rawReadSeconds(directory / "leden.dbf");
        const fs::path pdf = dataDirectory / "scratch" / "brieven.pdf";
        TDataModule1 data;
        data.setDataDirectory(qPath(directory));
        data.ledentabel.open();
        QTextDocument letter;
        // The letter is written once, before timing, and reused by every iteration.
        writeLetter(letter, merged);
        const TQuickrepbrief print{report::ReportSettings()};
        size_t pages = 0;
        const double total = timeIterations(state, [&] {
            // Every iteration lays out one letter per member of the table and writes them all to
            // the PDF.
            const std::vector<report::Page> laidOut = print.pages(letter, data.ledentabel);
            if (!report::writePdf(laidOut, qPath(pdf), QStringLiteral("brieven"))) {
                throw std::runtime_error("the PDF could not be written");
            }
            pages = laidOut.size();
        });
        state.counters["letters"] = data.ledentabel.recordCount();
        state.counters["pages"] = static_cast<double>(pages);
        // Letters per second: 1,000 letters per iteration, 5 iterations in 10 s, gives 500.
        state.counters["letters_per_s"] =
            static_cast<double>(data.ledentabel.recordCount()) * state.iterations() / total;
        reportAgainst(state, total, baseline);
    });
}

// --- accounts ------------------------------------------------------------------------------

void packAccounts(benchmark::State& state, const Administration& administration) {
    guarded(state, [&] {
        // Only rekeningen.dbf is copied, since the pack rewrites only that table.
        const fs::path copy = dataDirectory / "scratch" / "pack";
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy_file(administration.directory / "rekeningen.dbf", copy / "rekeningen.dbf");
        ::sync();
        const double baseline = rawReadSeconds(copy / "rekeningen.dbf");
        double syncBaseline = 0.0;
        {
            // The probe lives in its own block, so its file is removed before the table is opened
            // and packed.
            SyncProbe probe(copy);
            syncBaseline = probe.measure(500);
        }
        {
            TDataModule1 data;
            data.setDataDirectory(qPath(copy));
            DbfTable& accounts = data.rekeningtabel;
            // Exclusive access is set before the table opens.
            accounts.setExclusive(true);
            accounts.open();
            // The live row count every pack must leave unchanged.
            const int live = accounts.liveRecordCount();
            // Each pack has one deleted row to drop: a temporary account added and deleted.
            const double total = timeIterations(
                state, [&] { declar::packAndReindex(accounts); },
                [&] {
                    // Untimed: a temporary account 9999 is appended, found again through the key
                    // and deleted, so each pack has exactly that one deleted row to drop.
                    accounts.append();
                    accounts.setInteger(QStringLiteral("Nummer"), 9999);
                    accounts.setString(QStringLiteral("Naam"), QStringLiteral("Tijdelijk"));
                    accounts.post();
                    if (!accounts.findKey(9999.0)) {
                        throw std::runtime_error("temporary account not found");
                    }
                    accounts.deleteRecord();
                });
            // After the last pack the physical count must equal the live count, so no deleted row
            // remains, and account 101 must still be found through the key.
            if (accounts.liveRecordCount() != live ||
                accounts.physicalCount() != static_cast<uint32_t>(live) ||
                !accounts.findKey(double(kStatementAccount))) {
                throw std::runtime_error("pack lost or kept the wrong rows");
            }
            state.counters["rows"] = live;
            state.counters["fdatasync_us"] = syncBaseline * 1e6;
            // Mean pack time as a multiple of one fdatasync in the same folder.
            state.counters["x_fdatasync"] = total / state.iterations() / syncBaseline;
            reportAgainst(state, total, baseline);
            accounts.close();
        }
        fs::remove_all(copy);
    });
}

using Body = std::function<void(benchmark::State&)>;

// The reads and the pack run a few times over, each with its own baseline; the report takes
// the median, which keeps a busy moment of the machine out of the figures.
void add(const std::string& name, Body body) {
    // The body is copied into the lambda; times come from SetIterationTime, in microseconds, with
    // at least one second of iterations per repetition and five repetitions.
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(1.0)
        ->Repetitions(5);
}

} // namespace

int main(int argc, char** argv) {
    // Initialize removes the flags the library knows from argv, so the loop below sees only the
    // program's own options.
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Any word not recognised here prints the usage and exits with status 2.
        if (word == "--data" && i + 1 < argc) {
            dataDirectory = argv[++i];
        } else if (word.rfind("--data=", 0) == 0) {
            // 7 is the length of "--data=".
            dataDirectory = word.substr(7);
        } else if (word == "--bookings" && i + 1 < argc) {
            // std::stoi throws when the word is not a number.
            bookingsPerRun = std::stoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: kiwo_bench [--data DIR] [--bookings N] [--benchmark_...]\n");
            return 2;
        }
    }

    std::vector<Administration> administrations;
    // Only administrations whose journaal.dbf exists are used, in the order 10k, 100k, 1m.
    for (const char* label : {"10k", "100k", "1m"}) {
        const fs::path directory = dataDirectory / (std::string("journal-") + label);
        if (fs::is_regular_file(directory / "journaal.dbf")) {
            administrations.push_back({label, directory});
        }
    }
    // With no administration found, nothing is registered and the program exits with status 1.
    if (administrations.empty()) {
        std::fprintf(stderr, "no administrations in %s; scripts/bench generates them\n",
                     dataDirectory.c_str());
        return 1;
    }

    for (const Administration& a : administrations) {
        add("open_count_journal/" + a.label, [a](auto& state) { openAndCount(state, a); });
    }
    for (const Administration& a : administrations) {
        add("walk_account_floatAt/" + a.label, [a](auto& state) { walkByNumber(state, a); });
    }
    for (const Administration& a : administrations) {
        add("walk_account_asFloat/" + a.label, [a](auto& state) { walkByName(state, a); });
    }
    for (const Administration& a : administrations) {
        add("statement_build/" + a.label, [a](auto& state) { statementBuild(state, a); });
    }
    for (const Administration& a : administrations) {
        add("chart2_series/" + a.label, [a](auto& state) { chart2Series(state, a); });
    }
    for (const Administration& a : administrations) {
        add("bank_import_plan/" + a.label, [a](auto& state) { bankImportPlan(state, a); });
    }
    // The members and accounts tables are the same in every administration.
    const Administration& members = administrations.front();
    // The member benchmarks run once, on the first administration found.
    add("decode_members/10k",
        [members](auto& state) { decodeMembers(state, members, Access::ByName); });
    add("decode_members_byNumber/10k",
        [members](auto& state) { decodeMembers(state, members, Access::ByNumber); });
    add("filter_members_rawText/10k",
        [members](auto& state) { filterMembers(state, members, FilterKind::RawBytes); });
    add("filter_members_asString/10k",
        [members](auto& state) { filterMembers(state, members, FilterKind::AsString); });
    add("print_members_all_pdf/10k", [members](auto& state) { printAllMembers(state, members); });
    add("pack_reindex_accounts", [members](auto& state) { packAccounts(state, members); });
    // The letters benchmarks use the 1,000-member administration that letterAdministration makes,
    // not a generated one.
    add("letters_merged_pdf/1000", [](auto& state) { memberLetters(state, true); });
    add("letters_unmerged_pdf/1000", [](auto& state) { memberLetters(state, false); });
    for (const Administration& a : administrations) {
        add("journal_overview_last/" + a.label,
            [a](auto& state) { journalOverviewToLastRow(state, a); });
    }
    add("member_screen_open/10k",
        [members](auto& state) { memberScreen(state, members, MemberScreenStep::Open); });
    add("member_screen_filter/10k",
        [members](auto& state) { memberScreen(state, members, MemberScreenStep::FilterOnName); });
    for (const Administration& a : administrations) {
        // Bookings are registered separately: a fixed number of iterations, one booking each, and
        // a single repetition, so each run adds bookingsPerRun rows to its copy.
        benchmark::RegisterBenchmark(("book_durable/" + a.label).c_str(),
                                     [a](benchmark::State& state) { durableBookings(state, a); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(bookingsPerRun)
            ->Repetitions(1);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scratch folder, with the letters administration and the PDFs, is removed after all
    // benchmarks have run.
    fs::remove_all(dataDirectory / "scratch");
    return 0;
}

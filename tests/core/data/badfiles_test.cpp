// Damaged, foreign and locked table files: opening them gives a DataError naming the file,
// never a crash, a silent partial read or a change to the file.
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/tableschemas.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// the same.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

// A failed ASSERT here returns only from this helper, so the calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void changeBytes(const QString& path, const std::function<void(QByteArray&)>& change) {
    QByteArray bytes = readBytes(path);
    change(bytes);
    writeBytes(path, bytes);
}

// Writes the value little-endian: the low byte at offset, the high byte at offset + 1.
void putUint16(QByteArray& bytes, int offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

// Writes four bytes little-endian, lowest byte first.
void putUint32(QByteArray& bytes, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The header length is the little-endian 16-bit value in bytes 8 and 9 of the table header.
int headerLengthOf(const QByteArray& bytes) {
    return static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
}

// A fixed seed gives each case the same bytes on every run, and different seeds give different
// bytes.
QByteArray randomBytes(int count, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// An open file description of its own holding a flock, as another program would.
class HeldLock {
public:
    // Opens its own descriptor, so the flock belongs to a separate open file description and
    // conflicts with the table's lock even within this process. LOCK_NB makes a conflicting lock
    // fail at once instead of waiting. If the open fails, locked_ stays false.
    HeldLock(const QString& path, int operation)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
        locked_ = fd_ >= 0 && ::flock(fd_, operation | LOCK_NB) == 0;
    }
    // Closing the descriptor releases its flock.
    ~HeldLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Copying is deleted, so no two objects close the same descriptor.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

// Replaces the last four characters, '.dbf', with '.dbt', so mailtjes.dbf gives mailtjes.dbt.
QString memoPathOf(const QString& tablePath) {
    return tablePath.chopped(4) + QStringLiteral(".dbt");
}

// The temporary HeldLock is destroyed at the end of the expression, so the lock is taken and
// released again at once.
bool canLockExclusively(const QString& path) {
    return HeldLock(path, LOCK_EX).locked();
}

// A fresh administration has 116 accounts and empty other tables; the accounts table is the
// one with rows to cut off.
const QString kAccounts = QStringLiteral("rekeningen.dbf");
const QString kHelp = QStringLiteral("hulp.dbf");
const QString kMails = QStringLiteral("mailtjes.dbf");
const QString kMailTexts = QStringLiteral("mailtjes.dbt");

// One damage case: the file to open, the file the message must name, the expected part of the
// message, and how to damage the file.
struct BadFile {
    const char* name;
    QString table;     // the table file opened
    QString damaged;   // the file that is damaged and must be named in the message
    const char* cause; // part of the message
    std::function<void(const QString& path)> damage;
    // When set, SetUp also holds an exclusive flock on the table after applying the damage.
    bool lockedElsewhere = false;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const BadFile& bad) {
    return out << bad.name;
}

// Each entry damages one file of a fresh administration before the tests open it.
const BadFile kBadFiles[] = {
    {"Missing", kAccounts, kAccounts, "bestaat niet",
     [](const QString& path) {
         QFile::remove(path);
     }},
    {"TextFile", kAccounts, kAccounts, "geen leesbare dBase-tabel",
     [](const QString& path) {
         writeBytes(path, "Nummer;Naam;Saldo\r\n101;Bank 1;12,50\r\n111;Kas 1;3,20\r\n");
     }},
    {"RandomBytes", kAccounts, kAccounts, "geen leesbare dBase-tabel",
     [](const QString& path) {
         writeBytes(path, randomBytes(8192, 1));
     }},
    {"RandomBytesAfterAVersionByte", kAccounts, kAccounts, "geen leesbare dBase-tabel",
     [](const QString& path) {
         // The first byte is set to a valid version value, so the check must look past the version
         // byte to refuse the random data.
         QByteArray bytes = randomBytes(8192, 2);
         bytes[0] = 0x03;
         writeBytes(path, bytes);
     }},
    {"EmptyFile", kHelp, kHelp, "de kop is afgebroken",
     [](const QString& path) {
         writeBytes(path, QByteArray());
     }},
    {"HeaderCutShortOfThirtyTwoBytes", kHelp, kHelp, "de kop is afgebroken",
     [](const QString& path) {
         // 31 bytes is one short of the 32-byte fixed header.
         changeBytes(path, [](QByteArray& b) { b.truncate(31); });
     }},
    {"HeaderCutInTheFieldDescriptors", kHelp, kHelp, "de kop is afgebroken",
     [](const QString& path) {
         // 100 bytes keep the fixed header but cut the file inside the field descriptors.
         changeBytes(path, [](QByteArray& b) { b.truncate(100); });
     }},
    {"HeaderLengthPastTheEnd", kHelp, kHelp, "de kop is afgebroken",
     [](const QString& path) {
         // A header length of 60000 points far past the end of the file.
         changeBytes(path, [](QByteArray& b) { putUint16(b, 8, 60000); });
     }},
    {"HeaderLengthBelowOneField", kHelp, kHelp, "onmogelijke lengte",
     [](const QString& path) {
         // 40 is less than the 32-byte fixed header plus one 32-byte field descriptor (64), so no
         // field can fit.
         changeBytes(path, [](QByteArray& b) { putUint16(b, 8, 40); });
     }},
    {"TerminatorOverwritten", kAccounts, kAccounts, "de veldbeschrijvingen zijn afgebroken",
     [](const QString& path) {
         // The last byte of the header is the descriptor terminator. A space there leaves the
         // descriptor list without an end.
         changeBytes(path, [](QByteArray& b) { b[headerLengthOf(b) - 1] = ' '; });
     }},
    {"HeaderLengthLeavesOutTheTerminator", kHelp, kHelp, "het einde van de kop ontbreekt",
     [](const QString& path) {
         // With the header one byte shorter, the terminator falls just outside it.
         changeBytes(path, [](QByteArray& b) { putUint16(b, 8, headerLengthOf(b) - 1); });
     }},
    {"RecordLengthDisagreesWithFields", kAccounts, kAccounts, "recordlengte klopt niet",
     [](const QString& path) {
         // Byte 10 is the low byte of the record length. Adding one makes it differ from the sum
         // of the field lengths.
         changeBytes(path, [](QByteArray& b) { b[10] = static_cast<char>(b[10] + 1); });
     }},
    {"UnknownFieldType", kHelp, kHelp, "onbekend type",
     [](const QString& path) {
         // Offset 32 + 11 is the type byte of the first field descriptor.
         changeBytes(path, [](QByteArray& b) { b[32 + 11] = 'X'; });
     }},
    {"NumberFieldOfLengthZero", kHelp, kHelp, "onmogelijke lengte",
     [](const QString& path) {
         // Offset 32 + 16 is the length byte of the first field descriptor.
         changeBytes(path, [](QByteArray& b) { b[32 + 16] = 0; });
     }},
    {"SameFieldNameTwice", kHelp, kHelp, "komt twee keer voor",
     [](const QString& path) {
         // The second field (DATUM) renamed to the first (JRNR).
         changeBytes(
             path, [](QByteArray& b) { b.replace(64, 11, QByteArray("JRNR\0\0\0\0\0\0\0", 11)); });
     }},
    {"ControlByteInFieldName", kHelp, kHelp, "geen geldige naam",
     [](const QString& path) {
         // Offset 32 + 1 is the second character of the first field's name.
         changeBytes(path, [](QByteArray& b) { b[32 + 1] = '\x01'; });
     }},
    {"RecordCountOneTooHigh", kAccounts, kAccounts, "de records zijn afgebroken",
     [](const QString& path) {
         // The file holds 116 rows, so a count of 117 asks for one row more than the file holds.
         changeBytes(path, [](QByteArray& b) { putUint32(b, 4, 117); });
     }},
    {"RecordCountHuge", kAccounts, kAccounts, "de records zijn afgebroken",
     [](const QString& path) {
         // The largest 32-bit count, far beyond the bytes present.
         changeBytes(path, [](QByteArray& b) { putUint32(b, 4, 0xFFFFFFFFu); });
     }},
    {"LastRecordCutOff", kAccounts, kAccounts, "de records zijn afgebroken",
     [](const QString& path) {
         // Removing the last 30 bytes cuts into the final row.
         changeBytes(path, [](QByteArray& b) { b.chop(30); });
     }},
    // A count lower than the rows would hide rows, and the next booking would overwrite one.
    {"RecordCountFiveTooLow", kAccounts, kAccounts, "meer rijen in dan de kop telt",
     [](const QString& path) {
         // 111 is five below the 116 rows actually present.
         changeBytes(path, [](QByteArray& b) { putUint32(b, 4, 111); });
     }},
    // A row must start with its deletion mark (blank or '*'); anything else is not a row.
    {"RowWithoutDeletionMark", kAccounts, kAccounts, "begint niet met een verwijdermarkering",
     [](const QString& path) {
         changeBytes(path, [](QByteArray& b) {
             // Writes 'X' over the deletion mark of the fourth row, which starts at the header
             // length plus three record lengths.
             const int headerLength = static_cast<unsigned char>(b[8]) | (b[9] << 8);
             const int recordLength = static_cast<unsigned char>(b[10]) | (b[11] << 8);
             b[headerLength + 3 * recordLength] = 'X';
         });
     }},
    // One byte too many in the header length would read every row shifted by one byte.
    {"HeaderLengthOneTooLong", kAccounts, kAccounts, "de koplengte reikt tot in de eerste rij",
     [](const QString& path) {
         changeBytes(path, [](QByteArray& b) {
             // Stores the header length plus one, little-endian, back into bytes 8 and 9.
             const int length = static_cast<unsigned char>(b[8]) | (b[9] << 8);
             b[8] = static_cast<char>((length + 1) & 0xFF);
             b[9] = static_cast<char>((length + 1) >> 8);
         });
     }},
    {"MemoFileMissing", kMails, kMailTexts, "ontbreekt",
     [](const QString& path) {
         // The table stays intact while its memo file is removed.
         QFile::remove(memoPathOf(path));
     }},
    {"MemoFileEmpty", kMails, kMailTexts, "beschadigd",
     [](const QString& path) {
         // The memo file is present but has no bytes.
         writeBytes(memoPathOf(path), QByteArray());
     }},
    {"LockedExclusivelyElsewhere", kAccounts, kAccounts, "in gebruik door een ander programma",
     [](const QString&) {}, true},
};

// SetUp damages the file first, then takes the lock if the case asks for it, and only then
// snapshots the table and memo bytes. The tests therefore compare against the damaged state.
class BadTableFile : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        const BadFile& bad = GetParam();
        bad.damage(admin.file(bad.table));
        if (bad.lockedElsewhere) {
            holder = std::make_unique<HeldLock>(admin.file(bad.table), LOCK_EX);
            ASSERT_TRUE(holder->locked());
        }
        tableBytes = readBytes(admin.file(bad.table));
        memoBytes = readBytes(admin.file(kMailTexts));
    }

    // The message must hold the full path of the damaged file, which may be the memo rather than
    // the table, and the case's cause.
    void expectNamesTheDamagedFile(const DataError& error) {
        const BadFile& bad = GetParam();
        EXPECT_TRUE(error.message().contains(admin.file(bad.damaged)))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(bad.cause)))
            << error.message().toStdString();
    }

    // A failed open writes nothing, not even to the damaged file.
    void expectFilesUnchanged() {
        EXPECT_EQ(readBytes(admin.file(GetParam().table)), tableBytes);
        EXPECT_EQ(readBytes(admin.file(kMailTexts)), memoBytes);
    }

    FreshAdministration admin;
    std::unique_ptr<HeldLock> holder;
    QByteArray tableBytes;
    QByteArray memoBytes;
};

// Opening a single table must throw. After the failure the table must be inactive, empty and
// unchanged on disk.
TEST_P(BadTableFile, OpeningTheTableFailsNamingTheFile) {
    DbfTable table(GetParam().table);
    table.setDirectory(admin.path());
    try {
        table.open();
        ADD_FAILURE() << "opened with " << table.recordCount() << " rows";
    } catch (const DataError& error) {
        expectNamesTheDamagedFile(error);
    }
    EXPECT_FALSE(table.active());
    EXPECT_TRUE(table.isEmpty());
    expectFilesUnchanged();
}

// Opening the whole administration must fail at the damaged file. Every table it already opened
// must be closed again and its flock released.
TEST_P(BadTableFile, OpeningTheAdministrationFailsAndLeavesEveryTableClosedAndUnlocked) {
    TDataModule1 data;
    data.setDataDirectory(admin.path());
    try {
        data.openTables();
        ADD_FAILURE() << "the administration opened";
    } catch (const DataError& error) {
        expectNamesTheDamagedFile(error);
    }
    for (DbfTable* table : data.tables()) {
        EXPECT_FALSE(table->active()) << table->fileName().toStdString();
    }
    // The test's own lock is dropped first, or the damaged table could not be locked exclusively
    // below.
    holder.reset();
    for (const schemas::TableSchema* schema : schemas::all()) {
        const QString path = admin.file(schema->fileName);
        // Skips table files that a case removed.
        if (QFileInfo(path).isFile()) {
            EXPECT_TRUE(canLockExclusively(path)) << path.toStdString();
        }
    }
    expectFilesUnchanged();
}

// The test suffix of each instance is the case name.
INSTANTIATE_TEST_SUITE_P(Damage, BadTableFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A table in place of another (the help table in leden.dbf) lacks the indexed field.
TEST(BadTableFile, ForeignTableInPlaceOfAnotherIsRefusedByTheAdministration) {
    FreshAdministration admin;
    QFile::remove(admin.file("leden.dbf"));
    // leden.dbf is replaced by a copy of the help table. That file is itself a readable table, so
    // the refusal must come from the administration's check, and the message names the file and
    // 'Naam'.
    ASSERT_TRUE(QFile::copy(admin.file(kHelp), admin.file("leden.dbf")));
    TDataModule1 data;
    data.setDataDirectory(admin.path());
    try {
        data.openTables();
        ADD_FAILURE() << "the administration opened";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(admin.file("leden.dbf")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("Naam")) << error.message().toStdString();
    }
    for (DbfTable* table : data.tables()) {
        EXPECT_FALSE(table->active());
    }
}

// heldElsewhere is the flock operation the other holder takes, and exclusive is the mode this
// table opens in. opens says whether the open must succeed.
struct LockCase {
    const char* name;
    int heldElsewhere;
    bool exclusive;
    bool opens;
};

std::ostream& operator<<(std::ostream& out, const LockCase& lock) {
    return out << lock.name;
}

class LockedTable : public ::testing::TestWithParam<LockCase> {};

// Only a shared open beside a shared lock succeeds. The other three combinations must fail with
// the path and 'in gebruik', and leave the table inactive.
TEST_P(LockedTable, OpensOnlyWhenTheLocksAgree) {
    const LockCase& lock = GetParam();
    FreshAdministration admin;
    const QString path = admin.file(kAccounts);
    HeldLock held(path, lock.heldElsewhere);
    ASSERT_TRUE(held.locked());
    DbfTable table(kAccounts);
    table.setDirectory(admin.path());
    table.setExclusive(lock.exclusive);
    if (lock.opens) {
        table.open();
        EXPECT_EQ(table.recordCount(), 116);
        return;
    }
    try {
        table.open();
        ADD_FAILURE() << "opened";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("in gebruik")) << error.message().toStdString();
    }
    EXPECT_FALSE(table.active());
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockedTable,
    ::testing::Values(LockCase{"SharedWhileExclusiveElsewhere", LOCK_EX, false, false},
                      LockCase{"ExclusiveWhileExclusiveElsewhere", LOCK_EX, true, false},
                      LockCase{"ExclusiveWhileSharedElsewhere", LOCK_SH, true, false},
                      LockCase{"SharedWhileSharedElsewhere", LOCK_SH, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A shared open holds a shared flock, so others may share it but not lock exclusively. An
// exclusive open shuts out even shared locks. After close, the file is free.
TEST(LockedTable, OpenTableKeepsOthersOutUntilClosed) {
    FreshAdministration admin;
    const QString path = admin.file(kAccounts);
    DbfTable shared(kAccounts);
    shared.setDirectory(admin.path());
    shared.open();
    EXPECT_FALSE(HeldLock(path, LOCK_EX).locked());
    EXPECT_TRUE(HeldLock(path, LOCK_SH).locked());
    shared.close();
    DbfTable exclusive(kAccounts);
    exclusive.setDirectory(admin.path());
    exclusive.setExclusive(true);
    exclusive.open();
    EXPECT_FALSE(HeldLock(path, LOCK_SH).locked());
    exclusive.close();
    EXPECT_TRUE(canLockExclusively(path));
}

// --- memo texts ------------------------------------------------------------------------------

const QString kLetter =
    QString::fromUtf8("Beste Noël,\n\nDe contributie blijft € 25,00 per maand.\n") +
    QString(600, QLatin1Char('x')) + QStringLiteral("\nHet bestuur");

// The record offset of Mmail: flag, Mnaam 40, Datum 8, Tijd 8, Madres 60, Monderwerp 60.
constexpr int kMemoOffset = 1 + 40 + 8 + 8 + 60 + 60;

// Reads the first row's 10-byte memo pointer. The first row starts right at the header length, and
// the pointer sits kMemoOffset bytes into it.
QByteArray memoPointer(const QString& tablePath) {
    const QByteArray bytes = readBytes(tablePath);
    return bytes.mid(headerLengthOf(bytes) + kMemoOffset, 10);
}

// rightJustified pads the pointer with spaces to 10 bytes, so "3" is written as nine spaces
// followed by 3.
void setMemoPointer(const QString& tablePath, const QByteArray& pointer) {
    changeBytes(tablePath, [&](QByteArray& b) {
        b.replace(headerLengthOf(b) + kMemoOffset, 10, pointer.rightJustified(10, ' '));
    });
}

// A mail log with one row whose memo holds kLetter, from block 1 on.
class MailWithMemo : public ::testing::Test {
protected:
    // kLetter is longer than one 512-byte block, so it fills blocks 1 and 2. The assertion pins it
    // to block 1, which the damage cases build on.
    void SetUp() override {
        DbfTable mails(kMails);
        mails.setDirectory(admin.path());
        mails.open();
        mails.append();
        mails.setString("Mnaam", QString::fromUtf8("Noël de Vries"));
        mails.setString("Mmail", kLetter);
        mails.post();
        mails.close();
        ASSERT_EQ(memoPointer(table()), QByteArray("         1"));
    }

    QString table() const { return admin.file(kMails); }
    QString memo() const { return admin.file(kMailTexts); }

    FreshAdministration admin;
};

TEST_F(MailWithMemo, MemoReadsBackWhole) {
    DbfTable mails(kMails);
    mails.setDirectory(admin.path());
    mails.open();
    EXPECT_EQ(mails.asString("Mmail"), kLetter);
}

struct MemoDamage {
    const char* name;
    const char* cause;
    std::function<void(const QString& tablePath)> damage;
};

std::ostream& operator<<(std::ostream& out, const MemoDamage& damage) {
    return out << damage.name;
}

// Combines the fixture that writes the letter with a parameter that damages it afterwards.
class DamagedMemo : public MailWithMemo, public ::testing::WithParamInterface<MemoDamage> {};

// Only the memo read may fail: the row's other fields and the row count must stay readable.
TEST_P(DamagedMemo, ReadingTheMemoFailsNamingTheMemoFileAndTheRowStaysReadable) {
    GetParam().damage(table());
    DbfTable mails(kMails);
    mails.setDirectory(admin.path());
    mails.open();
    try {
        const QString text = mails.asString("Mmail");
        ADD_FAILURE() << "read " << text.size() << " characters";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(memo())) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(GetParam().cause)) << error.message().toStdString();
    }
    EXPECT_EQ(mails.asString("Mnaam"), QString::fromUtf8("Noël de Vries"));
    EXPECT_EQ(mails.recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedMemo,
    ::testing::Values(MemoDamage{"PointerJustPastTheEnd", "blok 3 ontbreekt",
                                 [](const QString& path) {
                                     // The memo file holds blocks 0 to 2, so block 3 is the first
                                     // block past its end.
                                     setMemoPointer(path, "3");
                                 }},
                      MemoDamage{"PointerFarPastTheEnd", "blok 4294967294 ontbreekt",
                                 [](const QString& path) {
                                     setMemoPointer(path, "4294967294");
                                 }},
                      MemoDamage{"TextCutOffBeforeItsEnd", "afgebroken",
                                 [](const QString& path) {
                                     // Keeps block 0 and the first 300 bytes of block 1, cutting
                                     // off the part of the letter that runs on into block 2.
                                     changeBytes(memoPathOf(path),
                                                 [](QByteArray& b) { b.truncate(512 + 300); });
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Block 0 of the memo file holds the next free block. A damaged value far past the end must
// not decide where the next text goes: the file would turn sparse and terabytes large, and a
// value near 2^32 would wrap the block number and lose the text.
TEST_F(MailWithMemo, NewTextGoesAtTheEndWhateverTheNextFreeBlockSays) {
    // Two values near 2^32, and 0, which points at block 0 itself. The same memo file is damaged
    // and appended to once for each value.
    for (uint32_t nextFree : {0xFFFFFFF0u, 0xFFFFFFFFu, 0u}) {
        SCOPED_TRACE(nextFree);
        const qint64 sizeBefore = QFileInfo(memo()).size();
        changeBytes(memo(), [&](QByteArray& b) { putUint32(b, 0, nextFree); });
        const QString text = QString::fromUtf8("Tweede brief, € %1").arg(nextFree);
        DbfTable mails(kMails);
        mails.setDirectory(admin.path());
        mails.open();
        mails.append();
        mails.setString("Mmail", text);
        mails.post();
        mails.close();
        // The new text fits in one 512-byte block, so the file grows by exactly one block whatever
        // block 0 said.
        EXPECT_EQ(QFileInfo(memo()).size(), sizeBefore + 512);
        mails.open();
        mails.first();
        // The first letter must still read whole, and the new text must read back from the last
        // row.
        EXPECT_EQ(mails.asString("Mmail"), kLetter);
        mails.last();
        EXPECT_EQ(mails.asString("Mmail"), text);
    }
}

} // namespace

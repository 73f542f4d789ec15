/*
 * Runs the command-line tool as a process through runCommand and checks its exit status, its
 * stdout and stderr, and what it leaves on disk, for init, demo, book, check, accounts, journal
 * and print. Refused input must end with a nonzero status and a message, and must leave the
 * administration's files exactly as they were. fingerprint proves this by hashing each file's name
 * and content before and after the command. Some tests edit tables directly through OpenedTables
 * to reach states the commands will not produce, and they do so inside a block that ends before
 * the next command runs.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/settings/settingsfiles.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A fingerprint of every file in a directory, to prove a command changed nothing.
QByteArray fingerprint(const QString& directory) {
    // Files are taken in name order, so the hash does not depend on listing order. Each name is
    // hashed with the content, so a new, renamed or emptied file changes the result. Subfolders
    // are not included.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : QDir(directory).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(directory).filePath(name));
        // A file that cannot be opened reads as empty, so only its name reaches the hash.
        file.open(QIODevice::ReadOnly);
        hash.addData(name.toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result();
}

TEST(Commands, InitCreatesAnAdministrationOnceOnly) {
    TempDir dir;
    const QString admin = dir.file("kiwo+");
    CommandResult first = runCommand({"init", admin});
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(TDataModule1::holdsTables(admin));
    const QByteArray before = fingerprint(admin);
    // A second init on the same folder must be refused with the "al een administratie" message and
    // leave every file unchanged.
    CommandResult second = runCommand({"init", admin});
    EXPECT_NE(second.status, 0);
    EXPECT_TRUE(second.err.contains("al een administratie"));
    EXPECT_EQ(fingerprint(admin), before);
}

TEST(Commands, InitAndDemoNameTheAssociation) {
    TempDir dir;
    const QString club = dir.file("club");
    // A name with a non-ASCII letter is stored and read back unchanged. 255 characters is the
    // longest name accepted, and the next test refuses 256.
    const QString name = QString::fromUtf8("Schaakclub Café De Toren");
    ASSERT_EQ(runCommand({"init", club, "--name", name}).status, 0);
    EXPECT_EQ(settingsfiles::loadAssociationName(club), name);
    const QString longest(255, 'v');
    ASSERT_EQ(runCommand({"init", dir.file("lang"), "--name", longest}).status, 0);
    EXPECT_EQ(settingsfiles::loadAssociationName(dir.file("lang")), longest);

    // The example association is named, unless the administration already has a name.
    const QString example = dir.file("voorbeeld");
    // Two members and two bookings are enough for these naming checks.
    const QStringList small = {"--members", "2", "--bookings", "2"};
    // demo into a new folder gives the example name, demo into club keeps the name that init gave
    // it, and an explicit --name replaces that name.
    ASSERT_EQ(runCommand(QStringList{"demo", example} + small).status, 0);
    EXPECT_EQ(settingsfiles::loadAssociationName(example), "Sportvereniging De Eendracht");
    ASSERT_EQ(runCommand(QStringList{"demo", club} + small).status, 0);
    EXPECT_EQ(settingsfiles::loadAssociationName(club), name);
    ASSERT_EQ(runCommand(QStringList{"demo", club, "--name", "Harmonie"} + small).status, 0);
    EXPECT_EQ(settingsfiles::loadAssociationName(club), "Harmonie");
}

TEST(Commands, AnAssociationNameThatCannotBeStoredIsRefused) {
    FreshAdministration admin;
    TempDir dir;
    const QString fresh = dir.file("nieuw");
    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        QString name;
        QString message;
    };
    // Each name must be refused by both init and demo with status 2 and exactly this message
    // followed by a newline. A tab and a line break are named by code point, and the emoji is
    // quoted as it is.
    const std::vector<Case> cases = {
        {"Club\tDe Toren", "Naam vereniging bevat het teken U+0009 (tab), dat niet kan worden "
                           "opgeslagen. Er is niets gewijzigd."},
        {"Club\nDe Toren", "Naam vereniging bevat het teken U+000A (regeleinde), dat niet kan "
                           "worden opgeslagen. Er is niets gewijzigd."},
        {"Club " + emoji, "Naam vereniging bevat het teken '" + emoji +
                              "', dat niet kan worden opgeslagen. Er is niets gewijzigd."},
        {QString(256, 'v'), "Naam vereniging is te lang (256 tekens, hoogstens 255). Er is niets "
                            "gewijzigd."},
    };
    const QByteArray before = fingerprint(admin.path());
    for (const Case& c : cases) {
        for (const QStringList& arguments : {QStringList{"init", fresh, "--name", c.name},
                                             QStringList{"demo", admin.path(), "--name", c.name}}) {
            const CommandResult result = runCommand(arguments);
            EXPECT_EQ(result.status, 2) << arguments.first().toStdString();
            EXPECT_EQ(result.err, c.message + "\n");
        }
    }
    // The refused init never created its folder, and the refused demo changed no file of the
    // existing administration.
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(fingerprint(admin.path()), before);
}

TEST(Commands, BookCheckAccountsAndJournalWorkTogether) {
    FreshAdministration admin;
    // The amount is typed with a decimal comma, and the description holds a comma and double
    // quotes. --receivable books into 211, and the payable booking that follows comes from 201.
    // Each of them leaves one record in its own table, as the checks at the end of this test show.
    EXPECT_EQ(runCommand({"book", admin.path(), "731", "211", "750,00", "--date", "2026-11-15",
                          "--desc", "Subsidie, gemeente \"Ede\"", "--receivable"})
                  .status,
              0);
    CommandResult booked = runCommand({"book", admin.path(), "201", "401", "425.5", "--payable"});
    EXPECT_EQ(booked.status, 0);
    // The second booking is confirmed as number 2.
    EXPECT_TRUE(booked.out.contains("boekstuk 2")) << booked.out.toStdString();

    CommandResult check = runCommand({"check", admin.path()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "Grootboek is in BALANS (OK)\n");

    CommandResult accounts = runCommand({"accounts", admin.path()});
    const QStringList lines = accounts.out.split('\n', Qt::SkipEmptyParts);
    // The fresh chart lists 116 non-empty lines.
    EXPECT_EQ(lines.size(), 116);
    EXPECT_TRUE(lines.contains("211\tNog te ontvangen\t750.00"));
    // Group 400 shows the 425.50 booked into 401, so the booking brought the group total up to
    // date.
    EXPECT_TRUE(lines.contains("400\tHuisvesting\t425.50")); // group totals recomputed

    CommandResult journal = runCommand({"journal", admin.path()});
    // The journal is CSV with a header line. A field holding a comma or quotes is quoted, with
    // inner quotes doubled. The booking without --date carries today's date and an empty
    // description field.
    EXPECT_EQ(journal.out.split('\n', Qt::SkipEmptyParts),
              QStringList({"JrNr,Datum,Omschrijving,Vanrekening,Van,Naarrekening,Naar,Bedrag",
                           "1,2026-11-15,\"Subsidie, gemeente \"\"Ede\"\"\",731,Subsidie gemeente,"
                           "211,Nog te ontvangen,750.00",
                           QString("2,%1,,201,Nog te betalen,401,Huur zaal,425.50")
                               .arg(QDate::currentDate().toString(Qt::ISODate))}));

    OpenedTables data(admin.path());
    EXPECT_EQ(data.ontvangentabel.recordCount(), 1);
    EXPECT_EQ(data.betalentabel.recordCount(), 1);
    EXPECT_DOUBLE_EQ(data.betalentabel.asFloat("Bedrag"), 425.5);
}

TEST(Commands, CheckReportsAnUnbalancedLedgerWithExitStatusOne) {
    FreshAdministration admin;
    {
        OpenedTables data(admin.path());
        data.rekeningtabel.findKey(101);
        data.rekeningtabel.edit();
        // Changing the balance of 101 directly unbalances the ledger by 12.50, which check reports
        // with exit status 1 and the difference marked negative.
        data.rekeningtabel.setFloat("saldo", -12.5);
        data.rekeningtabel.post();
    }
    CommandResult check = runCommand({"check", admin.path()});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              QString::fromUtf8("Grootboek is NIET in BALANS verschil = NEGATIEF € 12.50\n"));
}

TEST(Commands, BadInputGetsAMessageAndChangesNothing) {
    FreshAdministration admin;
    TempDir empty;
    const QString dir = admin.path();
    // Every case must end with a nonzero status and a non-empty stderr. The cases cover an amount
    // with both a comma and a point, an empty amount, an impossible month, an option without its
    // value, an unknown option or command, a missing amount, and a folder with no administration.
    const std::vector<QStringList> cases = {
        {"book", dir, "100", "101", "10"}, // a total account
        {"book", dir, "470", "101", "10"}, // not in the chart
        {"book", dir, "abc", "101", "10"},
        {"book", dir, "701", "101", "tien"},
        {"book", dir, "701", "101", "1,000.00"},
        {"book", dir, "701", "101", ""},
        {"book", dir, "701", "101", "10", "--date", "2026-13-01"},
        {"book", dir, "701", "101", "10", "--date"},
        {"book", dir, "701", "101", "10", "--desc", QString::fromUtf8("Coşkun")},
        {"book", dir, "701", "101", "10", "--payable"},    // payable needs 201 as source
        {"book", dir, "701", "101", "10", "--receivable"}, // receivable needs 211 as target
        {"book", dir, "701", "101", "10", "--bogus"},
        {"book", dir, "701", "101"},
        {"book", empty.path(), "701", "101", "10"}, // no administration there
        {"check", empty.path()},
        {"demo", dir, "--members", "veel"},
        {"frobnicate", dir},
    };
    const QByteArray before = fingerprint(dir);
    for (const QStringList& arguments : cases) {
        CommandResult result = runCommand(arguments);
        EXPECT_NE(result.status, 0) << arguments.join(' ').toStdString();
        EXPECT_FALSE(result.err.trimmed().isEmpty()) << arguments.join(' ').toStdString();
    }
    EXPECT_EQ(fingerprint(dir), before);
    // The failing commands on the empty folder left no file there.
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());
}

TEST(Commands, RefusedInputIsNamedAndChangesNothing) {
    FreshAdministration admin;
    const QString dir = admin.path();
    // The limit holds for both signs. -999999999.995 lies half a cent beyond it and is refused
    // rather than rounded into range.
    const QString limit =
        QStringLiteral("Een bedrag mag hoogstens 999,999,999.99 zijn (positief of negatief).");
    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        QStringList arguments;
        QString message;
    };
    // Each case must end with status 2 and exactly its message followed by a newline, whereas
    // check's imbalance and the failed booking below end with status 1.
    const std::vector<Case> cases = {
        {{"book", dir, "201", "211", "10", "--payable", "--receivable"},
         "Kies --payable of --receivable, niet allebei."},
        {{"book", dir, "701", "101", "10", "--desc", "Huur\tzaal"},
         "Het teken U+0009 (tab) in de omschrijving kan niet worden opgeslagen."},
        {{"book", dir, "701", "101", "10", "--desc", "Huur\nzaal"},
         "Het teken U+000A (regeleinde) in de omschrijving kan niet worden opgeslagen."},
        {{"book", dir, "701", "101", "10", "--desc", "Huur\r"},
         "Het teken U+000D (regeleinde) in de omschrijving kan niet worden opgeslagen."},
        {{"book", dir, "701", "101", "10", "--desc", "Feest " + emoji},
         "Het teken '" + emoji + "' in de omschrijving kan niet worden opgeslagen."},
        {{"book", dir, "701", "101", "1000000000"}, limit},
        {{"book", dir, "701", "101", "-999999999.995"}, limit},
        {{"book", dir, "701", "101", "999999999999.99"}, limit},
    };
    const QByteArray before = fingerprint(dir);
    for (const Case& c : cases) {
        const CommandResult result = runCommand(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.err, c.message + "\n");
    }
    EXPECT_EQ(fingerprint(dir), before);
}

TEST(Commands, BookingWhoseGroupTotalCannotBeWrittenLeavesNothing) {
    FreshAdministration admin;
    // A first booking succeeds before account 750 is removed, so the later failure comes only from
    // the missing account.
    ASSERT_EQ(runCommand({"book", admin.path(), "701", "101", "25"}).status, 0);
    {
        OpenedTables data(admin.path());
        ASSERT_TRUE(data.rekeningtabel.findKey(750));
        data.rekeningtabel.deleteRecord();
    }
    const QByteArray before = fingerprint(admin.path());
    // Booking from 701 now fails, because account 750 is missing from the table. The command ends
    // with status 1, reports that nothing was booked, and leaves every file as it was.
    const CommandResult result = runCommand({"book", admin.path(), "701", "101", "10"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Rekening 750 staat niet in de rekeningentabel; er is niets geboekt.\n");
    EXPECT_EQ(fingerprint(admin.path()), before);
}

TEST(Commands, BookingAfterADeletedJournalRowGetsANewNumber) {
    FreshAdministration admin;
    for (const char* amount : {"1", "2", "3"}) {
        ASSERT_EQ(runCommand({"book", admin.path(), "701", "101", amount}).status, 0);
    }
    {
        OpenedTables data(admin.path());
        // Journal row 2 of three is deleted directly.
        data.journaaltabel.moveTo(2);
        data.journaaltabel.deleteRecord();
    }
    const CommandResult booked = runCommand({"book", admin.path(), "701", "101", "4"});
    // The new booking is numbered 4. It neither reuses the deleted 2 nor takes the live count of 2
    // plus one, which would give 3.
    EXPECT_TRUE(booked.out.startsWith("Geboekt als boekstuk 4:")) << booked.out.toStdString();
    const QStringList rows =
        runCommand({"journal", admin.path()}).out.split('\n', Qt::SkipEmptyParts);
    QStringList numbers;
    for (const QString& row : rows.mid(1)) {
        numbers << row.section(',', 0, 0);
    }
    EXPECT_EQ(numbers, QStringList({"1", "3", "4"}));
}

TEST(Commands, LargestAmountAndNegativeZeroAreStoredAsTheyAre) {
    FreshAdministration admin;
    // Both signs exactly at the limit are accepted, and -0 is stored as plain 0.00. The journal
    // file then holds no "-0.0000" text, and the ledger stays balanced.
    ASSERT_EQ(runCommand({"book", admin.path(), "701", "101", "999999999.99"}).status, 0);
    ASSERT_EQ(runCommand({"book", admin.path(), "701", "101", "-999999999.99"}).status, 0);
    ASSERT_EQ(runCommand({"book", admin.path(), "701", "101", "-0"}).status, 0);
    QStringList amounts;
    for (const QString& row :
         runCommand({"journal", admin.path()}).out.split('\n', Qt::SkipEmptyParts).mid(1)) {
        // The amount is the last field of each journal row.
        amounts << row.section(',', -1);
    }
    EXPECT_EQ(amounts, QStringList({"999999999.99", "-999999999.99", "0.00"}));
    QFile journal(QDir(admin.path()).filePath("journaal.dbf"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_FALSE(journal.readAll().contains("-0.0000"));
    EXPECT_EQ(runCommand({"check", admin.path()}).status, 0);
}

TEST(Commands, AmountsAreReportedWithTheDecimalsTheyAreStoredWith) {
    struct Case {
        QString typed;
        QString confirmed; // in the booking's confirmation
        QString listed;    // in the journal and the balance
    };
    // The confirmation puts a thousands separator before the decimal point, while the journal and
    // the account list use no separator. Both show at least two decimals, show more only as many
    // as were typed, and drop trailing zeros beyond the second, so 20.1230 becomes 20.123. A
    // decimal comma is accepted, as in 1234,5678.
    const std::vector<Case> cases = {
        {"0.004", "0.004", "0.004"},
        {"12.5", "12.50", "12.50"},
        {"1234,5678", "1,234.5678", "1234.5678"},
        {"-0.0001", "-0.0001", "-0.0001"},
        {"20.1230", "20.123", "20.123"},
        {"7", "7.00", "7.00"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh administration, so every booking is number 1.
        FreshAdministration admin;
        const CommandResult booked = runCommand({"book", admin.path(), "701", "102", c.typed});
        EXPECT_EQ(booked.out, "Geboekt als boekstuk 1: " + c.confirmed + " van 701 naar 102\n");
        const QStringList journal =
            runCommand({"journal", admin.path()}).out.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(journal.value(1).section(',', -1), c.listed) << c.typed.toStdString();
        EXPECT_TRUE(runCommand({"accounts", admin.path()})
                        .out.split('\n')
                        .contains("102\tBank 2\t" + c.listed))
            << c.typed.toStdString();
    }
}

TEST(Commands, JournalQuotesFieldsAsRfc4180) {
    FreshAdministration admin;
    // The descriptions are written directly into the table because book refuses tab and line-break
    // characters.
    const QStringList descriptions = {"gewoon", "komma, punt", "\"citaat\"", "regel\neen",
                                      "terug\rloop"};
    {
        // Older tables may hold line breaks the program no longer takes in.
        OpenedTables data(admin.path());
        for (const QString& description : descriptions) {
            DbfTable& journal = data.journaaltabel;
            journal.append();
            journal.setInteger("JrNr", journal.liveRecordCount() + 1);
            journal.setDate("Datum", QDate(2026, 1, 2));
            journal.setString("Omschrijving", description);
            journal.post();
        }
    }
    const QString out = runCommand({"journal", admin.path()}).out;
    // Fields holding a comma, a quote, LF or CR are enclosed in quotes, with inner quotes doubled
    // and line breaks kept inside the quotes. The rows have no accounts, so they print 0 with an
    // empty name and an amount of 0.00.
    const QStringList fields = {"gewoon", "\"komma, punt\"", "\"\"\"citaat\"\"\"", "\"regel\neen\"",
                                "\"terug\rloop\""};
    QString expected = "JrNr,Datum,Omschrijving,Vanrekening,Van,Naarrekening,Naar,Bedrag\n";
    for (int i = 0; i < fields.size(); ++i) {
        expected += QString("%1,2026-01-02,%2,0,,0,,0.00\n").arg(i + 1).arg(fields[i]);
    }
    EXPECT_EQ(out, expected);
}

// Makes the administration's folder and files read-only for its lifetime. Root writes anyway,
// so under root the folder stays as it is and only the fingerprint shows what changed.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& directory)
        : directory_(directory) {
        if (::geteuid() != 0) {
            setWritable(false);
        }
    }
    // Write bits are given back to every file and to the folder whether or not the constructor
    // removed them.
    ~ReadOnlyFolder() { setWritable(true); }

private:
    void setWritable(bool writable) {
        // Only files directly in the folder are changed, and each keeps its other permission bits.
        const QFileDevice::Permissions write = QFileDevice::WriteOwner | QFileDevice::WriteUser;
        for (const QFileInfo& entry : QDir(directory_).entryInfoList(QDir::Files)) {
            QFile::setPermissions(entry.filePath(), writable ? entry.permissions() | write
                                                             : entry.permissions() & ~write);
        }
        const QFileInfo folder(directory_);
        // Without write access on the folder itself, no file in it can be created, removed or
        // renamed.
        QFile::setPermissions(directory_, writable ? folder.permissions() | write
                                                   : folder.permissions() & ~write);
    }

    QString directory_;
};

TEST(Commands, ReadingCommandsChangeNothingAlsoInAReadOnlyAdministration) {
    reporttest::ensureGuiApplication();
    FreshAdministration admin;
    TempDir output;
    ASSERT_EQ(runCommand({"book", admin.path(), "701", "101", "25"}).status, 0);
    {
        OpenedTables data(admin.path());
        ASSERT_TRUE(data.rekeningtabel.findKey(700));
        data.rekeningtabel.edit();
        // Group 700 is given a wrong total of 12, while the booking of 25 from 701 makes its
        // member sum -25.
        data.rekeningtabel.setFloat("saldo", 12.0); // a stale total the print must not mend
        data.rekeningtabel.post();
    }
    const QByteArray before = fingerprint(admin.path());
    // readOnly is declared after admin, so it is destroyed first, and write access returns before
    // the administration is cleaned up.
    ReadOnlyFolder readOnly(admin.path());
    const std::vector<QStringList> commands = {
        {"check", admin.path()},
        {"accounts", admin.path()},
        {"journal", admin.path()},
        {"print", admin.path(), "rekeningen", "--pdf", output.file("rekeningen.pdf")},
        {"print", admin.path(), "winstverlies", "--pdf", output.file("winstverlies.pdf")},
        {"print", admin.path(), "balans", "--pdf", output.file("balans.pdf")},
        {"print", admin.path(), "rekening", "101", "--pdf", output.file("rekening.pdf")},
    };
    for (const QStringList& arguments : commands) {
        const CommandResult result = runCommand(arguments);
        EXPECT_EQ(result.status, 0)
            << arguments.join(' ').toStdString() << ": " << result.err.toStdString();
        // The fingerprint is checked after each command, so a failure names the command that
        // wrote.
        EXPECT_EQ(fingerprint(admin.path()), before) << arguments.join(' ').toStdString();
    }
    // The group total prints as the sum of its members.
    EXPECT_TRUE(reporttest::pdfWords(output.file("rekeningen.pdf"))
                    .contains("700 Contributies en donaties -25.00"));
}

TEST(Commands, DemoBuildsABalancedAssociationAndAddsToAnExistingOne) {
    TempDir dir;
    const QString admin = dir.file("vereniging");
    // The demo builds 25 members and at least 120 journal rows, with records in both the
    // receivables and payables tables, and the ledger balanced.
    CommandResult demo = runCommand({"demo", admin, "--members", "25", "--bookings", "120"});
    ASSERT_EQ(demo.status, 0) << demo.err.toStdString();
    OpenedTables data(admin);
    EXPECT_EQ(data.ledentabel.recordCount(), 25);
    const int journalRows = data.journaaltabel.recordCount();
    EXPECT_GE(journalRows, 120);
    EXPECT_GT(data.ontvangentabel.recordCount(), 0);
    EXPECT_GT(data.betalentabel.recordCount(), 0);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    // Receivables follow account 211 and payables account 201.
    double receivables = 0;
    for (data.ontvangentabel.first(); !data.ontvangentabel.eof(); data.ontvangentabel.next()) {
        receivables += data.ontvangentabel.asFloat("Bedrag");
    }
    // The receivable records add up to the balance of 211, within 0.001.
    EXPECT_NEAR(receivables, declar::balanceOf(data, 211), 0.001);
    // The tables are closed while the second demo writes to the folder, and reopened afterwards.
    data.closeTables();

    ASSERT_EQ(runCommand({"demo", admin, "--members", "5", "--bookings", "10"}).status, 0);
    data.openTables();
    // 25 members plus 5 makes 30.
    EXPECT_EQ(data.ledentabel.recordCount(), 30);
    data.journaaltabel.last();
    // The last journal number equals the row count, so numbering runs on without gaps when demo
    // adds to an existing administration.
    EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), data.journaaltabel.recordCount());
    EXPECT_GT(data.journaaltabel.recordCount(), journalRows + 10);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
}

} // namespace

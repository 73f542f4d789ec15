#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "support/administration.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A fingerprint of every file in a directory, to prove a command changed nothing.
QByteArray fingerprint(const QString& directory) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : QDir(directory).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(directory).filePath(name));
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
    CommandResult second = runCommand({"init", admin});
    EXPECT_NE(second.status, 0);
    EXPECT_TRUE(second.err.contains("al een administratie"));
    EXPECT_EQ(fingerprint(admin), before);
}

TEST(Commands, BookCheckAccountsAndJournalWorkTogether) {
    FreshAdministration admin;
    EXPECT_EQ(runCommand({"book", admin.path(), "731", "211", "750,00", "--date", "2026-11-15",
                          "--desc", "Subsidie, gemeente \"Ede\"", "--receivable"})
                  .status,
              0);
    CommandResult booked = runCommand({"book", admin.path(), "201", "401", "425.5", "--payable"});
    EXPECT_EQ(booked.status, 0);
    EXPECT_TRUE(booked.out.contains("boekstuk 2")) << booked.out.toStdString();

    CommandResult check = runCommand({"check", admin.path()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "Grootboek is in BALANS (OK)\n");

    CommandResult accounts = runCommand({"accounts", admin.path()});
    const QStringList lines = accounts.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 116);
    EXPECT_TRUE(lines.contains("211\tNog te ontvangen\t750.00"));
    EXPECT_TRUE(lines.contains("400\tHuisvesting\t425.50")); // group totals recomputed

    CommandResult journal = runCommand({"journal", admin.path()});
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
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());
}

TEST(Commands, DemoBuildsABalancedAssociationAndAddsToAnExistingOne) {
    TempDir dir;
    const QString admin = dir.file("vereniging");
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
    EXPECT_NEAR(receivables, declar::balanceOf(data, 211), 0.001);
    data.closeTables();

    ASSERT_EQ(runCommand({"demo", admin, "--members", "5", "--bookings", "10"}).status, 0);
    data.openTables();
    EXPECT_EQ(data.ledentabel.recordCount(), 30);
    data.journaaltabel.last();
    EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), data.journaaltabel.recordCount());
    EXPECT_GT(data.journaaltabel.recordCount(), journalRows + 10);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
}

} // namespace

#include "core/bank/bankibans.h"
#include "core/data/dataerror.h"
#include "core/mail/mailsettings.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The refusal's text, or empty when the step went through.
template <typename Step> QString refusalOf(const Step& step) {
    try {
        step();
    } catch (const DataError& refusal) {
        return refusal.message();
    }
    return QString();
}

bank::BankIbans ibans(std::initializer_list<QString> values) {
    bank::BankIbans result;
    std::copy(values.begin(), values.end(), result.iban.begin());
    return result;
}

} // namespace

// Any spelling of a valid IBAN is kept as capitals without blanks; empty stays empty.
TEST(BankIbans, ValidIbansAreKeptCompactInCapitals) {
    const std::pair<QString, QString> cases[] = {
        {"nl91 abna 0417 1643 00", "NL91ABNA0417164300"},
        {"NL91ABNA0417164300", "NL91ABNA0417164300"},
        {"  BE68 5390\t0754 7034 ", "BE68539007547034"},
        {"de89 3704 0044 0532 0130 00", "DE89370400440532013000"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(bank::normalizedIban(typed, "IBAN bank 1"), stored);
    }
}

// A wrong IBAN is refused with a message naming the field and the text as typed.
TEST(BankIbans, WrongIbansAreRefusedNamingFieldAndText) {
    const std::pair<QString, QString> cases[] = {
        {"NL92 ABNA 0417 1643 00", "controlecijfers"}, // one check digit off
        {"NL91ABNA0417164301", "controlecijfers"},     // one account digit off
        {"417164300", "geen IBAN"},                    // an old Dutch account number
        {"NL91-ABNA-0417-1643-00", "geen IBAN"},
        {"NL91ABNA0417164300É", "geen IBAN"},
        {"91NL ABNA 0417 1643 00", "geen IBAN"},
    };
    for (const auto& [typed, reason] : cases) {
        SCOPED_TRACE(typed.toStdString());
        const QString refusal =
            refusalOf([&] { bank::normalizedIban(" " + typed + " ", "IBAN bank 3"); });
        EXPECT_TRUE(refusal.contains(reason)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("IBAN bank 3"));
        EXPECT_TRUE(refusal.contains("'" + typed + "'"));
    }
}

// One IBAN on two bank accounts is refused, whatever its spelling; empty ones are no doubles.
TEST(BankIbans, AnIbanBelongsToOneBankAccount) {
    EXPECT_TRUE(refusalOf([] {
                    bank::checkDistinct(ibans({"NL91ABNA0417164300", "", "", "", ""}));
                }).isEmpty());
    EXPECT_TRUE(
        refusalOf([] {
            bank::checkDistinct(ibans({"NL91ABNA0417164300", "", "BE68539007547034", "", ""}));
        }).isEmpty());
    const QString refusal = refusalOf([] {
        bank::checkDistinct(
            ibans({"", "NL20INGB0001234567", "", "nl20 ingb 0001 2345 67", "BE68539007547034"}));
    });
    EXPECT_TRUE(refusal.contains("Bank 2 en bank 4")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("NL20INGB0001234567"));
}

TEST(BankIbans, TheBankAccountOfAnIbanInAnySpelling) {
    const bank::BankIbans held = ibans({"", "NL91ABNA0417164300", "", "", "BE68539007547034"});
    EXPECT_EQ(bank::accountOf(held, "nl91 abna 0417 1643 00"), 102);
    EXPECT_EQ(bank::accountOf(held, "BE68539007547034"), 105);
    EXPECT_EQ(bank::accountOf(held, "NL20INGB0001234567"), std::nullopt);
    EXPECT_EQ(bank::accountOf(held, ""), std::nullopt); // an empty IBAN is no bank account's
}

// The IBANs share kiwo.ini with the mail settings: each save keeps what the other wrote, a
// cleared IBAN is gone, and a refused save leaves the file as it was.
TEST(BankIbans, KeptInKiwoIniBesideTheMailSettings) {
    TempDir dir;
    EXPECT_EQ(bank::loadBankIbans(dir.path()).iban, bank::BankIbans().iban);
    mail::saveExtraSettings(dir.path(), {mail::Security::Tls, "secretaris"});
    bank::saveBankIbans(dir.path(), ibans({"nl91 abna 0417 1643 00", "", "BE68539007547034"}));
    mail::saveExtraSettings(dir.path(), {mail::Security::StartTls, "penningmeester"});

    EXPECT_EQ(bank::loadBankIbans(dir.path()).iban,
              ibans({"NL91ABNA0417164300", "", "BE68539007547034"}).iban);
    EXPECT_EQ(mail::loadExtraSettings(dir.path()).user, QString("penningmeester"));
    EXPECT_EQ(QSettings(dir.file("kiwo.ini"), QSettings::IniFormat).value("iban/103"),
              QString("BE68539007547034"));

    bank::saveBankIbans(dir.path(), ibans({"NL91ABNA0417164300"}));
    EXPECT_FALSE(QSettings(dir.file("kiwo.ini"), QSettings::IniFormat).contains("iban/103"));
    EXPECT_EQ(mail::loadExtraSettings(dir.path()).security, mail::Security::StartTls);

    const QByteArray before = bytesOf(dir.file("kiwo.ini"));
    for (const bank::BankIbans& bad : {ibans({"NL91ABNA0417164300", "NL91 ABNA 0417 1643 00"}),
                                       ibans({"", "NL02RABO0123456789"})}) {
        EXPECT_FALSE(refusalOf([&] { bank::saveBankIbans(dir.path(), bad); }).isEmpty());
        EXPECT_EQ(bytesOf(dir.file("kiwo.ini")), before);
    }
}

// `kiwo settings` shows the IBAN as stored, takes any spelling, clears with an empty value
// and refuses a bad or doubled IBAN without changing any file.
TEST(BankIbans, SettingsCommandSetsShowsAndRefuses) {
    FreshAdministration admin;
    const CommandResult set =
        runCommand({"settings", admin.path(), "--set", "iban.102=nl91 abna 0417 1643 00",
                    "iban.105=BE68 5390 0754 7034", "mail.gebruiker=secretaris"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_TRUE(set.out.contains("mail.gebruiker=secretaris\niban.101=\n"
                                 "iban.102=NL91ABNA0417164300\niban.103=\niban.104=\n"
                                 "iban.105=BE68539007547034\n"))
        << set.out.toStdString();

    const CommandResult cleared = runCommand({"settings", admin.path(), "--set", "iban.105="});
    ASSERT_EQ(cleared.status, 0) << cleared.err.toStdString();
    const CommandResult shown = runCommand({"settings", admin.path()});
    EXPECT_TRUE(shown.out.contains("iban.102=NL91ABNA0417164300\n"));
    EXPECT_TRUE(shown.out.contains("iban.105=\n"));

    const QByteArray ini = bytesOf(admin.file("kiwo.ini"));
    const QByteArray record = bytesOf(admin.file("instellst.dat"));
    const std::pair<QString, QString> refusals[] = {
        {"iban.101=NL92ABNA0417164300", "iban.101: de controlecijfers"},
        {"iban.103=ABNA 0417 1643 00", "iban.103: 'ABNA 0417 1643 00' is geen IBAN"},
        {"iban.101=NL91ABNA0417164300", "Bank 1 en bank 2"},
        {"iban.106=NL20INGB0001234567", "Onbekende instelling 'iban.106'"},
    };
    for (const auto& [change, reason] : refusals) {
        SCOPED_TRACE(change.toStdString());
        const CommandResult refused =
            runCommand({"settings", admin.path(), "--set", "mail.naam=Nieuw",
                        "iban.104=NL20INGB0001234567", change});
        EXPECT_NE(refused.status, 0);
        EXPECT_TRUE(refused.err.contains(reason)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains("niets gewijzigd")) << refused.err.toStdString();
        EXPECT_EQ(bytesOf(admin.file("kiwo.ini")), ini);
        EXPECT_EQ(bytesOf(admin.file("instellst.dat")), record);
    }

    // An IBAN moved to another bank account in one command is checked once both are set.
    const CommandResult swapped =
        runCommand({"settings", admin.path(), "--set", "iban.101=NL91ABNA0417164300",
                    "iban.102=NL20INGB0001234567"});
    ASSERT_EQ(swapped.status, 0) << swapped.err.toStdString();
    EXPECT_TRUE(swapped.out.contains("iban.101=NL91ABNA0417164300\niban.102=NL20INGB0001234567\n"));
}

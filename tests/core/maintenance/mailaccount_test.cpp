/*
 * Tests defaultMailAccount, which reads the mail client profiles under a given home folder and
 * returns the address and the SMTP host of the default identity, or nothing when there is no
 * profile. Each test writes the profile files into its own temporary home.
 */
#include "core/maintenance/mailaccount.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Parent folders are made first so a file can be written at any depth; ASSERT_TRUE here ends only
// this helper, not the test.
void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The default identity of the profile the installation uses gives the address and the host of
// its own SMTP server, not those of another account.
TEST(DefaultMailAccount, ReadsTheDefaultIdentityOfTheDefaultProfile) {
    TempDir home;
    // The install section names abc.default-release as default, so Profile0 is read and the other
    // profile is passed by.
    write(home.file(".thunderbird/profiles.ini"),
          "[Profile1]\nName=oud\nIsRelative=1\nPath=oud.profiel\n\n"
          "[Profile0]\nName=default\nIsRelative=1\nPath=abc.default-release\n\n"
          "[Install4F96D1932A9F858E]\nDefault=abc.default-release\nLocked=1\n");
    // The default account is account2, whose first identity id2 names smtp2, so the expected host
    // is smtp2's, not that of the default server smtp1 or of account1's identity.
    write(home.file(".thunderbird/abc.default-release/prefs.js"),
          "user_pref(\"mail.accountmanager.defaultaccount\", \"account2\");\n"
          "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
          "user_pref(\"mail.account.account2.identities\", \"id2,id3\");\n"
          "user_pref(\"mail.identity.id1.useremail\", \"prive@example.nl\");\n"
          "user_pref(\"mail.identity.id2.useremail\", \"penningmeester@vereniging.nl\");\n"
          "user_pref(\"mail.identity.id2.smtpServer\", \"smtp2\");\n"
          "user_pref(\"mail.smtp.defaultserver\", \"smtp1\");\n"
          "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.example.nl\");\n"
          "user_pref(\"mail.smtpserver.smtp2.hostname\", \"mail.vereniging.nl\");\n"
          "user_pref(\"mail.smtpserver.smtp2.port\", 587);\n");
    const std::optional<MailAccount> found = defaultMailAccount(home.path());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->address, QString("penningmeester@vereniging.nl"));
    EXPECT_EQ(found->server, QString("mail.vereniging.nl"));
}

TEST(DefaultMailAccount, NothingWithoutAProfile) {
    TempDir home;
    // Both a home with no profiles file and a profiles file with no profile section give an empty
    // result.
    EXPECT_FALSE(defaultMailAccount(home.path()));
    write(home.file(".thunderbird/profiles.ini"), "[General]\nStartWithLastProfile=1\n");
    EXPECT_FALSE(defaultMailAccount(home.path()));
}

} // namespace

/*
 * Checks that the mail settings keep their values across runs of the settings command. Security is
 * stored lowercase in kiwo.ini, while the fixed settings file keeps its size. An invalid security
 * value is refused and the old value stays.
 */
#include "core/settings/settingsfiles.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The extra mail settings live in kiwo.ini; the fixed-size settings record keeps its size.
TEST(MailSettings, SecurityAndUserAreKeptBesideTheFixedRecord) {
    FreshAdministration admin;
    const CommandResult set =
        runCommand({"settings", admin.path(), "--set", "mail.beveiliging=STARTTLS", "--set",
                    "mail.gebruiker=secretaris@club.nl", "--set", "mail.poort=587"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const CommandResult shown = runCommand({"settings", admin.path()});
    EXPECT_TRUE(shown.out.contains("mail.beveiliging=starttls\n"));
    EXPECT_TRUE(shown.out.contains("mail.gebruiker=secretaris@club.nl\n"));
    EXPECT_TRUE(shown.out.contains("mail.poort=587\n"));
    // Adding the extra settings must not change the size of instellst.dat.
    EXPECT_EQ(QFileInfo(admin.file("instellst.dat")).size(), settingsfiles::kSettingsSize);
    QFile ini(admin.file("kiwo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // No password setting is ever written to the ini file.
    EXPECT_FALSE(ini.readAll().toLower().contains("wachtwoord"));

    const CommandResult refused =
        runCommand({"settings", admin.path(), "--set", "mail.beveiliging=tls13"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("geen, starttls of ssl"));
    EXPECT_TRUE(runCommand({"settings", admin.path()}).out.contains("mail.beveiliging=starttls"));
}

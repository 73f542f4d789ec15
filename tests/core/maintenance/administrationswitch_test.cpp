/*
 * Tests switching the open administration between numbered folders, both in process through
 * administrationswitch::switchTo and through the switch and settings commands. The fixture points
 * KIWO_HOME and the Qt user settings at temporary folders, opens administration 0 and books 100.00
 * to account 101, so each test can check that this booking survives. switchTo either leaves the
 * data module, the AppState and the alias pointing at the new folder, or throws DataError and
 * changes none of them. The settings test works on a fresh administration and compares its
 * settings file byte for byte.
 */
#include "core/data/administrationlock.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/ledger/declar.h"
#include "core/ledger/freshadministration.h"
#include "core/maintenance/administrationswitch.h"
#include "core/settings/administrations.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// A base folder and settings location of its own, with administration 0 open as the program
// opens it.
class Switching : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any folder is derived, so the administration folders of each test land in its
        // own temporary home.
        qputenv("KIWO_HOME", home.path().toUtf8());
        // User-scope INI settings go to the temporary config folder, so the alias a switch writes
        // stays inside the test.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        administrations::ensureAlias();
        // The tables of administration 0 are created first; only then is the module pointed at the
        // folder and opened.
        createMissingTables(administrations::directoryOf(0));
        data.setDataDirectory(administrations::directoryOf(0));
        data.openTables();
        // The state must start equal to the module's directory, since the tests read
        // state.dataDirectory to see whether a switch moved it.
        state.dataDirectory = data.dataDirectory();
        // The one booking every test checks to see that administration 0's data is kept.
        declar::book(data, 701, 101, "Contributies", QDate(2026, 3, 1), 100.00);
    }
    void TearDown() override {
        // Tables are closed here, before the TempDir members are destroyed after TearDown returns.
        data.closeTables();
        qunsetenv("KIWO_HOME");
    }

    TempDir home;
    TempDir config;
    TDataModule1 data;
    AppState state;
};

TEST_F(Switching, SwitchingToTheCurrentAdministrationLosesNothing) {
    // Switching to the administration already open must not reopen it empty: the balance and the
    // single journal record remain.
    administrationswitch::switchTo(data, state, 0, false);
    EXPECT_EQ(data.dataDirectory(), administrations::directoryOf(0));
    EXPECT_EQ(declar::balanceOf(data, 101), 100.00);
    EXPECT_EQ(data.journaaltabel.recordCount(), 1);
}

// A new administration opens under its own lock with the settings screen's defaults; the old
// one is let go, and a switch back finds its bookings.
TEST_F(Switching, NewAdministrationIsOpenedAndTheOldOneLetGo) {
    const QString old = administrations::directoryOf(0);
    const QString fresh = administrations::directoryOf(3);
    const administrationswitch::Settings settings =
        administrationswitch::switchTo(data, state, 3, true);
    EXPECT_EQ(administrations::aliasDirectory(), fresh);
    EXPECT_EQ(state.dataDirectory, fresh);
    // 0 is the settings screen's default first month, and switchTo copies it into the state too.
    EXPECT_EQ(settings.config.firstMonth, 0);
    EXPECT_EQ(state.firstMonth, 0);
    EXPECT_EQ(data.journaaltabel.recordCount(), 0);
    // tryTake succeeding on the old folder shows its lock was released; null on the new folder
    // shows the module now holds that lock.
    EXPECT_NE(AdministrationLock::tryTake(old), nullptr);
    EXPECT_EQ(AdministrationLock::tryTake(fresh), nullptr);

    administrationswitch::switchTo(data, state, 0, false);
    EXPECT_EQ(declar::balanceOf(data, 101), 100.00);
}

// Refused switches change nothing: the old administration stays open and current.
TEST_F(Switching, RefusedSwitchChangesNothing) {
    createMissingTables(administrations::directoryOf(2));
    // This lock is held for the whole test, so a switch to 2 finds it in use.
    const auto other = AdministrationLock::take(administrations::directoryOf(2));
    struct Case {
        int administration;
        bool create;
        QString why;
    };
    // Each target pairs with a fragment of its message; 4 has no administration and create is
    // false, and 5 is refused even with create set.
    const Case cases[] = {{2, false, "in gebruik door een ander programma"},
                          {4, false, "staat geen administratie"},
                          {5, true, "bestaat niet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.administration);
        try {
            administrationswitch::switchTo(data, state, c.administration, c.create);
            // Reached only when switchTo returned instead of throwing.
            ADD_FAILURE() << "switched";
        } catch (const DataError& error) {
            EXPECT_TRUE(error.message().contains(c.why)) << error.message().toStdString();
        }
        EXPECT_EQ(administrations::aliasDirectory(), administrations::directoryOf(0));
        EXPECT_EQ(state.dataDirectory, administrations::directoryOf(0));
        EXPECT_EQ(declar::balanceOf(data, 101), 100.00);
    }
    // A refused switch to 4 must leave no empty folder behind.
    EXPECT_FALSE(QDir(administrations::directoryOf(4)).exists());
}

// `kiwo switch` repoints the setting the next start reads, and says where.
TEST_F(Switching, SwitchCommandRepointsTheNextStart) {
    // Without --nieuw, a number with no administration is refused and the alias stays on 0.
    const CommandResult refused = runCommand({"switch", "3"});
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(administrations::aliasDirectory(), administrations::directoryOf(0));

    const CommandResult switched = runCommand({"switch", "3", "--nieuw"});
    ASSERT_EQ(switched.status, 0) << switched.err.toStdString();
    // The printed folder uses the platform's separators.
    EXPECT_EQ(switched.out.trimmed(), QDir::toNativeSeparators(administrations::directoryOf(3)));
    EXPECT_EQ(administrations::aliasDirectory(), administrations::directoryOf(3));
    EXPECT_TRUE(TDataModule1::holdsTables(administrations::directoryOf(3)));
}

// An unopened QFile reads as an empty array, so a missing file still compares.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// `kiwo settings` shows every setting and changes them with the screen's cuts; a bad value
// changes nothing.
TEST(SettingsCommand, ShowsAndChangesSettingsWithTheScreensRules) {
    FreshAdministration admin;
    // 70 characters, past the 60 the address keeps, so the value is cut rather than refused.
    const QString address = QString(70, 'a');
    const CommandResult set =
        runCommand({"settings", admin.path(), "--set", "mail.adres=" + address,
                    "vereniging=Altijd Raak", "eerstemaand=7", "logo.rechts=ja"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const SettingsRecord stored = settingsfiles::loadSettings(
        admin.path(), settingsfiles::Creator::MainScreen, settingsfiles::IfMissing::UseDefaults);
    EXPECT_EQ(stored.senderAddress, address.left(60));
    // The value given as 'ja' is stored as true and shown below as 1.
    EXPECT_TRUE(stored.printLogoRight);

    const CommandResult shown = runCommand({"settings", admin.path()});
    ASSERT_EQ(shown.status, 0);
    // Settings not given are shown with their defaults, such as mail port 25; booleans appear as 1
    // or 0.
    for (const QString line : {"vereniging=Altijd Raak", "eerstemaand=7", "logo.rechts=1",
                               "logo.afdrukken=1", "mail.poort=25", "decimaalkomma=0"}) {
        EXPECT_TRUE(shown.out.contains(line + "\n")) << line.toStdString();
    }

    const QByteArray before = bytesOf(admin.file("instellst.dat"));
    // Each bad value rides along with a valid mail.naam change, so a refusal must drop the valid
    // one too: month 13, a non-boolean, an unknown key, a key with no '=', and a name with a
    // character the setting does not accept.
    for (const QString bad : {"eerstemaand=13", "decimaalkomma=misschien", "onbekend=1",
                              "mail.naam", "vereniging=Tekens \u4e2d"}) {
        SCOPED_TRACE(bad.toStdString());
        const CommandResult refused =
            runCommand({"settings", admin.path(), "--set", "mail.naam=Nieuw", bad});
        EXPECT_NE(refused.status, 0);
        EXPECT_FALSE(refused.err.isEmpty());
        EXPECT_EQ(bytesOf(admin.file("instellst.dat")), before);
    }
}

} // namespace

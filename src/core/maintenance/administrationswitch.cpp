/*
 * Makes one of the numbered administration folders current, either with tables open (switchTo) or
 * as a setting only (repoint). Both resolve the folder through checkedDirectory. Both then run
 * checkTarget, except when switchTo is asked for the folder that is already current. checkTarget
 * refuses a folder without tables (unless creation is wanted) and a folder locked by another
 * program, and creates missing tables otherwise. switchTo closes the current tables before opening
 * the target, reopens the previous directory if that fails, and only after a successful open
 * repoints the alias and reloads the settings into AppState.
 */
#include "core/maintenance/administrationswitch.h"

#include "core/data/administrationlock.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/ledger/freshadministration.h"
#include "core/settings/administrations.h"
#include "core/settings/appstate.h"

#include <QDir>
#include <QFileInfo>

namespace administrationswitch {

namespace {

QString checkedDirectory(int administration) {
    // Indexes outside 0 to administrations::kCount - 1 throw a DataError before any table or
    // setting is touched.
    if (administration < 0 || administration >= administrations::kCount) {
        throw DataError(QStringLiteral("Administratie %1 bestaat niet; kies 0 tot en met 4.")
                            .arg(administration));
    }
    return administrations::directoryOf(administration);
}

// Refuses, changing nothing, a folder without tables unless a new administration is wanted, and
// one that another program has.
void checkTarget(const QString& directory, bool createWhenEmpty) {
    // Tables are looked for before the lock is taken, so a folder that does not exist yet counts
    // as empty and, with createWhenEmpty, leads to createMissingTables.
    const bool exists = TDataModule1::holdsTables(directory);
    if (!exists && !createWhenEmpty) {
        throw DataError(QStringLiteral("In %1 staat geen administratie; er is niets gewijzigd.")
                            .arg(QDir::toNativeSeparators(directory)));
    }
    // The lock is only tried on an existing directory; a folder that is missing skips it and goes
    // straight to creation below.
    if (QFileInfo(directory).isDir() && !AdministrationLock::tryTake(directory)) {
        throw DataError(QStringLiteral("De administratie in %1 is in gebruik door een ander "
                                       "programma. Sluit dat eerst; er is niets gewijzigd.")
                            .arg(QDir::toNativeSeparators(directory)));
    }
    if (!exists) {
        // Reached only when no refusal was thrown above, so tables are never created in a folder
        // another program holds.
        createMissingTables(directory);
    }
}

void open(TDataModule1& data, const QString& directory) {
    data.setDataDirectory(directory);
    data.openTables();
}

} // namespace

// Each settings file of state.dataDirectory is loaded with Creator::SettingsReload. The name,
// title, logo flags, logo path, number format and first month are then copied into state, while
// the mail settings and IBANs are only returned.
Settings reload(AppState& state) {
    using settingsfiles::Creator;
    Settings loaded;
    loaded.associationName = settingsfiles::loadAssociationName(state.dataDirectory);
    loaded.settings = settingsfiles::loadSettings(state.dataDirectory, Creator::SettingsReload);
    loaded.logoPath = settingsfiles::loadLogoPath(state.dataDirectory, Creator::SettingsReload,
                                                  state.programPath);
    loaded.config = settingsfiles::loadConfig(state.dataDirectory, Creator::SettingsReload);
    loaded.mail = mail::loadExtraSettings(state.dataDirectory);
    loaded.ibans = bank::loadBankIbans(state.dataDirectory);
    state.associationName = loaded.associationName;
    // The title is rebuilt from the new name, so a name "De Eik" gives "Vereniging administratie
    // van De Eik".
    state.mainTitle = QStringLiteral("Vereniging administratie van ") + state.associationName;
    state.printLogo = loaded.settings.printLogo;
    state.printLogoLeft = loaded.settings.printLogoLeft;
    state.printLogoRight = loaded.settings.printLogoRight;
    state.logoPath = loaded.logoPath;
    state.numberFormat = NumberFormat::withDecimalComma(loaded.config.decimalComma);
    state.firstMonth = loaded.config.firstMonth;
    return loaded;
}

// An index out of range throws a DataError rather than answering false.
bool holdsTables(int administration) {
    return TDataModule1::holdsTables(checkedDirectory(administration));
}

Settings switchTo(TDataModule1& data, AppState& state, int administration, bool createWhenEmpty) {
    const QString target = checkedDirectory(administration);
    const QString previous = data.dataDirectory();
    // cleanPath makes spellings such as "/data/adm1/" and "/data/adm1" equal, so reopening the
    // current administration skips the empty-folder refusal and the lock attempt.
    const bool same = QDir::cleanPath(target) == QDir::cleanPath(previous);
    if (!same) {
        checkTarget(target, createWhenEmpty);
    }
    // Closed before the target opens; on a DataError the previous directory is opened again and
    // the error rethrown, so the caller sees the failure with the old administration current.
    data.closeTables();
    try {
        open(data, target);
    } catch (const DataError&) {
        // Should this reopen throw as well, its exception replaces the one being handled.
        open(data, previous);
        throw;
    }
    // The alias and state change only after the target opened, so a failed switch leaves the
    // persistent setting as it was.
    administrations::setAliasDirectory(target);
    state.dataDirectory = target;
    // reload reads from the new directory because state.dataDirectory was set just before.
    return reload(state);
}

QString repoint(int administration, bool createWhenEmpty) {
    // There is no same-folder shortcut here, so checkTarget runs, and tries the lock, even for the
    // current folder.
    const QString target = checkedDirectory(administration);
    checkTarget(target, createWhenEmpty);
    administrations::setAliasDirectory(target);
    return target;
}

} // namespace administrationswitch

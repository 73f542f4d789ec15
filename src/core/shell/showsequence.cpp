/*
 * Runs the main screen's startup steps in a fixed order against the shared TDataModule1 and
 * AppState, filling MainScreenStatus as it goes. The helpers load each settings file with the
 * main-screen creator, so missing files are created with its defaults, and copy the values into
 * the state. Later steps use what earlier ones stored: the data directory set by
 * connectAdministration, and the number format read before the ledger message is built.
 */
#include "core/shell/showsequence.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/ledger/declar.h"
#include "core/ledger/freshadministration.h"
#include "core/ledger/ledgerqueries.h"
#include "core/settings/administrations.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"
#include "core/shell/logofit.h"

#include <QImageReader>

namespace {

void connectAdministration(TDataModule1& data, AppState& state) {
    const QString directory = administrations::aliasDirectory();
    // Missing tables are created before opening, so a directory without an administration becomes
    // a fresh one.
    if (!TDataModule1::holdsTables(directory)) {
        createMissingTables(directory);
    }
    // Tables are closed and repointed only when the directory changed; otherwise openTables runs
    // on the same directory.
    if (data.dataDirectory() != directory) {
        data.closeTables();
        data.setDataDirectory(directory);
    }
    data.openTables();
    state.dataDirectory = directory;
}

void readSettings(AppState& state) {
    using settingsfiles::Creator;
    const SettingsRecord settings =
        settingsfiles::loadSettings(state.dataDirectory, Creator::MainScreen);
    state.printLogo = settings.printLogo;
    state.printLogoLeft = settings.printLogoLeft;
    state.printLogoRight = settings.printLogoRight;
}

void loadLogo(AppState& state, MainScreenStatus& status) {
    state.logoPath = settingsfiles::loadLogoPath(
        state.dataDirectory, settingsfiles::Creator::MainScreen, state.programPath);
    QImageReader reader(state.logoPath);
    status.logo = reader.read();
    // A missing or unreadable picture hides the logo; the sequence goes on.
    status.fittedLogoSize = status.logo.isNull() ? QSize() : fitLogo(status.logo.size());
    status.logoLeft = logoLeft(status.fittedLogoSize.width());
    state.fittedLogoSize = status.fittedLogoSize;
}

void readConfiguration(AppState& state) {
    const ConfigRecord config =
        settingsfiles::loadConfig(state.dataDirectory, settingsfiles::Creator::MainScreen);
    state.numberFormat = NumberFormat::withDecimalComma(config.decimalComma);
    state.firstMonth = config.firstMonth;
}

} // namespace

void runShowSequence(TDataModule1& data, AppState& state, QDate today, MainScreenStatus& status) {
    connectAdministration(data, state);
    status.dataDirectory = state.dataDirectory;
    status.emblem = emblemFor(today);
    state.associationName = settingsfiles::loadAssociationName(state.dataDirectory);
    status.caption = QStringLiteral("Vereniging administratie van ") + state.associationName;
    state.mainTitle = status.caption;
    readSettings(state);
    loadLogo(state, status);
    // Must come before ledgerCheckMessage, which formats with the number format set here.
    readConfiguration(state);
    declar::packExclusively(data.rekeningtabel);
    status.lastJournalNumber = ledgerquery::lastJournalNumber(data.journaaltabel);
    const declar::LedgerCheck check = declar::checkLedger(data);
    state.ledgerDifference = check.difference;
    state.ledgerBalanced = check.balanced;
    status.ledgerBalanced = check.balanced;
    status.ledgerMessage = declar::ledgerCheckMessage(check, state.numberFormat);
    declar::computeAllGroupTotals(data);
    // Set only after every step returned; a DataError from any step leaves it false.
    status.complete = true;
}

void runCloseSequence(TDataModule1& data) {
    data.closeTables();
}

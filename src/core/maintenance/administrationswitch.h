#pragma once

#include "core/bank/bankibans.h"
#include "core/mail/mailsettings.h"
#include "core/settings/settingsfiles.h"

#include <QString>

class TDataModule1;
struct AppState;

// Switching the current administration while the program runs.
namespace administrationswitch {

// The settings of an administration as the settings screen shows them.
struct Settings {
    SettingsRecord settings;
    ConfigRecord config;
    QString logoPath;
    QString associationName;
    mail::ExtraSettings mail; // kept in kiwo.ini
    bank::BankIbans ibans;    // kept in kiwo.ini
};

// Reads the settings files of the data directory, creating missing ones with the settings
// screen's defaults, and puts them into the shared state.
Settings reload(AppState& state);

// Whether the administration's folder holds its tables.
bool holdsTables(int administration);

// Makes the administration current: the tables of the current one are closed (its bookings'
// log checkpointed and the administration let go), the persistent setting is repointed, and the
// new one's tables are opened under its lock and its settings reloaded. A folder without tables
// gets a fresh administration only when `createWhenEmpty`; otherwise, or when another program
// has the administration, the switch is refused with a DataError and nothing changes. Should the
// new one fail to open, the old one is opened again and current as before.
Settings switchTo(TDataModule1& data, AppState& state, int administration, bool createWhenEmpty);

// The switch for a program that has no tables open: only repoints the setting, with the same
// refusals. Returns the data directory now current.
QString repoint(int administration, bool createWhenEmpty);

} // namespace administrationswitch

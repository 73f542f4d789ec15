#pragma once

#include "core/maintenance/administrationswitch.h"

#include <QString>
#include <utility>
#include <vector>

// The settings of an administration by name, as `kiwo settings` shows and changes them: the
// same checks and cuts as the settings screen.
namespace settingskeys {

// Every setting as (key, value), in a fixed order. Switches read "1" or "0"; the first month
// reads 1 (January) to 12.
std::vector<std::pair<QString, QString>> list(const administrationswitch::Settings& settings);

// Sets one value. Texts are cut to their field as the screen's boxes cut them; a switch takes
// 1/0, ja/nee or aan/uit; the first month 1 to 12. Throws DataError in Dutch for an unknown
// key or a value the setting cannot take, leaving `settings` as it was.
void set(administrationswitch::Settings& settings, const QString& key, const QString& value);

// Reads the settings of the directory without creating a file.
administrationswitch::Settings load(const QString& directory, const QString& programPath);
// Writes all settings files of the directory. Every file is encoded first, so a text the
// files cannot hold is refused before any file changes.
void save(const QString& directory, const administrationswitch::Settings& settings);

} // namespace settingskeys

#pragma once

#include <QString>

// The five administrations side by side under one base folder, and the persistent setting
// "rodaduda" that names the current one.
namespace administrations {

constexpr int kCount = 5;

// $KIWO_HOME when set, otherwise the user's home folder.
QString baseFolder();
// kiwo+ for administration 0, kiwo+01 … kiwo+04 for the others.
QString directoryOf(int administration);
// The administration a data directory belongs to, read from its last character: "+" is 0,
// "1" to "4" are 1 to 4; -1 for any other directory.
int administrationOf(const QString& dataDirectory);

// Creates the setting pointing at administration 0 when it does not exist yet; an existing
// one is left alone so the administration chosen last stays current.
void ensureAlias();
// The data directory the setting names, without a trailing slash.
QString aliasDirectory();
void setAliasDirectory(const QString& directory);

} // namespace administrations

#pragma once

#include <QString>

// Creates the tables of an administration that are missing from the directory (making the
// directory when needed). A newly made accounts table is filled with the chart of accounts.
// Existing tables are left exactly as they are. Returns whether anything was created.
bool createMissingTables(const QString& directory);

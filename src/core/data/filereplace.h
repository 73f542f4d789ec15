#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` whole with `bytes`, creating it when missing: the bytes go to a
// temporary file beside it, are synced, and the temporary file is renamed over the old one, so
// a crash or a full disk leaves either the old file or the new one, never a mix. The folder
// is synced afterwards so that the new name survives a power loss. Throws DataError naming the
// file when any step fails; the old file is then untouched and no temporary file is left.
void replaceFileDurably(const QString& path, const QByteArray& bytes);

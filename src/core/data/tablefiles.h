#pragma once

#include "core/data/dbfformat.h"

#include <QString>
#include <vector>

// Whole-file operations on tables: finding, creating, emptying and copying them.
namespace tablefiles {

// The path of a file in a directory, found whatever the case of its name; when there is none,
// the path it would have.
QString findFile(const QString& directory, const QString& fileName);
// Reads and checks the header of an open table file.
dbf::Header readHeader(int fd, const QString& path);
// The memo file beside a table: same name, extension ".dbt" (found in any case).
QString memoPathFor(const QString& tablePath);

// Creates an empty table (and its memo file when it has a memo field), replacing any file of
// that name.
void createTable(const QString& directory, const QString& fileName,
                 const std::vector<dbf::FieldDef>& fields);

// Gives a table file without memo another name in the same directory, replacing the target.
void renameTable(const QString& directory, const QString& fileName, const QString& newName);

// Removes all rows of a closed table. Fails when another program has it open.
void emptyTable(const QString& directory, const QString& fileName);

// Copies a table with its memo and index files to another directory, replacing what is there.
void copyTable(const QString& directory, const QString& fileName, const QString& targetDirectory);

} // namespace tablefiles

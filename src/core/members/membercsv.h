#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class DbfTable;

// Members as CSV (RFC 4180) for other programs: a header line with the field names, then one
// line per member; the 36 month flags as T (paid) or F.
namespace membercsv {

// Every field of the member table by its full name, in the table's order: the CSV columns.
const QStringList& columns();

QString flagText(bool paid);

// One record of a CSV text and the line it starts on (1 for the header).
struct Record {
    int line = 0;
    QStringList fields;
};

// The records of a CSV text; quoted fields may hold commas, doubled quotes and line breaks.
// Empty lines are skipped. Throws DataError naming the line of a quote out of place.
std::vector<Record> parse(const QString& text);

// Appends the members of a CSV file (UTF-8) to the member table: a header line of field names
// (in any order and case; a field left out stays empty), then one member a line. The file is
// checked whole first: a line with the wrong number of fields, a character Windows-1252 cannot
// hold, a text longer than its field, or a month flag other than T or F refuses the file with
// the line it is on, and nothing is added. Otherwise every member is appended in one durable
// step. Returns the number of members added.
int appendMembers(DbfTable& members, const QByteArray& file);

} // namespace membercsv

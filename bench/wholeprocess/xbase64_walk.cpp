// The two jobs through Xbase64's dBase reader, for comparison.
#include "walkjobs.h"

#include <xbase64/xbase64.h>

namespace {

// GetFieldNo returns a negative number for an unknown name; exiting here lets the walks use the
// field numbers without checks.
xbShort fieldOrExit(xbDbf& table, const char* name) {
    const xbShort field = table.GetFieldNo(name);
    if (field < 0) {
        std::fprintf(stderr, "no field %s\n", name);
        std::exit(1);
    }
    return field;
}

void journal(xbDbf& table, double account) {
    const xbShort from = fieldOrExit(table, "VANREKENIN");
    const xbShort to = fieldOrExit(table, "NAARREKENI");
    const xbShort amount = fieldOrExit(table, "BEDRAG");
    walkjobs::Statement statement{account};
    // Each call loads the next record into the table's buffer, and the first return other than
    // XB_NO_ERROR ends the walk.
    for (xbShort rc = table.GetFirstRecord(); rc == XB_NO_ERROR; rc = table.GetNextRecord()) {
        // RecordDeleted reports on the record just loaded, so deleted rows add nothing to any
        // count.
        if (!table.RecordDeleted()) {
            statement.add(table.GetDoubleField(from), table.GetDoubleField(to), [&] {
                return walkjobs::Statement::inCents(table.GetDoubleField(amount));
            });
        }
    }
    statement.print();
}

void members(xbDbf& table) {
    walkjobs::Decode decode;
    const xbShort fields = table.FieldCount();
    // One buffer serves every field. GetField copies the current record's field into it and
    // returns the length, and only that many bytes are counted.
    std::string buffer(256, '\0');
    for (xbShort rc = table.GetFirstRecord(); rc == XB_NO_ERROR; rc = table.GetNextRecord()) {
        if (table.RecordDeleted()) {
            continue;
        }
        ++decode.rows;
        for (xbShort field = 0; field < fields; ++field) {
            if (table.GetFieldType(field) == 'L') {
                // A logical field counts as set only when GetLogicalField returns 1.
                decode.marks += table.GetLogicalField(field) == 1;
            } else {
                const xbShort length = table.GetField(field, buffer.data());
                decode.characters += walkjobs::nonBlank(buffer.data(), static_cast<size_t>(length));
            }
        }
    }
    decode.print();
}

} // namespace

int main(int argc, char* argv[]) {
    const char* file = nullptr;
    double account = 0;
    const walkjobs::Job job = walkjobs::parseArguments(argc, argv, file, account);
    xbXBase base;
    // The table is bound to base, which must outlive it; both live until main returns.
    xbDbf table(&base);
    if (table.OpenDatabase(file) != XB_NO_ERROR) {
        std::fprintf(stderr, "%s: cannot open\n", file);
        return 1;
    }
    if (job == walkjobs::Job::Journal) {
        journal(table, account);
    } else {
        members(table);
    }
    // Closing releases the file after the job has printed its checksum.
    table.CloseDatabase();
    return 0;
}

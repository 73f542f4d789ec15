// The two jobs through shapelib's dBase reader, for comparison.
#include "walkjobs.h"

#include <shapefil.h>

namespace {

// DBFGetFieldIndex returns a negative index for an unknown name. Here that becomes an exit with
// status 1, so the walks can rely on valid indexes.
int fieldOrExit(DBFHandle table, const char* name) {
    const int field = DBFGetFieldIndex(table, name);
    if (field < 0) {
        std::fprintf(stderr, "no field %s\n", name);
        std::exit(1);
    }
    return field;
}

void journal(DBFHandle table, double account) {
    const int from = fieldOrExit(table, "VANREKENIN");
    const int to = fieldOrExit(table, "NAARREKENI");
    const int amount = fieldOrExit(table, "BEDRAG");
    walkjobs::Statement statement{account};
    const int rows = DBFGetRecordCount(table);
    for (int row = 0; row < rows; ++row) {
        // Deleted rows are skipped before add, so they count in neither rows nor matched.
        if (!DBFIsRecordDeleted(table, row)) {
            // Account numbers are read as doubles and compared exactly with the account from the
            // command line; the amount lambda runs only for matching rows.
            statement.add(DBFReadDoubleAttribute(table, row, from),
                          DBFReadDoubleAttribute(table, row, to), [&] {
                              return walkjobs::Statement::inCents(
                                  DBFReadDoubleAttribute(table, row, amount));
                          });
        }
    }
    statement.print();
}

void members(DBFHandle table) {
    walkjobs::Decode decode;
    const int rows = DBFGetRecordCount(table);
    // Row and field counts are taken once, before the walk.
    const int fields = DBFGetFieldCount(table);
    for (int row = 0; row < rows; ++row) {
        if (DBFIsRecordDeleted(table, row)) {
            continue;
        }
        ++decode.rows;
        for (int field = 0; field < fields; ++field) {
            // The native type letter from the header picks the reader; only 'L' fields go through
            // the logical read.
            if (DBFGetNativeFieldType(table, field) == 'L') {
                const char* value = DBFReadLogicalAttribute(table, row, field);
                // A null result from the logical read counts as not set.
                decode.marks +=
                    value && (*value == 'T' || *value == 't' || *value == 'Y' || *value == 'y');
            } else {
                const char* value = DBFReadStringAttribute(table, row, field);
                // A null string counts zero characters; otherwise strlen gives the length, so
                // counting stops at the first NUL.
                decode.characters += value ? walkjobs::nonBlank(value, std::strlen(value)) : 0;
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
    // Opened for reading only; a null handle means the file could not be opened, which is reported
    // with status 1.
    DBFHandle table = DBFOpen(file, "rb");
    if (!table) {
        std::fprintf(stderr, "%s: cannot open\n", file);
        return 1;
    }
    if (job == walkjobs::Job::Journal) {
        journal(table, account);
    } else {
        members(table);
    }
    DBFClose(table);
    return 0;
}

// The hand-tuned reader the table layer is measured against: the file is mapped, the field
// offsets are taken from the header once, and the rows are walked with numbers parsed in place.
#include "walkjobs.h"

#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One column as found in the header: its name as stored, its type letter, and where its bytes
// start and how many there are within a record.
struct Field {
    std::string name;
    char type;
    int offset;
    int length;
};

// A read-only view of the mapped file; base and size describe the mapping, which main releases
// with munmap.
struct Table {
    const char* base = nullptr;
    size_t size = 0;
    uint32_t rows = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::vector<Field> fields;

    const char* record(uint32_t row) const {
        // Rows are fixed-length and follow the header directly. The cast to size_t keeps row times
        // recordLength from overflowing int. With headerLength 97 and recordLength 40, row 0
        // starts at byte 97 and row 2 at byte 177.
        return base + headerLength + static_cast<size_t>(row) * recordLength;
    }
    // Linear search by exact name; a missing column ends the process with status 1 instead of
    // returning.
    const Field& field(std::string_view name) const {
        for (const Field& f : fields) {
            if (f.name == name) {
                return f;
            }
        }
        std::fprintf(stderr, "no field %.*s\n", static_cast<int>(name.size()), name.data());
        std::exit(1);
    }
};

// Builds a little-endian unsigned value starting from the highest byte: the bytes 10 27 00 00
// (hex) give 0x2710, which is 10000.
uint32_t little(const char* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(p[i]);
    }
    return value;
}

Table mapTable(const char* path) {
    const int fd = open(path, O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size < 32) {
        std::perror(path);
        std::exit(1);
    }
    Table table;
    table.size = static_cast<size_t>(info.st_size);
    // MAP_POPULATE faults the whole file in at once. The descriptor can be closed right after,
    // because the mapping stays valid until munmap.
    void* map = mmap(nullptr, table.size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) {
        std::perror(path);
        std::exit(1);
    }
    table.base = static_cast<const char*>(map);
    // Header fields: the row count is four bytes at offset 4, the header length two bytes at 8,
    // and the record length two bytes at 10.
    table.rows = little(table.base + 4, 4);
    table.headerLength = static_cast<int>(little(table.base + 8, 2));
    table.recordLength = static_cast<int>(little(table.base + 10, 2));
    // Offset 1 because the first byte of each record is its deletion flag, which the walks test
    // against '*'.
    int offset = 1;
    // Descriptors are 32 bytes each from byte 32 on, up to a 0x0d byte or the end of the header.
    // The name takes up to 11 bytes, the type sits at byte 11 and the length at byte 16. Lengths
    // 10, 10 and 12 give offsets 1, 11 and 21.
    for (int at = 32; at + 32 <= table.headerLength && table.base[at] != 0x0d; at += 32) {
        const char* d = table.base + at;
        const int length = static_cast<unsigned char>(d[16]);
        table.fields.push_back({std::string(d, strnlen(d, 11)), d[11], offset, length});
        offset += length;
    }
    // Makes sure every row the header counts lies inside the mapping, so record() never points
    // past it.
    const size_t end = table.headerLength + static_cast<size_t>(table.rows) * table.recordLength;
    if (end > table.size) {
        std::fprintf(stderr, "%s: shorter than its header says\n", path);
        std::exit(1);
    }
    return table;
}

// A fixed-point number field in units of 10^-scale: blanks, an optional minus, digits and an
// optional point. Whole numbers take scale 0.
long long fixedPoint(const char* p, int length, int scale) {
    // Parsing ends at the first blank after the number. For "  -12.5" at scale 4, the sign is
    // taken and the digits give 125 with one decimal. The tail loop then multiplies three more
    // times to 125000, and the result is -125000.
    const char* end = p + length;
    while (p < end && *p == ' ') {
        ++p;
    }
    const bool negative = p < end && *p == '-';
    p += negative;
    long long value = 0;
    // A value of -1 means no point has been seen yet; only digits after the point raise it.
    int decimals = -1;
    for (; p < end && *p != ' '; ++p) {
        if (*p == '.') {
            decimals = 0;
        } else {
            value = value * 10 + (*p - '0');
            decimals += decimals >= 0;
        }
    }
    for (decimals = decimals < 0 ? 0 : decimals; decimals < scale; ++decimals) {
        value *= 10;
    }
    return negative ? -value : value;
}

void journal(const Table& table, double account) {
    const Field& from = table.field("VANREKENIN");
    const Field& to = table.field("NAARREKENI");
    const Field& amount = table.field("BEDRAG");
    walkjobs::Statement statement{account};
    for (uint32_t row = 0; row < table.rows; ++row) {
        const char* r = table.record(row);
        if (*r == '*') {
            continue;
        }
        statement.add(static_cast<double>(fixedPoint(r + from.offset, from.length, 0)),
                      static_cast<double>(fixedPoint(r + to.offset, to.length, 0)), [&] {
                          // Rounded half away from zero, as llround does with the amount in cents.
                          const long long ten4 = fixedPoint(r + amount.offset, amount.length, 4);
                          // At scale 4, dividing by 100 leaves cents. 0.125 reads as 1250, plus 50
                          // is 1300, which gives 13 cents. -12.5 reads as -125000, minus 50 is
                          // -125050, which divides to -1250 because integer division truncates
                          // toward zero.
                          return (ten4 + (ten4 < 0 ? -50 : 50)) / 100;
                      });
    }
    statement.print();
}

void members(const Table& table) {
    walkjobs::Decode decode;
    for (uint32_t row = 0; row < table.rows; ++row) {
        const char* r = table.record(row);
        if (*r == '*') {
            continue;
        }
        ++decode.rows;
        for (const Field& field : table.fields) {
            const char* value = r + field.offset;
            if (field.type == 'L') {
                // A logical field counts as set when its single byte is T, t, Y or y.
                decode.marks += *value == 'T' || *value == 't' || *value == 'Y' || *value == 'y';
            } else {
                // Every other field, numbers and dates included, counts its raw bytes that are
                // neither blanks nor NUL.
                decode.characters += walkjobs::nonBlank(value, static_cast<size_t>(field.length));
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
    const Table table = mapTable(file);
    if (job == walkjobs::Job::Journal) {
        journal(table, account);
    } else {
        members(table);
    }
    // munmap takes a non-const pointer, hence the cast; the table is not used after this.
    munmap(const_cast<char*>(table.base), table.size);
    return 0;
}

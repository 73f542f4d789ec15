// Feeds arbitrary bytes to the table reader as a table file and its memo file. A DataError from
// opening is the expected answer to a bad file. A file that opens is read in every field of
// every row, walked both ways, sorted, filtered, appended to and packed; a crash, a sanitizer
// report, an exception or a broken invariant there is a finding.
//
// Input layout: a 4-byte little-endian length N, then N bytes of table file (fewer when the
// input is shorter), then the memo file. Without memo bytes there is no memo file at all.
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString workDirectory;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "dbf_fuzzer: %s\n", what);
    std::abort();
}

void check(bool condition, const char* what) {
    if (!condition) {
        finding(what);
    }
}

void writeFile(const QString& path, const uint8_t* data, size_t size) {
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "cannot write the input file");
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        check(written > 0, "cannot write the input file");
        data += written;
        size -= static_cast<size_t>(written);
    }
    ::close(fd);
}

void removeWorkDirectory() {
    QDir(workDirectory).removeRecursively();
}

// Every typed reader on every field of the current row. Only a memo read can fail (a pointer
// into a damaged memo file); the other fields must still read after it.
void readRow(const DbfTable& table) {
    for (const dbf::FieldLayout& field : table.fields()) {
        const QString& name = field.def.name;
        try {
            (void)table.asString(name);
        } catch (const DataError&) {
            check(field.def.type == dbf::FieldType::Memo, "a field other than a memo failed");
        }
        (void)table.asFloat(name);
        (void)table.asInteger(name);
        (void)table.asBoolean(name);
        (void)table.asDate(name);
    }
}

// Walks all visible rows forward and back and checks that both ways see as many rows as the
// table says it has, with positions that agree. Reads every row when asked, else only the
// middle one (field reads are the slow part).
void walk(DbfTable& table, bool readAll) {
    const int count = table.recordCount();
    int seen = 0;
    for (table.first(); !table.eof(); table.next()) {
        check(table.recNo() == ++seen, "recNo disagrees with the forward walk");
        if (readAll) {
            readRow(table);
        }
    }
    check(seen == count, "the forward walk saw another number of rows than recordCount");
    for (table.last(); !table.bof(); table.prior()) {
        check(table.recNo() == seen--, "recNo disagrees with the backward walk");
        if (readAll) {
            readRow(table);
        }
    }
    check(seen == 0, "the backward walk saw another number of rows than recordCount");
    if (count > 0) {
        table.moveTo(count / 2 + 1);
        check(table.recNo() == count / 2 + 1, "moveTo went elsewhere");
        readRow(table);
    }
}

void exercise(DbfTable& table) {
    const std::vector<dbf::FieldLayout>& fields = table.fields();
    check(!fields.empty(), "a table without fields opened");
    for (size_t i = 0; i < fields.size(); ++i) {
        check(table.fieldIndex(fields[i].def.name) == static_cast<int>(i),
              "a field cannot be found by its own name");
    }
    check(table.recordCount() == table.liveRecordCount(), "rows lost without a filter");
    walk(table, true);

    // Sorted on the first field and on one chosen by the data; a number key must be found
    // again.
    const size_t chosen = static_cast<size_t>(table.recordLength()) % fields.size();
    for (size_t i : {size_t(0), chosen}) {
        table.setIndexDefinitions({{QStringLiteral("SLEUTEL"), fields[i].def.name}});
        table.setIndexName(QStringLiteral("SLEUTEL"));
        check(table.recordCount() == table.liveRecordCount(), "the index lost rows");
        walk(table, false);
        const bool numeric = fields[i].def.type == dbf::FieldType::Numeric ||
                             fields[i].def.type == dbf::FieldType::Float;
        if (numeric && table.recordCount() > 0) {
            table.last();
            const double key = table.asFloat(fields[i].def.name);
            check(table.findKey(key), "a number key in the table was not found");
            check(table.asFloat(fields[i].def.name) == key, "findKey went to another key");
        }
        table.setIndexName(QString());
    }

    // A filter over the plain fields, seen through the record view.
    table.setFilter([&fields](const RecordView& row) {
        unsigned hash = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].def.type == dbf::FieldType::Memo) {
                continue;
            }
            hash += static_cast<unsigned>(row.asString(fields[i].def.name).size());
            hash += row.asBoolean(fields[i].def.name) ? 1 : 0;
            hash += row.asDate(fields[i].def.name).isValid() ? 1 : 0;
            hash += static_cast<unsigned>(row.rawText(static_cast<int>(i)).size());
            (void)row.asFloat(fields[i].def.name);
            (void)row.asInteger(fields[i].def.name);
            (void)row.floatAt(static_cast<int>(i));
        }
        return hash % 2 == 0;
    });
    table.setFiltered(true);
    check(table.recordCount() <= table.liveRecordCount(), "the filter added rows");
    walk(table, false);
    table.setFiltered(false);
    table.setFilter(nullptr);
    check(table.recordCount() == table.liveRecordCount(), "rows lost after the filter");
}

// What the write check stores in a field of each type.
const QString kText = QString::fromUtf8("Zoë € 1");
const QString kMemo = QString::fromUtf8("Beste Noël,\n€ 5\n");
const QDate kDate(2024, 2, 29);

// Stores a value in the field; false when the field cannot hold it (a number field too narrow
// for its decimals), which leaves the field blank.
bool store(DbfTable& table, const dbf::FieldDef& field) {
    try {
        switch (field.type) {
        case dbf::FieldType::Character:
            table.setString(field.name, kText);
            break;
        case dbf::FieldType::Numeric:
        case dbf::FieldType::Float:
            table.setFloat(field.name, 1.0);
            break;
        case dbf::FieldType::Date:
            table.setDate(field.name, kDate);
            break;
        case dbf::FieldType::Logical:
            table.setBoolean(field.name, true);
            break;
        case dbf::FieldType::Memo:
            table.setString(field.name, kMemo);
            break;
        }
        return true;
    } catch (const DataError&) {
        return false;
    }
}

bool readsBack(const DbfTable& table, const dbf::FieldDef& field) {
    switch (field.type) {
    case dbf::FieldType::Character:
        return table.asString(field.name) == kText.left(field.length).trimmed();
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        return table.asFloat(field.name) == 1.0;
    case dbf::FieldType::Date:
        return table.asDate(field.name) == kDate;
    case dbf::FieldType::Logical:
        return table.asBoolean(field.name);
    case dbf::FieldType::Memo:
        return table.asString(field.name) == kMemo;
    }
    return false;
}

void checkLastRow(const DbfTable& table, const std::vector<dbf::FieldDef>& fields,
                  const std::vector<bool>& stored) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (stored[i]) {
            check(readsBack(table, fields[i]), "a written value reads back differently");
        }
    }
}

// Appends a row with a value in every field to the accepted file, reopens it and reads the
// row back; then, opened exclusively, deletes the first row and packs.
void appendAndReadBack(DbfTable& table) {
    if (!table.isWritable()) {
        return;
    }
    std::vector<dbf::FieldDef> fields;
    for (const dbf::FieldLayout& layout : table.fields()) {
        fields.push_back(layout.def);
    }
    const int before = table.liveRecordCount();
    table.append();
    std::vector<bool> stored;
    for (const dbf::FieldDef& field : fields) {
        stored.push_back(store(table, field));
    }
    table.post();
    table.close();

    table.open();
    check(table.liveRecordCount() == before + 1, "the appended row is not there after reopening");
    table.last();
    checkLastRow(table, fields, stored);
    table.close();

    table.setExclusive(true);
    table.open();
    table.first();
    table.deleteRecord();
    table.pack();
    check(table.liveRecordCount() == before, "pack kept another number of rows");
    table.close();
    table.open();
    check(table.liveRecordCount() == before, "the packed file holds another number of rows");
    if (before > 0) {
        table.last();
        checkLastRow(table, fields, stored);
    }
    table.close();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : "/tmp";
    QByteArray pattern = QByteArray(base) + "/kiwo-fuzz-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "cannot make a work directory");
    workDirectory = QFile::decodeName(pattern);
    std::atexit(removeWorkDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const size_t declared = data[0] | (data[1] << 8) | (data[2] << 16) | (size_t(data[3]) << 24);
    const size_t tableSize = std::min(declared, size - 4);
    const size_t memoSize = size - 4 - tableSize;
    const QString tablePath = workDirectory + QStringLiteral("/t.dbf");
    const QString memoPath = workDirectory + QStringLiteral("/t.dbt");
    writeFile(tablePath, data + 4, tableSize);
    if (memoSize > 0) {
        writeFile(memoPath, data + 4 + tableSize, memoSize);
    } else {
        ::unlink(QFile::encodeName(memoPath).constData());
    }

    DbfTable table(QStringLiteral("t.dbf"));
    table.setDirectory(workDirectory);
    try {
        table.open();
    } catch (const DataError&) {
        check(!table.active(), "a failed open left the table open");
        return 0;
    }
    // Once a file is accepted, reading, sorting, filtering and writing it must all work: a
    // DataError from here on escapes and counts as a finding.
    exercise(table);
    appendAndReadBack(table);
    table.close();
    return 0;
}

// Writes seed inputs for dbf_fuzzer into the given directory: every table of a fresh
// administration, and the same tables with a few rows of every field type added (texts with
// accents and euro signs, memos of one and of several blocks, a deleted row), each followed by
// its memo file in the fuzzer's input layout.
#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/ledger/freshadministration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Gives an empty array when the file cannot be opened, so an unreadable table adds no table bytes
// to its seed.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// For each schema table in `directory`, writes one seed file to `target`, named by the prefix and
// the table's base name. A seed that cannot be written in full throws DataError.
void writeSeeds(const QString& directory, const QString& prefix, const QString& target) {
    for (const schemas::TableSchema* schema : schemas::all()) {
        const QString tablePath = QDir(directory).filePath(schema->fileName);
        const QByteArray table = contents(tablePath);
        const QString memoPath = tablefiles::memoPathFor(tablePath);
        // A table without a memo file gets no memo bytes after its table bytes.
        const QByteArray memo = QFileInfo(memoPath).isFile() ? contents(memoPath) : QByteArray();
        // The first four bytes hold the table's size, low byte first, followed by the table and
        // then the memo. For example, a table of 1,000 bytes (0x3E8) starts its seed with E8 03 00
        // 00.
        QByteArray seed(4, '\0');
        for (int i = 0; i < 4; ++i) {
            seed[i] = static_cast<char>((table.size() >> (8 * i)) & 0xFF);
        }
        seed += table + memo;
        QFile out(QDir(target).filePath(prefix + QFileInfo(tablePath).baseName()));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(seed) != seed.size()) {
            throw DataError(QStringLiteral("Schrijven van %1 mislukt.").arg(out.fileName()));
        }
    }
}

// Each field's value depends on the row number, so the three rows differ in every field.
void setValue(DbfTable& table, const dbf::FieldDef& field, int row) {
    switch (field.type) {
    case dbf::FieldType::Character:
        table.setString(field.name, QString::fromUtf8("Noël %1 € Chloë café").arg(row));
        break;
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        // With decimals, rows 1 to 3 give 0, -12.3456 and -24.6912; without decimals, they give 7,
        // 14 and 21.
        table.setFloat(field.name, field.decimals > 0 ? (row - 1) * -12.3456 : row * 7);
        break;
    case dbf::FieldType::Date:
        // Rows 1 to 3 give 28 February, 29 February and 1 March 2024, so the seeds include a leap
        // day and a month change.
        table.setDate(field.name, QDate(2024, 2, 27).addDays(row));
        break;
    case dbf::FieldType::Logical:
        // Only row 2 is true.
        table.setBoolean(field.name, row % 2 == 0);
        break;
    case dbf::FieldType::Memo:
        // The run of 'm' grows by 300 per row, 300, 600 and 900 characters, so the memos differ in
        // length.
        table.setString(field.name, QString::fromUtf8("Beste Noël,\n€ %1\n").arg(row) +
                                        QString(row * 300, QLatin1Char('m')));
        break;
    }
}

// Three rows with a value in every field; the second is deleted again.
void addRows(const QString& directory) {
    for (const schemas::TableSchema* schema : schemas::all()) {
        DbfTable table(schema->fileName);
        table.setDirectory(directory);
        table.open();
        for (int row = 1; row <= 3; ++row) {
            table.append();
            for (const dbf::FieldDef& field : schema->fields) {
                setValue(table, field, row);
            }
            table.post();
        }
        // The record deleted at this position leaves a deletion mark in the filled seeds.
        table.moveTo(table.recordCount() - 1);
        table.deleteRecord();
        table.close();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QString target = QFile::decodeName(argv[1]);
    try {
        QTemporaryDir work;
        // mkpath also creates missing parent directories and succeeds when the target already
        // exists.
        if (!work.isValid() || !QDir().mkpath(target)) {
            throw DataError(QStringLiteral("Geen werkmap voor de zaadbestanden."));
        }
        // The fresh tables and the filled tables use separate work directories. Both write into
        // the same target, kept apart by their prefixes.
        const QString fresh = work.filePath(QStringLiteral("nieuw"));
        createMissingTables(fresh);
        writeSeeds(fresh, QStringLiteral("nieuw-"), target);

        const QString filled = work.filePath(QStringLiteral("gevuld"));
        createMissingTables(filled);
        addRows(filled);
        writeSeeds(filled, QStringLiteral("gevuld-"), target);
    } catch (const DataError& error) {
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

// The two jobs through the program's own table layer, as the ledger and the screens use it:
// the journal walked with forEachStoredRecord by field number, the members decoded field by
// field number through the cursor. `open FILE` only opens and closes the table.
#include "walkjobs.h"

#include "core/data/dbftable.h"

#include <QFileInfo>
#include <exception>

namespace {

// Splits the path into a bare file name and an absolute directory, the two settings the table
// takes before open(); QFileInfo resolves a relative path against the current directory.
void openTable(DbfTable& table, const char* file) {
    const QFileInfo info(QString::fromLocal8Bit(file));
    table.setFileName(info.fileName());
    table.setDirectory(info.absolutePath());
    table.open();
}

void journal(DbfTable& table, double account) {
    // The three columns are looked up by name once. Each row is then read by field number alone,
    // as the walk below does.
    const int from = table.fieldIndex(QStringLiteral("Vanrekening"));
    const int to = table.fieldIndex(QStringLiteral("Naarrekening"));
    const int amount = table.fieldIndex(QStringLiteral("Bedrag"));
    walkjobs::Statement statement{account};
    table.forEachStoredRecord([&](const RecordView& row) {
        // The amount sits in a lambda so that it is read and rounded only for rows that touch the
        // account; other rows add to the row count only.
        statement.add(row.floatAt(from), row.floatAt(to),
                      [&] { return walkjobs::Statement::inCents(row.floatAt(amount)); });
    });
    statement.print();
}

void members(DbfTable& table) {
    // Each pair holds a field's number and whether it is logical. The list is built once from the
    // layout, so the row loop needs no name lookups or type tests.
    std::vector<std::pair<int, bool>> fields;
    for (const dbf::FieldLayout& layout : table.fields()) {
        fields.emplace_back(table.fieldIndex(layout.def.name),
                            layout.def.type == dbf::FieldType::Logical);
    }
    walkjobs::Decode decode;
    for (table.first(); !table.eof(); table.next()) {
        ++decode.rows;
        for (const auto& [number, logical] : fields) {
            if (logical) {
                decode.marks += table.booleanAt(number);
            } else {
                const QString text = table.stringAt(number);
                // Counts the characters that are not spaces, the measure the other readers take
                // with nonBlank, so the printed checksums can be set side by side.
                decode.characters += text.size() - text.count(QLatin1Char(' '));
            }
        }
    }
    decode.print();
}

} // namespace

int main(int argc, char* argv[]) {
    try {
        // The open job is tested before parseArguments, which knows only journal and members and
        // would exit with its usage message.
        if (argc == 3 && std::strcmp(argv[1], "open") == 0) {
            DbfTable table;
            openTable(table, argv[2]);
            std::printf("open rows=%d\n", static_cast<int>(table.physicalCount()));
            table.close();
            return 0;
        }
        const char* file = nullptr;
        double account = 0;
        const walkjobs::Job job = walkjobs::parseArguments(argc, argv, file, account);
        DbfTable table;
        openTable(table, file);
        if (job == walkjobs::Job::Journal) {
            journal(table, account);
        } else {
            members(table);
        }
        table.close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

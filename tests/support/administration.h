#pragma once

#include "core/data/databases.h"
#include "support/tempdir.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QStringList>

// The eight tables of the administration in a directory, opened as the program opens them.
class OpenedTables : public TDataModule1 {
public:
    explicit OpenedTables(const QString& directory) {
        setDataDirectory(directory);
        openTables();
    }
};

// A fresh administration with its eight tables open.
struct OpenAdministration {
    FreshAdministration directory;
    OpenedTables data{directory.path()};
};

inline void addOpenItem(DbfTable& table, QDate date, const QString& description, double amount) {
    table.append();
    table.setDate("Datum", date);
    table.setString("Omschrijving", description);
    table.setFloat("Bedrag", amount);
    table.post();
}

// One field of every row the table lets through, read the way reports loop over a table.
inline QStringList visibleValues(DbfTable& table, const QString& field) {
    QStringList values;
    for (table.first(); !table.eof(); table.next()) {
        values << table.asString(field);
    }
    return values;
}

// One column of a grid's model, top to bottom.
inline QStringList columnTexts(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.index(row, column).data().toString();
    }
    return texts;
}

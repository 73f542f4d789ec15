#pragma once

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "support/administration.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// The books of a small association at the end of its year, and a way to compare every table.
namespace yearendfixture {

inline const QDate kClosingDate(2025, 12, 31);

inline void setBalance(TDataModule1& data, int account, double balance) {
    ASSERT_TRUE(data.rekeningtabel.findKey(account));
    data.rekeningtabel.edit();
    data.rekeningtabel.setFloat(field::kSaldo, balance);
    data.rekeningtabel.post();
}

// A member whose January is paid for this year and in advance for the next, and whose
// February was paid only last year.
inline void addMember(TDataModule1& data, const QString& name) {
    DbfTable& members = data.ledentabel;
    members.append();
    members.setString(field::kNaam, name);
    members.setBoolean("Jan", true);
    members.setBoolean("Vjan", true);
    members.setBoolean("Afeb", true);
    members.post();
}

// The example year: 101 = 1,200.00, 201 = −300.00, 401 = 500.00, 701 = −1,400.00, equity 0,
// journal rows of the year, one member, open items, a budget line and a mail in the log.
inline void fillExampleYear(TDataModule1& data) {
    setBalance(data, 101, 1200.00);
    setBalance(data, 201, -300.00);
    setBalance(data, 401, 500.00);
    setBalance(data, 701, -1400.00);
    DbfTable& journal = data.journaaltabel;
    for (int number = 1; number <= 3; ++number) {
        journal.append();
        journal.setInteger(field::kJrNr, number);
        journal.setDate(field::kDatum, QDate(2025, 3, number));
        journal.setString(field::kOmschrijving, QStringLiteral("Boeking %1").arg(number));
        journal.setInteger(field::kVanrekening, 701);
        journal.setInteger(field::kNaarrekening, 101);
        journal.setFloat(field::kBedrag, 10.0 * number);
        journal.post();
    }
    addMember(data, "Jansen");
    addOpenItem(data.betalentabel, QDate(2025, 12, 1), "Zaalhuur december", 300.00);
    addOpenItem(data.ontvangentabel, QDate(2025, 12, 2), "Subsidie", 50.00);
    data.begrotingtabel.append();
    data.begrotingtabel.setString("jaar", "2026");
    data.begrotingtabel.setString(field::kOmschrijving, "Begroting 2026");
    data.begrotingtabel.post();
    data.mailtjestabel.append();
    data.mailtjestabel.setString("Mnaam", "Jansen");
    data.mailtjestabel.setString("Mmail", "Beste leden, de contributie...");
    data.mailtjestabel.post();
    data.flushTables();
}

// Every row of one table, field by field.
inline QStringList rowsOf(DbfTable& table) {
    QStringList rows;
    for (table.first(); !table.eof(); table.next()) {
        QStringList values;
        for (const dbf::FieldLayout& layout : table.fields()) {
            values << table.asString(layout.def.name);
        }
        rows << values.join('|');
    }
    return rows;
}

// Every row of the eight tables as the program reads them.
inline QStringList contents(TDataModule1& data) {
    QStringList all;
    for (DbfTable* table : data.tables()) {
        all << table->fileName() << rowsOf(*table);
    }
    return all;
}

inline QStringList contentsOf(const QString& directory) {
    OpenedTables data(directory);
    return contents(data);
}

// A copy of the administration's files in another directory.
inline void copyAdministration(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
    }
}

} // namespace yearendfixture

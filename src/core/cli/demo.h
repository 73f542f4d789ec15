#pragma once

#include <QDate>
#include <QString>

class TDataModule1;

// Fills an administration with a realistic Dutch association: members with addresses and
// contribution marks, a year of bookings through the booking operation and a few open items.
// The same seed gives the same administration.
struct DemoOptions {
    int members = 60;
    int bookings = 400;
    int year = QDate::currentDate().year();
    unsigned seed = 20261212;
};

// The example association's name, for an administration that has none yet.
inline const QString kDemoAssociationName = QStringLiteral("Sportvereniging De Eendracht");

void addDemoData(TDataModule1& data, const DemoOptions& options);

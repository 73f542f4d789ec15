#pragma once

#include <QDate>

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

void addDemoData(TDataModule1& data, const DemoOptions& options);

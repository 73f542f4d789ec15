#pragma once

#include <QDate>

// The movable feasts the main screen lists under "Bijzondere dagen".
struct SpecialDays {
    int year = 0;
    QDate goodFriday;
    QDate easterSunday;
    QDate easterMonday;
    QDate ascensionDay;
    QDate whitSunday;
    QDate whitMonday;
};

// Easter Sunday of the Gregorian calendar, for the years 1583 to 9999.
QDate easterSunday(int year);
SpecialDays specialDaysOf(int year);

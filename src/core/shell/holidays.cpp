/*
 * Computes Easter Sunday with integer-only arithmetic, then derives the other movable feasts as
 * fixed day offsets from it.
 */
#include "core/shell/holidays.h"

// For 2024: a = 10, h = 4, l = 5, month = 99 / 25 = 3, day = (4 + 5 + 3 + 19) % 32 = 31, giving 31
// March.
QDate easterSunday(int year) {
    const int a = year % 19;
    const int century = year / 100;
    const int yearOfCentury = year % 100;
    const int d = century / 4;
    const int e = century % 4;
    const int g = (8 * century + 13) / 25;
    const int x = (11 * (century - d - g) - 4) / 30;
    const int z = (7 * a + x + 6) / 11;
    const int h = (19 * a + century - d - g + 15 - z) % 29;
    const int i = yearOfCentury / 4;
    const int k = yearOfCentury % 4;
    const int l = (32 + 2 * e + 2 * i - k - h) % 7;
    const int month = (h + l + 90) / 25;
    const int day = (h + l + month + 19) % 32;
    return QDate(year, month, day);
}

SpecialDays specialDaysOf(int year) {
    SpecialDays days;
    days.year = year;
    days.easterSunday = easterSunday(year);
    days.easterMonday = days.easterSunday.addDays(1);
    days.whitSunday = days.easterSunday.addDays(49);
    days.whitMonday = days.easterMonday.addDays(49);
    // Ascension falls 39 days after Easter Sunday: 1 + 49 - 11.
    days.ascensionDay = days.whitMonday.addDays(-11);
    days.goodFriday = days.easterSunday.addDays(-2);
    return days;
}

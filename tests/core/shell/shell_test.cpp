/*
 * Tests date and layout helpers: Easter and the feasts that hang on it, the seasonal emblem picked
 * by date, the fitting and centring of a logo in a fixed frame, and the mapping between
 * administration numbers and directories under KIWO_HOME. The administration tests set KIWO_HOME
 * only around the calls that need it and unset it afterwards.
 */
#include "core/settings/administrations.h"
#include "core/shell/emblem.h"
#include "core/shell/holidays.h"
#include "core/shell/logofit.h"
#include "support/tempdir.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Easter by the Meeus/Jones/Butcher method, to check the program's computation against.
QDate referenceEaster(int year) {
    const int a = year % 19, b = year / 100, c = year % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2010 this gives a = 15, h = 9 and l = 4, so the sum is 127, which yields month 4 and day
    // 4.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

// Good Friday is 2 days before Easter, Easter Monday 1 after, Ascension 39 after and Whit Sunday
// 49 after. 2038 tests the latest Easter, 25 April, and 2285 tests the earliest, 22 March.
TEST(Holidays, KnownYears) {
    const SpecialDays y2010 = specialDaysOf(2010);
    EXPECT_EQ(y2010.easterSunday, QDate(2010, 4, 4));
    EXPECT_EQ(y2010.goodFriday, QDate(2010, 4, 2));
    EXPECT_EQ(y2010.easterMonday, QDate(2010, 4, 5));
    EXPECT_EQ(y2010.ascensionDay, QDate(2010, 5, 13));
    EXPECT_EQ(y2010.whitSunday, QDate(2010, 5, 23));
    EXPECT_EQ(y2010.whitMonday, QDate(2010, 5, 24));
    EXPECT_EQ(specialDaysOf(2008).easterSunday, QDate(2008, 3, 23));
    EXPECT_EQ(specialDaysOf(2008).ascensionDay, QDate(2008, 5, 1));
    EXPECT_EQ(specialDaysOf(2038).easterSunday, QDate(2038, 4, 25));
    EXPECT_EQ(specialDaysOf(2038).whitMonday, QDate(2038, 6, 14));
    EXPECT_EQ(easterSunday(2285), QDate(2285, 3, 22));
}

TEST(Holidays, AgreesWithAnIndependentMethodFrom1583To4099) {
    // 1583 is the first full Gregorian year. ASSERT stops at the first bad year, and the streamed
    // year names it.
    for (int year = 1583; year <= 4099; ++year) {
        const QDate easter = easterSunday(year);
        ASSERT_EQ(easter, referenceEaster(year)) << year;
        ASSERT_EQ(easter.dayOfWeek(), Qt::Sunday) << year;
        ASSERT_GE(easter, QDate(year, 3, 22)) << year;
        ASSERT_LE(easter, QDate(year, 4, 25)) << year;
    }
}

// In March, June, September and December the emblem is seasonal from the 19th to the 24th
// inclusive. The 18th and 25th bracket both ends, and 20 April shows that other months keep the
// default.
TEST(Emblem, SeasonalFromThe19thToThe24th) {
    const std::pair<int, Emblem> seasons[] = {
        {3, Emblem::Spring}, {6, Emblem::Summer}, {9, Emblem::Autumn}, {12, Emblem::Winter}};
    for (const auto& [month, emblem] : seasons) {
        EXPECT_EQ(emblemFor(QDate(2026, month, 18)), Emblem::Default) << month;
        EXPECT_EQ(emblemFor(QDate(2026, month, 19)), emblem) << month;
        EXPECT_EQ(emblemFor(QDate(2026, month, 24)), emblem) << month;
        EXPECT_EQ(emblemFor(QDate(2026, month, 25)), Emblem::Default) << month;
    }
    EXPECT_EQ(emblemFor(QDate(2026, 4, 20)), Emblem::Default);
}

// The frame is 355x150, and a picture is scaled by the smaller ratio and never enlarged. For
// example, 100x400 scales by 150/400 to 37.5 wide, which rounds to 38, and 1000x200 scales by
// 0.355 to 355x71.
TEST(LogoFit, FitsIntoTheFrameRoundingHalvesToEven) {
    struct Case {
        QSize picture;
        QSize fitted;
    };
    for (const Case& c :
         {Case{{710, 300}, {355, 150}}, Case{{100, 400}, {38, 150}}, Case{{300, 100}, {300, 100}},
          Case{{355, 150}, {355, 150}}, Case{{1000, 200}, {355, 71}}, Case{{400, 399}, {150, 150}},
          Case{{400, 400}, {150, 150}}}) {
        EXPECT_EQ(fitLogo(c.picture), c.fitted) << c.picture.width() << "x" << c.picture.height();
    }
    EXPECT_EQ(logoLeft(355), 262); // 440 - 177.5 goes to the even neighbour
    EXPECT_EQ(logoLeft(353), 264); // 440 - 176.5 = 263.5 goes to 264
    EXPECT_EQ(logoLeft(38), 421);
}

TEST(Administrations, DirectoriesAndTheirNumbers) {
    // The trailing slash is not doubled. Number 0 has no suffix, and the others get two digits.
    qputenv("KIWO_HOME", "/srv/vereniging/");
    EXPECT_EQ(administrations::directoryOf(0), "/srv/vereniging/kiwo+");
    EXPECT_EQ(administrations::directoryOf(3), "/srv/vereniging/kiwo+03");
    qunsetenv("KIWO_HOME");
    for (int n = 0; n < administrations::kCount; ++n) {
        EXPECT_EQ(administrations::administrationOf(administrations::directoryOf(n)), n);
    }
    // A trailing slash is accepted, and a directory not named after an administration gives -1.
    EXPECT_EQ(administrations::administrationOf("/home/jan/kiwo+/"), 0);
    EXPECT_EQ(administrations::administrationOf("/home/jan/boeken"), -1);
}

TEST(Administrations, AliasIsCreatedOnceAndKeptAfterwards) {
    TempDir config;
    TempDir home;
    // Points user-scope INI settings at the temporary directory, so the stored alias lands there.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    qputenv("KIWO_HOME", home.path().toUtf8());
    administrations::ensureAlias();
    EXPECT_EQ(administrations::aliasDirectory(), home.path() + "/kiwo+");
    // The slash is dropped on storing, and the second ensureAlias keeps the stored alias rather
    // than resetting it to number 0.
    administrations::setAliasDirectory(home.path() + "/kiwo+03/");
    administrations::ensureAlias();
    EXPECT_EQ(administrations::aliasDirectory(), home.path() + "/kiwo+03");
    EXPECT_EQ(administrations::administrationOf(administrations::aliasDirectory()), 3);
    qunsetenv("KIWO_HOME");
}

} // namespace

/*
 * Chooses the emblem by the day first, so any date outside the 19th to 24th gives the default
 * before the month is looked at.
 */
#include "core/shell/emblem.h"

Emblem emblemFor(QDate today) {
    if (today.day() < 19 || today.day() > 24) {
        return Emblem::Default;
    }
    switch (today.month()) {
    case 3:
        return Emblem::Spring;
    case 6:
        return Emblem::Summer;
    case 9:
        return Emblem::Autumn;
    case 12:
        return Emblem::Winter;
    default:
        return Emblem::Default;
    }
}

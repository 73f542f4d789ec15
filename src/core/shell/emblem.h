#pragma once

#include <QDate>

// Which emblem the main screen shows: a seasonal one from the 19th to the 24th of March, June,
// September and December, the default one on every other day.
enum class Emblem { Default, Spring, Summer, Autumn, Winter };

Emblem emblemFor(QDate today);

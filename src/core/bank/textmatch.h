#pragma once

#include <QString>
#include <QStringList>

// Comparing the names and descriptions of bank entries with those in the books, where capitals,
// accents and punctuation differ ("J. de Vries" against "Contributie De Vries").
namespace textmatch {

// The words of the text in small letters without accents: "Zoë's café" gives zoe, s, cafe.
QStringList words(const QString& text);

// The words of a name that tell it apart: those of three letters or more ("J. de Vries" gives
// vries).
QStringList telling(const QString& name);

// Whether every telling word of the name is a word of the text; false for a name without one.
bool namesIn(const QStringList& tellingWords, const QStringList& textWords);

// A text a journal or open-item row can hold: one line, characters the tables cannot hold
// replaced by '?', runs of blanks made one, cut to `length`.
QString storable(const QString& text, int length);

} // namespace textmatch

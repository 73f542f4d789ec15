/*
 * Reduces names and descriptions to comparable word lists and to text a table row can store. words
 * decomposes accented letters, lowercases, and collects runs of letters and digits. telling keeps
 * the words of three letters or more, and namesIn checks that each of them occurs in a text.
 * storable turns any text into one line of characters that code page 1252 can hold.
 */
#include "core/bank/textmatch.h"

#include "core/data/cp1252.h"

namespace textmatch {

QStringList words(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toLower();
    QStringList result;
    QString word;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (c.category() != QChar::Mark_NonSpacing && !word.isEmpty()) {
            result << word;
            word.clear();
        }
    }
    if (!word.isEmpty()) {
        result << word;
    }
    return result;
}

QStringList telling(const QString& name) {
    QStringList result;
    for (const QString& word : words(name)) {
        // The size is counted in UTF-16 units after the accents are removed.
        if (word.size() >= 3) {
            result << word;
        }
    }
    return result;
}

bool namesIn(const QStringList& tellingWords, const QStringList& textWords) {
    if (tellingWords.isEmpty()) {
        return false;
    }
    for (const QString& word : tellingWords) {
        if (!textWords.contains(word)) {
            return false;
        }
    }
    return true;
}

QString storable(const QString& text, int length) {
    QString line;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.isSpace()) {
            line += QLatin1Char(' ');
        } else if (c.isLowSurrogate()) {
            // A character outside the basic plane therefore becomes one '?', not two.
            continue; // its high half already gave the '?'
        } else if (c.isHighSurrogate() || !cp1252::canEncode(QString(c))) {
            line += QLatin1Char('?');
        } else {
            line += c;
        }
    }
    // simplified merges runs of blanks before the cut, and trimmed removes a blank the cut may
    // leave at the end.
    return line.simplified().left(length).trimmed();
}

} // namespace textmatch

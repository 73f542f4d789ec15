/*
 * Turns the words after a command name into positional arguments, valued options and flags, and
 * checks and converts single arguments. Any input it refuses becomes a UsageError with a Dutch
 * message, which run reports with exit status 2. Handlers parse first, then use the require and
 * parse helpers, and call openAdministration before reading tables. The last two helpers format
 * amounts and fields for listings.
 */
#include "core/cli/arguments.h"

#include "core/ledger/chart.h"
#include "core/settings/numberformat.h"

#include <QRegularExpression>

namespace commands {

QString Arguments::value(const QString& option, const QString& fallback) const {
    const auto given = options.find(option);
    return given == options.end() ? fallback : given->second;
}

Arguments parse(const QStringList& words, const QStringList& valueOptions,
                const QStringList& flagOptions) {
    Arguments parsed;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // Value options are checked before flags, so a word found in both lists takes a value.
        if (valueOptions.contains(word)) {
            if (i + 1 >= words.size()) {
                throw UsageError{QStringLiteral("Optie %1 mist een waarde.").arg(word)};
            }
            // The value is the next word, which the loop then skips; a repeated option keeps its
            // last value.
            parsed.options[word] = words[++i];
        } else if (flagOptions.contains(word)) {
            parsed.flags << word;
        } else if (word.startsWith(QLatin1String("--")) && word.size() > 2) {
            throw UsageError{QStringLiteral("Onbekende optie %1.").arg(word)};
        } else {
            parsed.positional << word;
        }
    }
    return parsed;
}

void requireCount(const Arguments& arguments, int count) {
    // The count must match exactly, so extra words are refused as well as missing ones.
    if (arguments.positional.size() != count) {
        throw UsageError{QStringLiteral("Verkeerd aantal argumenten.\n") + usage()};
    }
}

void requireAdministration(const QString& directory) {
    if (!TDataModule1::holdsTables(directory)) {
        throw UsageError{
            QStringLiteral("In %1 staat geen administratie (maak er een met 'kiwo init').")
                .arg(directory)};
    }
}

void openTables(TDataModule1& data, const QString& directory, Access access) {
    data.setDataDirectory(directory);
    data.openTables(access);
}

void openAdministration(TDataModule1& data, const QString& directory, Access access) {
    // The check comes first, so a directory without tables is refused before the data module is
    // pointed at it.
    requireAdministration(directory);
    openTables(data, directory, access);
}

int detailAccount(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    // A word that is not an integer is refused the same way as a number the chart does not accept
    // for booking.
    if (!ok || !chart::isDetailAccount(number)) {
        throw UsageError{
            QStringLiteral("'%1' is geen rekening waarop geboekt kan worden.").arg(text)};
    }
    return number;
}

double parseAmount(const QString& text) {
    // Accepts an optional sign, up to twelve integer digits and one to four decimals after a point
    // or a comma; thousands separators are refused.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d{1,12}([.,]\\d{1,4})?$"));
    if (!pattern.match(text).hasMatch()) {
        throw UsageError{QStringLiteral("'%1' is geen bedrag (bijvoorbeeld 12.50).").arg(text)};
    }
    QString normalised = text;
    return normalised.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QDate parseDate(const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        throw UsageError{QStringLiteral("'%1' is geen datum (JJJJ-MM-DD).").arg(text)};
    }
    return date;
}

int positiveCount(const QString& text, const QString& option) {
    bool ok = false;
    const int count = text.toInt(&ok);
    // Zero is accepted; only non-numbers and negatives are refused.
    if (!ok || count < 0) {
        throw UsageError{QStringLiteral("%1 verwacht een aantal, niet '%2'.").arg(option, text)};
    }
    return count;
}

QString plainAmount(double amount) {
    // Uses fixed notation without grouping, with as many decimals as storedDecimals gives for the
    // amount.
    return QString::number(amount, 'f', storedDecimals(amount));
}

QString csvField(const QString& text) {
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(needsQuotes)) {
        return text;
    }
    QString quoted = text;
    // Quotes inside are doubled before the field is wrapped, so a"b becomes "a""b".
    return QLatin1Char('"') + quoted.replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace commands

/*
 * Keeps the IBAN of each of the five bank accounts in the data directory's INI file, under one key
 * per account number. Loading compacts whatever is stored there. Saving first normalizes and
 * validates every IBAN and checks that none repeats, and writes only after all of that succeeds,
 * so a rejected entry leaves the file untouched. accountOf maps an IBAN in any spelling back to
 * its account by comparing compacted forms.
 */
#include "core/bank/bankibans.h"

#include "core/data/dataerror.h"
#include "core/mail/mailsettings.h"
#include "core/members/iban.h"

#include <QDir>
#include <QSettings>

namespace bank {

namespace {

QString iniPath(const QString& directory) {
    return QDir(directory).filePath(QString::fromLatin1(mail::kExtraSettingsFile));
}

// "iban/101" for Bank 1.
QString keyOf(int index) {
    // Index 0 gives "iban/101" and index 4 gives "iban/105".
    return QStringLiteral("iban/%1").arg(kFirstBankAccount + index);
}

// Capitals without blanks, the form the file keeps and comparisons use.
QString compact(const QString& text) {
    // Example: " nl91  abna 0417 " becomes "NL91ABNA0417". Tabs and newlines are first turned into
    // single spaces by simplified.
    return text.simplified().remove(QLatin1Char(' ')).toUpper();
}

} // namespace

BankIbans loadBankIbans(const QString& directory) {
    const QSettings ini(iniPath(directory), QSettings::IniFormat);
    BankIbans ibans;
    for (int i = 0; i < kBankAccounts; ++i) {
        // A missing key reads as an empty string, which stays empty after compacting.
        ibans.iban[i] = compact(ini.value(keyOf(i)).toString());
    }
    return ibans;
}

void saveBankIbans(const QString& directory, const BankIbans& ibans) {
    BankIbans checked;
    for (int i = 0; i < kBankAccounts; ++i) {
        checked.iban[i] = normalizedIban(ibans.iban[i], QStringLiteral("IBAN bank %1").arg(i + 1));
    }
    checkDistinct(checked);
    QSettings ini(iniPath(directory), QSettings::IniFormat);
    for (int i = 0; i < kBankAccounts; ++i) {
        // An unset bank removes its key instead of storing an empty value.
        if (checked.iban[i].isEmpty()) {
            ini.remove(keyOf(i));
        } else {
            ini.setValue(keyOf(i), checked.iban[i]);
        }
    }
    // sync flushes the file now, so the write status can be checked before returning.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        throw DataError(
            QStringLiteral("Het bestand %1 kan niet worden geschreven.").arg(iniPath(directory)));
    }
}

QString normalizedIban(const QString& text, const QString& what) {
    // A blank text means "not set" and is never checked as an IBAN.
    if (text.trimmed().isEmpty()) {
        return QString();
    }
    switch (iban::check(text)) {
    case iban::Verdict::Valid:
        return compact(text);
    case iban::Verdict::WrongCheckDigits:
        throw DataError(QStringLiteral("%1: de controlecijfers van IBAN '%2' kloppen niet. "
                                       "Controleer het nummer.")
                            .arg(what, text.trimmed()));
    // Not an IBAN falls out of the switch into the throw below, as does any verdict the switch
    // does not list.
    case iban::Verdict::NotAnIban:
        break;
    }
    throw DataError(QStringLiteral("%1: '%2' is geen IBAN. Een IBAN begint met de landcode en "
                                   "twee controlecijfers, bijvoorbeeld NL91 ABNA 0417 1643 00.")
                        .arg(what, text.trimmed()));
}

// Compares the compacted forms, so the same IBAN written with other spacing or case still counts
// as a duplicate; empty entries never clash.
void checkDistinct(const BankIbans& ibans) {
    for (int i = 0; i < kBankAccounts; ++i) {
        for (int j = i + 1; j < kBankAccounts; ++j) {
            const QString iban = compact(ibans.iban[i]);
            if (!iban.isEmpty() && iban == compact(ibans.iban[j])) {
                throw DataError(QStringLiteral("Bank %1 en bank %2 hebben hetzelfde IBAN %3; "
                                               "elke bankrekening heeft een eigen IBAN.")
                                    .arg(i + 1)
                                    .arg(j + 1)
                                    .arg(iban));
            }
        }
    }
}

std::optional<int> accountOf(const BankIbans& ibans, const QString& iban) {
    const QString wanted = compact(iban);
    // An empty IBAN matches nothing, even though unset banks also hold empty strings.
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (int i = 0; i < kBankAccounts; ++i) {
        if (compact(ibans.iban[i]) == wanted) {
            // Index 2 gives account 103; with duplicates, the lowest account wins.
            return kFirstBankAccount + i;
        }
    }
    return std::nullopt;
}

} // namespace bank

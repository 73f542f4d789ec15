/*
 * Maps named keys such as "vereniging" or "iban.101" to getter and setter functions over an
 * administrationswitch::Settings value, so the settings can be listed and changed as text. list
 * and set walk a static table built on first use. set applies a setter to a copy and assigns it
 * back only when it succeeds, so a refused value leaves the settings unchanged. load and save read
 * and write the settings files of a directory. save runs the checks that can refuse before its
 * first write, with the IBAN file written first.
 */
#include "core/maintenance/settingskeys.h"

#include "core/data/dataerror.h"

#include <functional>

namespace settingskeys {

namespace {

using administrationswitch::Settings;

// The lengths the settings screen's boxes hold.
constexpr int kAddressLength = 60;
// Longer values are cut to these lengths rather than refused.
constexpr int kTextLength = 40;
constexpr int kPortLength = 5;

// Booleans are shown as "1" or "0", a form that parseFlag reads back.
QString flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool parseFlag(const QString& key, const QString& value) {
    // Accepts 1, ja or aan and 0, nee or uit, in any case and with surrounding spaces, so " Ja "
    // gives true.
    const QString word = value.trimmed().toLower();
    if (word == QLatin1String("1") || word == QLatin1String("ja") || word == QLatin1String("aan")) {
        return true;
    }
    if (word == QLatin1String("0") || word == QLatin1String("nee") ||
        word == QLatin1String("uit")) {
        return false;
    }
    throw DataError(QStringLiteral("%1 is 1 (aan) of 0 (uit), niet '%2'; er is niets gewijzigd.")
                        .arg(key, value));
}

int parseMonth(const QString& value) {
    bool ok = false;
    const int month = value.trimmed().toInt(&ok);
    if (!ok || month < 1 || month > 12) {
        throw DataError(QStringLiteral("eerstemaand is een maand van 1 tot en met 12, niet '%1'; "
                                       "er is niets gewijzigd.")
                            .arg(value));
    }
    // Stored counting from 0: input 1 becomes 0, and the getter for eerstemaand adds 1 back.
    return month - 1;
}

// get renders a setting as text; set parses text into a Settings value and throws DataError to
// refuse it.
struct Key {
    std::function<QString(const Settings&)> get;
    std::function<void(Settings&, const QString& key, const QString&)> set;
};

// A pointer to a QString member of SettingsRecord lets one helper serve every text box; the value
// is cut to length, so a 7-character port keeps its first 5.
Key text(QString SettingsRecord::*field, int length) {
    return {[field](const Settings& s) { return s.settings.*field; },
            [field, length](Settings& s, const QString&, const QString& value) {
                s.settings.*field = value.left(length);
            }};
}

Key logoSwitch(bool SettingsRecord::*field) {
    return {[field](const Settings& s) { return flag(s.settings.*field); },
            [field](Settings& s, const QString& key, const QString& value) {
                s.settings.*field = parseFlag(key, value);
            }};
}

// Runs a step that may refuse, adding to its refusal that nothing was changed.
template <typename Step> void refusingUnchanged(const Step& step) {
    try {
        step();
    } catch (const DataError& refusal) {
        // The refusal is rethrown with the sentence that nothing was changed.
        throw DataError(refusal.message() + QStringLiteral(" Er is niets gewijzigd."));
    }
}

// "iban.101" for Bank 1: any spelling of an IBAN with the right check digits, stored compact;
// empty clears it.
std::pair<QString, Key> ibanKey(int index) {
    // Key numbers start at bank::kFirstBankAccount, so index 0 names the first bank account.
    return {QStringLiteral("iban.%1").arg(bank::kFirstBankAccount + index),
            {[index](const Settings& s) { return s.ibans.iban[index]; },
             [index](Settings& s, const QString& key, const QString& value) {
                 // normalizedIban gets the key for its message, and its refusal gains the
                 // nothing-changed sentence.
                 refusingUnchanged([&] { s.ibans.iban[index] = bank::normalizedIban(value, key); });
             }}};
}

std::vector<std::pair<QString, Key>> makeKeys() {
    std::vector<std::pair<QString, Key>> table = {
        {QStringLiteral("vereniging"),
         {[](const Settings& s) { return s.associationName; },
          [](Settings& s, const QString&, const QString& value) {
              // Stored as given; save checks the name with associationNameRefusal.
              s.associationName = value;
          }}},
        {QStringLiteral("logo"),
         {[](const Settings& s) { return s.logoPath; },
          [](Settings& s, const QString&, const QString& value) {
              s.logoPath = value;
          }}},
        {QStringLiteral("logo.afdrukken"), logoSwitch(&SettingsRecord::printLogo)},
        {QStringLiteral("logo.links"), logoSwitch(&SettingsRecord::printLogoLeft)},
        {QStringLiteral("logo.rechts"), logoSwitch(&SettingsRecord::printLogoRight)},
        {QStringLiteral("decimaalkomma"),
         {[](const Settings& s) { return flag(s.config.decimalComma); },
          [](Settings& s, const QString& key, const QString& value) {
              s.config.decimalComma = parseFlag(key, value);
          }}},
        {QStringLiteral("eerstemaand"),
         {[](const Settings& s) { return QString::number(s.config.firstMonth + 1); },
          [](Settings& s, const QString&, const QString& value) {
              // The key argument is unused because parseMonth's message names eerstemaand itself.
              s.config.firstMonth = parseMonth(value);
          }}},
        {QStringLiteral("mail.adres"), text(&SettingsRecord::senderAddress, kAddressLength)},
        {QStringLiteral("mail.naam"), text(&SettingsRecord::senderName, kTextLength)},
        {QStringLiteral("mail.server"), text(&SettingsRecord::smtpServer, kTextLength)},
        {QStringLiteral("mail.account"), text(&SettingsRecord::accountName, kTextLength)},
        {QStringLiteral("mail.poort"), text(&SettingsRecord::port, kPortLength)},
        {QStringLiteral("mail.beveiliging"),
         {[](const Settings& s) { return mail::securityWord(s.mail.security); },
          [](Settings& s, const QString&, const QString& value) {
              s.mail.security = mail::parseSecurity(value);
          }}},
        {QStringLiteral("mail.gebruiker"),
         {[](const Settings& s) { return s.mail.user; },
          [](Settings& s, const QString&, const QString& value) {
              // Unlike the text keys, the user name is trimmed before it is cut to
              // mail::kUserLength.
              s.mail.user = value.trimmed().left(mail::kUserLength);
          }}},
    };
    // One iban key per bank account, appended after the fixed keys, so list shows them last.
    for (int i = 0; i < bank::kBankAccounts; ++i) {
        table.push_back(ibanKey(i));
    }
    return table;
}

const std::vector<std::pair<QString, Key>>& keys() {
    // Built once on first use and shared by list and set.
    static const std::vector<std::pair<QString, Key>> table = makeKeys();
    return table;
}

} // namespace

std::vector<std::pair<QString, QString>> list(const Settings& settings) {
    std::vector<std::pair<QString, QString>> values;
    // One pair per key, in table order.
    for (const auto& [name, key] : keys()) {
        values.emplace_back(name, key.get(settings));
    }
    return values;
}

void set(Settings& settings, const QString& key, const QString& value) {
    for (const auto& [name, entry] : keys()) {
        // Key names must match exactly, case included.
        if (name == key) {
            // Working on a copy means a setter that throws leaves settings as they were.
            Settings changed = settings;
            entry.set(changed, key, value);
            settings = changed;
            return;
        }
    }
    // Thrown only after the whole table has been searched without a match.
    throw DataError(QStringLiteral("Onbekende instelling '%1'; er is niets gewijzigd.").arg(key));
}

Settings load(const QString& directory, const QString& programPath) {
    using settingsfiles::Creator;
    using settingsfiles::IfMissing;
    Settings loaded;
    // Every loader here gets IfMissing::UseDefaults, while reload in administrationswitch passes
    // no such argument.
    loaded.associationName = settingsfiles::loadAssociationName(directory, IfMissing::UseDefaults);
    loaded.settings =
        settingsfiles::loadSettings(directory, Creator::MainScreen, IfMissing::UseDefaults);
    loaded.logoPath = settingsfiles::loadLogoPath(directory, Creator::MainScreen, programPath,
                                                  IfMissing::UseDefaults);
    loaded.config =
        settingsfiles::loadConfig(directory, Creator::MainScreen, IfMissing::UseDefaults);
    loaded.mail = mail::loadExtraSettings(directory);
    loaded.ibans = bank::loadBankIbans(directory);
    return loaded;
}

void save(const QString& directory, const Settings& settings) {
    // The encode calls and the name check come before any save call, so a throw from them stops
    // before this function writes a file.
    settingsfiles::encodeSettings(settings.settings);
    settingsfiles::encodeConfig(settings.config);
    settingsfiles::encodeLogoPath(settings.logoPath);
    if (const QString why = settingsfiles::associationNameRefusal(settings.associationName);
        !why.isEmpty()) {
        throw DataError(why + QStringLiteral(" Er is niets gewijzigd."));
    }
    // The IBANs are checked (check digits, each on one bank account) before they are written,
    // so they go first: a refused one leaves every file as it was.
    refusingUnchanged([&] { bank::saveBankIbans(directory, settings.ibans); });
    // The remaining files are written only after saveBankIbans has returned without a refusal.
    settingsfiles::saveSettings(directory, settings.settings);
    settingsfiles::saveConfig(directory, settings.config);
    settingsfiles::saveLogoPath(directory, settings.logoPath);
    settingsfiles::saveAssociationName(directory, settings.associationName);
    mail::saveExtraSettings(directory, settings.mail);
}

} // namespace settingskeys

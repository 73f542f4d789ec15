/*
 * Decides whether a text fits a member field of an open table: first every character must be
 * storable in Windows-1252, then the length must not exceed the field's width.
 */
#include "core/members/memberfields.h"

#include "core/data/cp1252.h"
#include "core/data/dbftable.h"

namespace memberfields {

int width(const DbfTable& table, const QString& fieldName) {
    const int number = table.fieldIndex(fieldName);
    return number < 0 ? 0 : table.fields()[size_t(number)].def.length;
}

QString refusal(const DbfTable& table, const QString& fieldName, const QString& text) {
    if (const QString refused = cp1252::firstRefusedInLine(text); !refused.isEmpty()) {
        return QStringLiteral("Het teken %1 in veld %2 kan niet worden opgeslagen.")
            .arg(cp1252::characterName(refused), fieldName);
    }
    const int characters = width(table, fieldName);
    // A field the table lacks has width 0, so any non-empty text is refused as too long. Twelve
    // characters in a 10-wide field give a message naming 12 and 10.
    if (text.size() > characters) {
        return QStringLiteral("De tekst in veld %1 is %2 tekens lang; het veld heeft plaats voor "
                              "%3 tekens.")
            .arg(fieldName)
            .arg(text.size())
            .arg(characters);
    }
    return QString();
}

} // namespace memberfields

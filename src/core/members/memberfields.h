#pragma once

#include <QString>

class DbfTable;

// What a member field of an open table can hold. Tables made before bank accounts held an
// IBAN have a narrower `BankGiro`; a text is never cut to fit, it is refused.
namespace memberfields {

// The number of characters the field holds in this table; 0 when the table has no such field.
int width(const DbfTable& table, const QString& fieldName);

// Why the text cannot be stored whole in the text field: a character Windows-1252 lacks, a
// control character, or more characters than the field holds. Empty when it can.
QString refusal(const DbfTable& table, const QString& fieldName, const QString& text);

} // namespace memberfields

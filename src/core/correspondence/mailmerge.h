#pragma once

#include <QString>
#include <vector>

class DbfTable;
class QTextDocument;
class RecordView;

// The codes a letter or e-mail text may hold ("<naam>", "<straat>", …) and their merge with one
// member's data. Codes are found whatever their capitals; a value is inserted with the format the
// code had and is never searched again, so a member whose data holds a code leaves it as text.
namespace mailmerge {

struct Code {
    QString code;      // as the legend shows it, in small letters
    QString fieldName; // the member field that replaces it
};

// The 22 codes in their fixed order.
const std::vector<Code>& codes();

// One member's text for each code, in the order of codes().
using Values = std::vector<QString>;
// The values of the row the cursor stands on.
Values values(const DbfTable& members);
// The values of a row read without moving the cursor.
Values values(const RecordView& member);

// Replaces every code in the document by its value; returns how many were replaced.
int merge(QTextDocument& document, const Values& values);

// The document's text without formatting, its lines joined by CR LF (the form an e-mail body
// and the mail log take).
QString plainText(const QTextDocument& document);

} // namespace mailmerge

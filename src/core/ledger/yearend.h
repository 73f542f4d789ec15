#pragma once

#include <QDate>
#include <QString>

class TDataModule1;

// Closing the financial year: the journal starts afresh, the result accounts go to zero, the
// balance accounts are booked again against equity as the new year's opening balance, the open
// items stay, and the members' contribution marks move on one year.
namespace yearend {

// The description of every opening-balance row the closing books.
inline const QString kOpeningDescription = QStringLiteral("beginbalans");

struct Result {
    int journalRows = 0; // opening-balance rows booked
    QString archive;     // the folder holding the tables as they were before the closing
};

// Whether a balance is carried into the new year: more than 0.01 either way.
bool isCarriedForward(double balance);

// The folder of the data directory that keeps the closed year, "jaarafsluiting-YYYY-MM-DD", or
// with "-2", "-3", … after it when an earlier closing on that date took the name.
QString archiveFolderName(const QString& directory, QDate date);

// Closes the year on `date` in one durable step: first the eight tables as they were are kept in
// the archive folder, then the journal, the accounts and the members are replaced at once.
// Interrupted or failing at any moment, the administration is as before or as after. Throws
// DataError, changing nothing, on an invalid date, a table in use or a failed write.
Result closeYear(TDataModule1& data, QDate date);

} // namespace yearend

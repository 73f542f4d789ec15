/*
 * Closes a financial year on staged copies that replace the live tables together. closeYear makes
 * a TableSwap, copies every table into the archive folder, empties the staged journal, and runs
 * closeStaged inside an AtomicWrite; the swap commits only after that write commits. closeStaged
 * rolls the members' marks, captures each carried balance before zeroing the accounts, and books
 * those balances back against equity.
 */
#include "core/ledger/yearend.h"

#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/tablefiles.h"
#include "core/data/tableschemas.h"
#include "core/data/tableswap.h"
#include "core/ledger/chart.h"
#include "core/ledger/cleanslate.h"
#include "core/ledger/declar.h"
#include "core/ledger/ledgerqueries.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <utility>
#include <vector>

namespace yearend {

namespace {

// The balance accounts carried into the new year, in the order they are booked.
std::vector<int> carriedAccounts() {
    // Members of banks, cash and inventory first, then payables and receivables as single
    // accounts; this order is the booking order and so fixes the sequence of the opening rows.
    return chart::accountsOf({chart::kBanks, chart::kCash, chart::kInventory},
                             {chart::kPayables, chart::kReceivables});
}

// Previous year := current year, current year := next year, next year empty, for every member.
void rollOverMarks(DbfTable& members) {
    const std::vector<QString>& previous = schemas::previousYearMonths();
    const std::vector<QString>& current = schemas::currentYearMonths();
    const std::vector<QString>& next = schemas::nextYearMonths();
    for (members.first(); !members.eof(); members.next()) {
        members.edit();
        for (std::size_t month = 0; month < current.size(); ++month) {
            // Within each month every read comes before the write that would overwrite it: current
            // moves to previous, then next moves to current, and next is cleared last.
            members.setBoolean(previous[month], members.asBoolean(current[month]));
            members.setBoolean(current[month], members.asBoolean(next[month]));
            members.setBoolean(next[month], false);
        }
        members.post();
    }
}

// Keeps the eight tables as they are now in the folder.
void copyAllTables(const QString& directory, const QString& folder) {
    for (const schemas::TableSchema* schema : schemas::all()) {
        tablefiles::copyTable(directory, schema->fileName, folder);
    }
}

// The steps of the closing on the staged copies; returns the rows booked.
int closeStaged(TDataModule1& staged, QDate date) {
    rollOverMarks(staged.ledentabel);
    // Balances are captured before zeroBalances wipes them; an account the table lacks is taken as
    // 0 and therefore not booked.
    std::vector<std::pair<int, double>> balances;
    for (int account : carriedAccounts()) {
        const auto figures = ledgerquery::account(staged.rekeningtabel, account);
        balances.emplace_back(account, figures ? figures->balance : 0.0);
    }
    cleanslate::zeroBalances(staged.rekeningtabel);
    int booked = 0;
    for (const auto& [account, balance] : balances) {
        if (isCarriedForward(balance)) {
            // Booked from equity to the account with the signed old balance, so after the zeroing
            // the account holds its balance again and equity takes the counterpart.
            declar::book(staged, chart::kEquity, account, kOpeningDescription, date, balance);
            ++booked;
        }
    }
    // Only these three groups are recomputed; payables and receivables are booked as single
    // accounts.
    declar::computeGroupTotals(staged, {chart::kBanks, chart::kCash, chart::kInventory});
    return booked;
}

} // namespace

// For example 0.01 and -0.01 round to 100 and are not carried, while 0.0101 rounds to 101 and is.
bool isCarriedForward(double balance) {
    // Compared at the four decimals amounts are stored with, so that exactly 0.01 stays out.
    return std::llround(std::fabs(balance) * 10000.0) > 100;
}

QString archiveFolderName(const QString& directory, QDate date) {
    const QString base = QStringLiteral("jaarafsluiting-") + date.toString(Qt::ISODate);
    QString name = base;
    // Counting starts at 2, so the first clash on a date gives the suffix -2, the next -3; any
    // existing file or folder of that name counts as a clash.
    for (int number = 2; QFileInfo::exists(QDir(directory).filePath(name)); ++number) {
        name = base + QStringLiteral("-%1").arg(number);
    }
    return name;
}

Result closeYear(TDataModule1& data, QDate date) {
    // Checked before the swap is made, so an invalid date touches no table.
    if (!date.isValid()) {
        throw DataError(QStringLiteral("Kies een geldige afsluitdatum; er is niets gewijzigd."));
    }
    Result result;
    TableSwap swap(data, {&data.journaaltabel, &data.rekeningtabel, &data.ledentabel});
    const QString archive = archiveFolderName(data.dataDirectory(), date);
    // The archive is copied from the live directory before any staged change, so it holds all
    // tables as they were.
    copyAllTables(data.dataDirectory(), swap.stageFolder(archive));
    // The staged journal is emptied before anything is booked, so the opening rows are the only
    // rows of the new journal.
    swap.empty(data.journaaltabel);
    {
        TDataModule1& staged = swap.staged();
        // The scope ends the staged write before the swap commits; if closeStaged throws, neither
        // commit is reached.
        AtomicWrite write({&staged.ledentabel, &staged.rekeningtabel, &staged.journaaltabel});
        result.journalRows = closeStaged(staged, date);
        write.commit();
    }
    swap.commit();
    result.archive = QDir(data.dataDirectory()).filePath(archive);
    return result;
}

} // namespace yearend

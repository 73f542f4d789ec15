#pragma once

#include "core/report/amountlist.h"

#include <QString>
#include <QTemporaryDir>

class DbfTable;
class NumberFormat;
class TDataModule1;
struct AppState;

// The account a statement was built for in this run, as the screen shows it above the lines
// and the print repeats it.
struct StatementHeading {
    QString name = QStringLiteral("In deze sessie is niets opgebouwd");
    QString balance = QStringLiteral("0.00");
};

// Replaces the rows of `statement` (fields JrNr, Datum, Omschrijving, Bedrag) by the lines of
// the account, in journal order: a journal row whose from-account is the account gives a line
// with its amount negated, and then, independently, a row whose to-account is the account gives
// a line with its amount as it is. The journal is read as stored, whatever its filter. The
// statement table is held exclusively while its rows are replaced (refused while another
// program reads it) and keeps its own access afterwards; the new rows take the place of the old
// in one durable step, so a failure leaves the previous statement. Returns the number of lines.
int buildStatement(const DbfTable& journal, DbfTable& statement, int account);

// "Opbouwen vanuit Journaal": builds the statement of the account the accounts table stands on
// into hulp.dbf and returns its heading, the account's name and its balance.
StatementHeading buildAccountStatement(TDataModule1& data, const NumberFormat& format);

// The statement of one account for a program that only reads the administration: built into a
// table of its own outside the data directory, so that nothing of the administration is
// written. While it lives, the data module's hulpT is that table. The heading holds the
// account's name and balance.
class DetachedStatement {
public:
    DetachedStatement(TDataModule1& data, int account, const NumberFormat& format);
    ~DetachedStatement();
    DetachedStatement(const DetachedStatement&) = delete;
    DetachedStatement& operator=(const DetachedStatement&) = delete;

    const StatementHeading& heading() const { return heading_; }

private:
    void release() noexcept;

    TDataModule1& data_;
    QTemporaryDir directory_;
    StatementHeading heading_;
};

// The lines the statement table shows (its filter applied), in stored order: booking number,
// date, description and amount. The table's cursor does not move.
std::vector<report::ListRow> statementLines(const DbfTable& statement);

// "Overzicht mutaties rekeningen : …": the statement lines that pass the screen's filter, under
// the heading of the account they were built for, with the total of their amounts.
class TQuickReport11 {
public:
    TQuickReport11(TDataModule1& data, const AppState& state);

    // Reads the lines as they are now and lays out the print; the total starts at 0 each time.
    std::vector<report::Page> pages(const StatementHeading& heading) const;

private:
    TDataModule1& data_;
    const AppState& state_;
};

std::vector<report::Page> layOutStatement(std::vector<report::ListRow> rows,
                                          const StatementHeading& heading,
                                          const report::ReportSettings& settings);

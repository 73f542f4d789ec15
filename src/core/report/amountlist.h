#pragma once

#include "core/report/bandreport.h"

#include <QStringList>
#include <cstdint>
#include <vector>

namespace report {

struct ReportSettings;

// A sum of amounts as a fixed-point currency value: each amount is taken to four decimals, as
// the tables store it, and added exactly, so a total over a million rows has no rounding drift.
class CurrencySum {
public:
    void add(double amount);
    double value() const;

private:
    int64_t tenThousandths_ = 0;
};

// A column of a list print: its heading and where its texts stand, in mm from the left margin.
struct ListColumn {
    QString heading;
    double left = 0.0;
    double width = 0.0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// One line of a list print: the texts of every column but the last, and the amount of the last.
struct ListRow {
    QStringList texts;
    double amount = 0.0;
};

// A list print whose last column holds amounts: on every page the letterhead, the column
// headings (after the lines of `aboveHeadings`, when it has any) and the footer; one line per
// row; after the last row a rule, the summary words and the total of every printed amount.
struct AmountList {
    QString titleWords;  // page header, followed by the association name
    QString footerWords; // page footer, followed by the association name
    std::vector<ListColumn> columns;
    Band aboveHeadings;
    QString summaryWords;
    std::vector<ListRow> rows;
};

// The total the summary prints.
double total(const std::vector<ListRow>& rows);

std::vector<Page> layOutAmountList(const AmountList& list, const ReportSettings& settings);

} // namespace report

/*
 * Turns an AmountList into pages by building a BandReport and handing it to layOut. The report
 * gets a letterhead and footer for each page, the column headings once, one band per row, and a
 * summary with the exact total.
 */
#include "core/report/amountlist.h"

#include "core/report/letterhead.h"

#include <cmath>

namespace report {

void CurrencySum::add(double amount) {
    // Rounds to ten-thousandths before adding, so 0.1 + 0.2 sums as 1000 + 2000 = 3000 and reads
    // back as 0.3.
    tenThousandths_ += static_cast<int64_t>(std::llround(amount * 10000.0));
}

double CurrencySum::value() const {
    return static_cast<double>(tenThousandths_) / 10000.0;
}

double total(const std::vector<ListRow>& rows) {
    CurrencySum sum;
    for (const ListRow& row : rows) {
        sum.add(row.amount);
    }
    return sum.value();
}

namespace {

constexpr double kRowHeight = 4.5;
constexpr double kHeadingHeight = 7.0;
constexpr double kSummaryHeight = 9.0;
constexpr double kDetailPoints = 9.0;

TextStyle style(Qt::Alignment alignment, bool bold = false) {
    TextStyle style;
    style.pointSize = kDetailPoints;
    // Every text is centred vertically in its rectangle, whatever horizontal alignment the column
    // asks for.
    style.alignment = alignment | Qt::AlignVCenter;
    style.bold = bold;
    return style;
}

TextStyle amountStyle(bool bold = false) {
    TextStyle amount = style(Qt::AlignRight, bold);
    amount.fit = Fit::Shrink; // an amount never loses a digit
    return amount;
}

QRectF field(const ListColumn& column, double top, double height) {
    return QRectF(column.left, top, column.width, height);
}

double rightEdge(const std::vector<ListColumn>& columns) {
    return columns.empty() ? 0.0 : columns.back().left + columns.back().width;
}

Band columnHeader(const AmountList& list) {
    Band band = list.aboveHeadings;
    const double top = band.height;
    for (const ListColumn& column : list.columns) {
        // Headings sit below the lines of aboveHeadings. Each is 1 mm shorter than the heading
        // row, leaving room for the rule 0.5 mm above the row's bottom.
        band.text(field(column, top, kHeadingHeight - 1.0), column.heading,
                  style(column.alignment, true));
    }
    band.line(
        QLineF(0, top + kHeadingHeight - 0.5, rightEdge(list.columns), top + kHeadingHeight - 0.5));
    band.height = top + kHeadingHeight;
    return band;
}

Band detail(const AmountList& list, const ListRow& row, const NumberFormat& format) {
    Band band;
    band.height = kRowHeight;
    // The last column always holds the amount. Texts beyond the other columns are dropped, and
    // missing ones leave their cells blank; at least one column is needed.
    const size_t textColumns = list.columns.size() - 1;
    for (size_t i = 0; i < textColumns && i < size_t(row.texts.size()); ++i) {
        band.text(field(list.columns[i], 0, kRowHeight), row.texts[qsizetype(i)],
                  style(list.columns[i].alignment));
    }
    band.text(field(list.columns.back(), 0, kRowHeight), format.amount(row.amount), amountStyle());
    return band;
}

Band summary(const AmountList& list, const NumberFormat& format) {
    Band band;
    band.height = kSummaryHeight;
    const double right = rightEdge(list.columns);
    band.line(QLineF(0, 1.0, right, 1.0));
    const ListColumn& amounts = list.columns.back();
    band.text(QRectF(0, 2.0, amounts.left, 6.0), list.summaryWords, style(Qt::AlignLeft, true));
    // The total's box reaches 10 mm left into the column before it, giving a wider bold total room
    // before it shrinks.
    band.text(QRectF(amounts.left - 10.0, 2.0, amounts.width + 10.0, 6.0),
              format.currency(total(list.rows)), amountStyle(true));
    return band;
}

} // namespace

std::vector<Page> layOutAmountList(const AmountList& list, const ReportSettings& settings) {
    BandReport report;
    const double width = bandWidth(report);
    // The lambdas hold list and settings by reference; layOut runs before this function returns,
    // while both still exist.
    report.pageHeader = [&list, &settings, width](int) {
        return letterhead::pageHeader(settings, list.titleWords, width);
    };
    report.columnHeader = columnHeader(list);
    report.rowCount = int(list.rows.size());
    report.detail = [&list, &settings](int row) {
        return detail(list, list.rows[size_t(row)], settings.numberFormat);
    };
    report.summary = summary(list, settings.numberFormat);
    report.pageFooter = [&list, &settings, width](int page) {
        return letterhead::pageFooter(settings, list.footerWords, page, width);
    };
    return layOut(report);
}

} // namespace report

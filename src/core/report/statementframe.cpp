/*
 * Shared parts of the profit-and-loss statement and the balance sheet. readAccount reads one
 * account. frame wraps a single fixed detail band between the statement's own header and footer.
 * The helpers give the text styles and number formats for names and amounts. frame captures copies
 * of the settings and titles, so the bands can be rebuilt for every page.
 */
#include "core/report/statementframe.h"

#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"
#include "core/ledger/ledgerqueries.h"

namespace report::statement {

Account readAccount(DbfTable& accounts, int number) {
    Account account;
    account.number = number;
    // findKey puts the table on the matching row, and the three fields are read from that row.
    // When no row matches, the name comes from the chart's default list, and the balance stays 0
    // and alwaysShow false. If the number is listed more than once, the last entry wins.
    if (accounts.findKey(number)) {
        account.name = accounts.asString(field::kNaam);
        account.saldo = ledgerquery::currentBalance(accounts);
        account.alwaysShow = accounts.asBoolean(field::kAltijdtonen);
        return account;
    }
    for (const chart::Account& known : chart::accounts()) {
        if (known.number == number) {
            account.name = known.defaultName;
        }
    }
    return account;
}

namespace {

// Left to right across the header: title 0–64 mm, year 66–84, "van" 85–97, association name from
// 98 mm to the band's edge. The logos use the portrait position.
Band header(const ReportSettings& settings, const Titles& titles, double width) {
    Band band;
    band.height = letterhead::kHeaderHeight;
    letterhead::addLogos(band, settings);
    const double top = letterhead::kLogoAreaHeight + 1;
    TextStyle title;
    title.pointSize = 14;
    title.bold = true;
    title.colour = titles.titleColour;
    band.text(QRectF(0, top, 64, 7), titles.title, title);
    TextStyle year = title;
    year.colour = QColor(Qt::black);
    year.fit = Fit::Shrink; // the year is shown as typed, "2025/2026" included
    band.text(QRectF(66, top, 18, 7), settings.printYear, year);
    TextStyle plain;
    plain.pointSize = 12;
    band.text(QRectF(85, top, 12, 7), titles.van, plain);
    band.text(QRectF(98, top, width - 98, 7), settings.associationName, plain);
    return band;
}

Band footer(const ReportSettings& settings, const Titles& titles, double width) {
    return letterhead::footerBand(
        width, {{titles.footerName, 30}, {settings.associationName, 100}},
        {{QStringLiteral("Printdatum : ") + printedDate(settings.printDate), 48}});
}

} // namespace

BandReport frame(const ReportSettings& settings, const Titles& titles, Band detail) {
    BandReport report;
    // The width comes from a default report, A4 portrait with 10 mm margins, so 210 − 20 = 190 mm.
    const double width = bandWidth(report);
    // The page number is ignored, so every page gets the same header and footer.
    report.pageHeader = [settings, titles, width](int) {
        return header(settings, titles, width);
    };
    report.pageFooter = [settings, titles, width](int) {
        return footer(settings, titles, width);
    };
    // With one row whose band is always the same, the detail prints once.
    report.rowCount = 1;
    report.detail = [detail = std::move(detail)](int) {
        return detail;
    };
    return report;
}

TextStyle nameStyle() {
    TextStyle style;
    style.pointSize = 8;
    style.colour = kGrey;
    style.fit = Fit::Shrink; // a long account name prints whole, in smaller type
    return style;
}

TextStyle amountStyle(const QColor& colour) {
    TextStyle style;
    style.pointSize = 8;
    style.colour = colour;
    style.alignment = Qt::AlignRight | Qt::AlignVCenter;
    style.fit = Fit::Shrink;
    return style;
}

QString amount(const ReportSettings& settings, double value) {
    // Both formats come entirely from the settings' NumberFormat.
    return settings.numberFormat.amount(value);
}

QString currency(const ReportSettings& settings, double value) {
    return settings.numberFormat.currency(value);
}

} // namespace report::statement

#pragma once

#include "core/report/letterhead.h"

class DbfTable;

// The frame the profit-and-loss statement and the balance sheet share: what they read of an
// account and when it prints, their page (A4 portrait, 10 mm margins, Arial), page header and
// footer, and the styles of their names and amounts.
namespace report::statement {

struct Account {
    int number = 0;
    QString name;
    double saldo = 0.0;
    bool alwaysShow = false;

    // A line prints when its balance is not zero or the account is always shown.
    bool visible() const { return saldo != 0.0 || alwaysShow; }
};

// Looks the account up by number in the accounts table; a group's total account reads as the
// sum of its members. An account missing from the table reads as the chart's default name with
// balance 0, never as whatever row the table was on.
Account readAccount(DbfTable& accounts, int number);

struct Titles {
    QString title;      // "WINST & VERLIES"
    QColor titleColour; // grey
    QString van;        // "van:"
    QString footerName; // "Winst&Verlies"
};

// Where the single detail band starts, in mm from the top of the page.
constexpr double kDetailTop = 10.0 + letterhead::kHeaderHeight;
constexpr double kLeftMargin = 10.0;

// A report of one fixed detail band between the statement's page header and footer.
BandReport frame(const ReportSettings& settings, const Titles& titles, Band detail);

// A band position from a position measured from the page's top-left corner.
inline QRectF onPage(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left - kLeftMargin, top - kDetailTop),
                  QPointF(right - kLeftMargin, bottom - kDetailTop));
}

// A horizontal rule at a height measured from the top of the page.
inline QLineF ruleOnPage(double left, double right, double top) {
    return QLineF(left - kLeftMargin, top - kDetailTop, right - kLeftMargin, top - kDetailTop);
}

const QColor kGrey(128, 128, 128);

TextStyle nameStyle();
TextStyle amountStyle(const QColor& colour);

// Account and line amounts: thousands separators and two decimals; grand totals in currency.
QString amount(const ReportSettings& settings, double value);
QString currency(const ReportSettings& settings, double value);

} // namespace report::statement

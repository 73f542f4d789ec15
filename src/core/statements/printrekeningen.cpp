/*
 * Builds the account list print. readAccountList moves the account table's cursor from first to
 * eof, collecting each account's number, name and ledgerquery::currentBalance. It then puts the
 * cursor back on the saved record. layOutAccountList turns the rows into a BandReport with a
 * letterhead header and footer, a bold column header over a rule, and alternating row backgrounds.
 */
#include "core/statements/printrekeningen.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/ledger/ledgerqueries.h"
#include "core/report/letterhead.h"
#include "core/report/wincolor.h"
#include "core/settings/appstate.h"

std::vector<AccountListRow> readAccountList(DbfTable& accounts) {
    // The loop moves the cursor, so the record number is saved here and restored by moveTo after
    // the loop.
    const int position = accounts.recNo();
    std::vector<AccountListRow> rows;
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        // currentBalance gets the table while the cursor is on this row.
        rows.push_back({accounts.asInteger(field::kNummer), accounts.asString(field::kNaam),
                        ledgerquery::currentBalance(accounts)});
    }
    accounts.moveTo(position);
    return rows;
}

TQuickReport02::TQuickReport02(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

std::vector<report::Page> TQuickReport02::pages() const {
    return layOutAccountList(readAccountList(data_.rekeningtabel),
                             report::reportSettings(state_, QDate::currentDate()));
}

namespace {

const QString kTitleWords = QStringLiteral("Rekeningoverzicht van ");
constexpr double kRowHeight = 5.0;
// Horizontal positions: the number is right-aligned in 0 to 20, the name fills 26 to 140, and the
// balance is right-aligned in 148 to 188. The header rule also ends at 188.
constexpr double kNumberRight = 20.0;
constexpr double kNameLeft = 26.0;
constexpr double kNameRight = 140.0;
constexpr double kSaldoRight = 188.0;
constexpr double kSaldoWidth = 40.0;
// Every second line of the list is tinted, starting with a white first line.
constexpr quint32 kTintedLine = 15852258;

report::TextStyle style(Qt::Alignment alignment, bool bold = false) {
    report::TextStyle style;
    // Vertical centring is always added to the alignment that is asked for.
    style.alignment = alignment | Qt::AlignVCenter;
    style.bold = bold;
    return style;
}

report::Band columnHeader() {
    report::Band band;
    band.height = 7.0;
    band.text(QRectF(0, 0, kNumberRight, 6), QStringLiteral("Nummer"), style(Qt::AlignRight, true));
    band.text(QRectF(kNameLeft, 0, kNameRight - kNameLeft, 6), QStringLiteral("Rekeningnaam"),
              style(Qt::AlignLeft, true));
    band.text(QRectF(kSaldoRight - kSaldoWidth, 0, kSaldoWidth, 6), QStringLiteral("Huidig Saldo"),
              style(Qt::AlignRight, true));
    band.line(QLineF(0, 6.5, kSaldoRight, 6.5));
    return band;
}

report::Band detail(const AccountListRow& row, const NumberFormat& format) {
    report::Band band;
    band.height = kRowHeight;
    band.text(QRectF(0, 0, kNumberRight, kRowHeight), QString::number(row.number),
              style(Qt::AlignRight));
    band.text(QRectF(kNameLeft, 0, kNameRight - kNameLeft, kRowHeight), row.name,
              style(Qt::AlignLeft));
    report::TextStyle amount = style(Qt::AlignRight);
    // A balance too wide for its 40 is shrunk rather than cut off.
    amount.fit = report::Fit::Shrink;
    band.text(QRectF(kSaldoRight - kSaldoWidth, 0, kSaldoWidth, kRowHeight),
              format.amount(row.saldo), amount);
    return band;
}

} // namespace

std::vector<report::Page> layOutAccountList(const std::vector<AccountListRow>& rows,
                                            const report::ReportSettings& settings) {
    report::BandReport list;
    const double width = report::bandWidth(list);
    list.pageHeader = [&settings, width](int) {
        return report::letterhead::pageHeader(settings, kTitleWords, width);
    };
    list.columnHeader = columnHeader();
    list.rowCount = int(rows.size());
    // rows and settings are captured by reference; both live until report::layOut returns below.
    list.detail = [&rows, &settings](int row) {
        return detail(rows[size_t(row)], settings.numberFormat);
    };
    // The two colours alternate by row, starting with white.
    list.rowBackgrounds = {QColor(Qt::white), winColor(kTintedLine)};
    list.pageFooter = [&settings, width](int page) {
        return report::letterhead::pageFooter(settings, kTitleWords, page, width);
    };
    return report::layOut(list);
}

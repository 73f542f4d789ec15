/*
 * Builds the balance sheet report in two stages. TQuickReport12::Toonsaldo reads the equity and
 * the chart's section accounts into a BalanceSheetForm, adding each saldo to the debit or credit
 * total, then derives the result and a summary. pages() lays that form out. BalanceSheetLayout
 * draws the form into one detail band with a running y position, and layOutBalanceSheet wraps the
 * band in the statement frame. Toonsaldo must run before pages(), which otherwise lays out a
 * default-constructed form.
 */
#include "core/statements/balans.h"

#include "core/data/databases.h"
#include "core/ledger/chart.h"
#include "core/report/statementframe.h"
#include "core/settings/appstate.h"

#include <cmath>

namespace {

struct SectionAccounts {
    QString heading;
    std::vector<int> accounts;
};

const std::vector<SectionAccounts>& sectionAccounts() {
    // Built once on first use; the last section lists the payables and receivables accounts
    // themselves instead of a chart group.
    static const std::vector<SectionAccounts> sections = {
        {QStringLiteral("Banken"), chart::group(chart::kBanks).members},
        {QStringLiteral("Kassen"), chart::group(chart::kCash).members},
        {QStringLiteral("Inventaris / middelen"), chart::group(chart::kInventory).members},
        {QStringLiteral("Schulden / vorderingen"), {chart::kPayables, chart::kReceivables}},
    };
    return sections;
}

// The result is decided on whole cents, so that the word and the amount printed agree.
double inCents(double value) {
    // std::round takes halves away from zero; a residue such as -0.000001 becomes -0.0, which the
    // >= 0 test below counts as a positive result.
    return std::round(value * 100.0) / 100.0;
}

} // namespace

TQuickReport12::TQuickReport12(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

void TQuickReport12::Toonsaldo() {
    using report::statement::readAccount;
    // The reset keeps totals and sections from a previous call from accumulating.
    form_ = BalanceSheetForm();
    DbfTable& accounts = data_.rekeningtabel;

    const report::statement::Account equity = readAccount(accounts, chart::kEquity);
    const double old = equity.saldo;
    form_.equity.name = equity.name + QStringLiteral(" (oud)");
    BalanceSummaryLine oldEquity;
    // A positive saldo is a debit balance and is labelled NEGATIEF. Zero or negative goes to
    // credit, e.g. saldo -1000 gives credit 1000, labelled POSITIEF.
    if (old > 0.0) {
        form_.equity.debit = old;
        form_.debitTotal += old;
        oldEquity = {equity.name + QStringLiteral(" oud (NEGATIEF)"), old};
    } else {
        form_.equity.credit = -old;
        form_.creditTotal += -old;
        oldEquity = {equity.name + QStringLiteral(" oud (POSITIEF)"), -old};
    }

    // Each accountLine call adds to the form's totals, so every section must be filled before the
    // difference is taken.
    for (const SectionAccounts& section : sectionAccounts()) {
        BalanceSection filled{section.heading, {}};
        for (int account : section.accounts) {
            filled.lines.push_back(accountLine(account));
        }
        form_.sections.push_back(filled);
    }

    // E.g. equity saldo -1000 (credit 1000) and a bank saldo 1200 (debit 1200): difference 200, a
    // positive result, grand total 1200, and new equity -1000 - 200 = -1200, summarised as
    // POSITIEF 1200.
    const double difference = inCents(form_.debitTotal - form_.creditTotal);
    const double newEquity = old - difference;
    if (difference >= 0.0) {
        form_.result = {QStringLiteral("Positief resultaat (vermogenstoename)"), {}, difference};
        form_.grandTotal = form_.debitTotal;
    } else {
        form_.result = {QStringLiteral("Negatief resultaat (vermogensafname)"), -difference, {}};
        form_.grandTotal = form_.creditTotal;
    }

    // The summary reads the saldo stored on the account numbered by each chart constant, not a sum
    // of the section lines above.
    const auto saldo = [&accounts](int account) {
        return readAccount(accounts, account).saldo;
    };
    form_.summary = {
        oldEquity,
        newEquity > 0.0
            ? BalanceSummaryLine{QStringLiteral("Eigen vermogen nieuw (NEGATIEF)"), newEquity}
            : BalanceSummaryLine{QStringLiteral("Eigen vermogen nieuw (POSITIEF)"), -newEquity},
        {QStringLiteral("Saldo banken"), saldo(chart::kBanks)},
        {QStringLiteral("Saldo kassen"), saldo(chart::kCash)},
        {QStringLiteral("Saldo inventaris/middelen"), saldo(chart::kInventory)},
        {QStringLiteral("Saldo schulden/vorderingen"),
         saldo(chart::kPayables) + saldo(chart::kReceivables)},
    };
}

BalanceLine TQuickReport12::accountLine(int account) {
    const report::statement::Account read =
        report::statement::readAccount(data_.rekeningtabel, account);
    BalanceLine line;
    // A hidden account still yields a line with no name or amounts, so it keeps its row but adds
    // nothing to either total.
    if (!read.visible()) {
        return line;
    }
    line.name = read.name;
    // A zero saldo goes to the debit column and prints as an amount.
    if (read.saldo >= 0.0) {
        line.debit = read.saldo;
        form_.debitTotal += read.saldo;
    } else {
        line.credit = -read.saldo;
        form_.creditTotal += -read.saldo;
    }
    return line;
}

std::vector<report::Page> TQuickReport12::pages() const {
    return layOutBalanceSheet(form_, report::reportSettings(state_, QDate::currentDate()));
}

// --- layout ----------------------------------------------------------------------------------

namespace {

using report::Band;
using report::TextStyle;

// Measures in mm from the left edge of the band and the top of the detail band.
constexpr double kNameLeft = 6.4;
constexpr double kIndent = 4.0;
// Column positions are right edges; each amount box is kAmountWidth wide to their left, e.g. debit
// from 115 to 140 mm.
constexpr double kDebitRight = 140.0;
constexpr double kCreditRight = 167.0;
constexpr double kAmountWidth = 25.0;
constexpr double kSummaryRight = 110.0;
constexpr double kLine = 4.23;
constexpr double kSectionGap = 2.0;

// Draws into its own band while y_ tracks the next free row; neither is reset, so each form needs
// a new layout object, as layOutBalanceSheet does.
class BalanceSheetLayout {
public:
    explicit BalanceSheetLayout(const report::ReportSettings& settings)
        : settings_(settings) {}

    Band detail(const BalanceSheetForm& form) {
        columnHeadings();
        accountLine(form.equity, 0.0);
        for (const BalanceSection& section : form.sections) {
            y_ += kSectionGap;
            heading(section.heading);
            for (const BalanceLine& line : section.lines) {
                accountLine(line, kIndent);
            }
        }
        y_ += kSectionGap;
        // The result goes through accountLine, so it lands in whichever column it carries an
        // amount for.
        accountLine(form.result, 0.0);
        totals(form.grandTotal);
        summary(form.summary);
        // The band ends 1 mm below the last grey rule.
        band_.height = y_ + 1.0;
        return band_;
    }

private:
    void columnHeadings() {
        TextStyle bold;
        bold.bold = true;
        bold.alignment = Qt::AlignRight | Qt::AlignVCenter;
        for (const auto& [right, text] : {std::pair{kDebitRight, QStringLiteral("DEBET")},
                                          std::pair{kCreditRight, QStringLiteral("CREDIT")}}) {
            band_.text(QRectF(right - kAmountWidth, 2, kAmountWidth, 5), text, bold);
            band_.line(QLineF(right - kAmountWidth, 7.5, right, 7.5));
        }
        // Rows start at 9 mm, just under the heading rules at 7.5 mm.
        y_ = 9.0;
    }

    void heading(const QString& text) {
        TextStyle style = report::statement::nameStyle();
        style.italic = true;
        band_.text(QRectF(kNameLeft, y_, kDebitRight - kAmountWidth - kNameLeft, kLine), text,
                   style);
        y_ += kLine;
    }

    void accountLine(const BalanceLine& line, double indent) {
        const double left = kNameLeft + indent;
        // The name box stops 1 mm before the debit box; for an indented line that is 140 - 25 - 1
        // - 10.4 = 103.6 mm wide.
        band_.text(QRectF(left, y_, kDebitRight - kAmountWidth - 1 - left, kLine), line.name,
                   report::statement::nameStyle());
        amounts(line.debit, line.credit, report::statement::amountStyle(QColor(Qt::black)),
                report::statement::amount);
        y_ += kLine;
    }

    // The format is a parameter so that lines print plain amounts and the totals row uses the
    // currency format; an empty optional leaves its column blank.
    template <typename Format>
    void amounts(std::optional<double> debit, std::optional<double> credit, const TextStyle& style,
                 Format format) {
        if (debit) {
            band_.text(QRectF(kDebitRight - kAmountWidth, y_, kAmountWidth, kLine),
                       format(settings_, *debit), style);
        }
        if (credit) {
            band_.text(QRectF(kCreditRight - kAmountWidth, y_, kAmountWidth, kLine),
                       format(settings_, *credit), style);
        }
    }

    void totals(double grandTotal) {
        const double left = kDebitRight - kAmountWidth;
        // The rule spans both amount columns, from 115 mm to the credit edge.
        band_.line(QLineF(left, y_ + 0.5, kCreditRight, y_ + 0.5));
        y_ += 1.0;
        TextStyle bold = report::statement::amountStyle(QColor(Qt::black));
        bold.bold = true;
        bold.pointSize = 9;
        // The same grand total is printed under both columns.
        amounts(grandTotal, grandTotal, bold, report::statement::currency);
        bold.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        band_.text(QRectF(kNameLeft, y_, left - kNameLeft, kLine), QStringLiteral("TOTALEN"), bold);
        y_ += kLine + 0.5;
        band_.line(QLineF(left, y_, kCreditRight, y_));
    }

    void summary(const std::vector<BalanceSummaryLine>& lines) {
        // Summary amounts use a narrower column ending at 110 mm, set between two grey rules.
        y_ += 2 * kSectionGap;
        band_.line(QLineF(kNameLeft, y_, kCreditRight, y_), report::statement::kGrey);
        y_ += 1.0;
        for (const BalanceSummaryLine& line : lines) {
            band_.text(QRectF(kNameLeft, y_, kSummaryRight - kAmountWidth - 1 - kNameLeft, kLine),
                       line.text, report::statement::nameStyle());
            band_.text(QRectF(kSummaryRight - kAmountWidth, y_, kAmountWidth, kLine),
                       report::statement::amount(settings_, line.amount),
                       report::statement::amountStyle(QColor(Qt::black)));
            y_ += kLine;
        }
        y_ += 1.0;
        band_.line(QLineF(kNameLeft, y_, kCreditRight, y_), report::statement::kGrey);
    }

    const report::ReportSettings& settings_;
    Band band_;
    double y_ = 0.0;
};

} // namespace

std::vector<report::Page> layOutBalanceSheet(const BalanceSheetForm& form,
                                             const report::ReportSettings& settings) {
    const report::statement::Titles titles{QStringLiteral("BALANS"), QColor(140, 140, 140),
                                           QStringLiteral("van :"), QStringLiteral("Balans")};
    return report::layOut(
        report::statement::frame(settings, titles, BalanceSheetLayout(settings).detail(form)));
}

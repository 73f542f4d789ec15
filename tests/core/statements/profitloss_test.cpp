/*
 * Tests the profit-and-loss statement TQuickReport05 by filling it through the StatementTest
 * fixture with account balances and reading back the text and rule items placed on the resulting
 * page. Items are found by geometry: a Column gives the millimetre edges of a line's name, detail
 * amount and group total, slotTop gives the top of each numbered slot, and lineAt gathers the
 * items at one top. groupTotals and cents turn printed amounts back into whole cents, so sums
 * compare exactly. The cases cover zero accounts, signs, deposit differences, the result line,
 * grand totals, long names, refilling, header, footer and separators.
 */
#include "core/data/databases.h"
#include "core/report/letterhead.h"
#include "core/report/textfit.h"
#include "core/settings/appstate.h"
#include "core/statements/printbalans.h"
#include "support/reportsupport.h"
#include "support/statementtest.h"
#include "support/tempdir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <numeric>

using reporttest::Balance;
using reporttest::itemsOf;
using reporttest::only;
using reporttest::textsOf;

namespace {

// Where a column's fields end or start on the page, in mm from its left edge.
struct Column {
    double nameLeft;
    double detailRight;
    double totalRight;
};
// Names align on their left edge, detail and total amounts on their right edges; the expense
// column starts right of the income column.
const Column kIncome{16.4, 86.6, 101.4};
const Column kExpense{108.5, 179.4, 194.0};

// Slot k lies 3.7 mm below slot k-1, starting at 65.6 mm, so slot 3 starts at 65.6 + 2 × 3.7 =
// 73.0 mm.
double slotTop(int k) {
    return 65.6 + (k - 1) * 3.7;
}

struct Line {
    QString name;
    QString detail;
    QString total;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << '[' << line.name.toStdString() << " | " << line.detail.toStdString() << " | "
               << line.total.toStdString() << ']';
}

// Positions are compared within 0.01 mm so rounding in the layout arithmetic does not break a
// match.
bool near(double a, double b) {
    return std::abs(a - b) < 0.01;
}

// The texts printed on a line of a column whose top lies at `top`.
Line lineAt(const report::Page& page, const Column& column, double top) {
    // An item belongs to the line only when its top matches; then a left edge at nameLeft marks
    // the name and a right edge at detailRight or totalRight the amount. Items at no edge are
    // ignored, and a later match overwrites an earlier one.
    Line line;
    for (const report::TextItem& item : reporttest::texts(page)) {
        if (!near(item.rect.top(), top)) {
            continue;
        }
        if (near(item.rect.left(), column.nameLeft)) {
            line.name = item.text;
        } else if (near(item.rect.right(), column.detailRight)) {
            line.detail = item.text;
        } else if (near(item.rect.right(), column.totalRight)) {
            line.total = item.text;
        }
    }
    return line;
}

std::vector<Line> columnLines(const report::Page& page, const Column& column, int count) {
    std::vector<Line> lines;
    // A slot with nothing printed yields an empty Line, so expected lists can end in {} to prove a
    // slot stays blank.
    for (int k = 1; k <= count; ++k) {
        lines.push_back(lineAt(page, column, slotTop(k)));
    }
    return lines;
}

// The tops of the slots that carry a blue sum rule in the column.
std::vector<double> sumRules(const report::Page& page, const Column& column) {
    std::vector<double> tops;
    // Only blue (0, 0, 160) rules whose right end meets the detail edge count; their y1 is
    // compared with slotTop values, so a rule sits at the top of the slot it marks.
    for (const report::LineItem& rule : itemsOf<report::LineItem>(page)) {
        if (rule.colour == QColor(0, 0, 160) && near(rule.line.x2(), column.detailRight)) {
            tops.push_back(rule.line.y1());
        }
    }
    return tops;
}

// A printed amount in cents, with or without the currency sign.
qint64 cents(const QString& printed) {
    // Keeps only digits, points and minus signs, so "€ 1,000.00" reads 1000.00 and gives 100000;
    // this reads the decimal-point format only.
    QString number = printed;
    number.remove(QRegularExpression(QStringLiteral("[^0-9.-]")));
    bool ok = false;
    const double value = number.toDouble(&ok);
    EXPECT_TRUE(ok) << printed.toStdString();
    return qRound64(value * 100);
}

// The group totals of a column, top to bottom; each must be the sum of the lines above it.
std::vector<qint64> groupTotals(const report::Page& page, const Column& column) {
    std::vector<qint64> totals;
    qint64 lines = 0;
    // Walks slots until the first one without a name, summing detail amounts until a line with a
    // total, which must equal that running sum (100.00 and 50.00 before a 150.00 total); the sum
    // then restarts for the next group. kExpenseSlots bounds the walk in both columns.
    for (int k = 1; k <= TQuickReport05::kExpenseSlots; ++k) {
        const Line line = lineAt(page, column, slotTop(k));
        if (line.name.isEmpty()) {
            break;
        }
        if (!line.detail.isEmpty()) {
            lines += cents(line.detail);
        }
        if (!line.total.isEmpty()) {
            EXPECT_EQ(cents(line.total), lines) << line;
            totals.push_back(cents(line.total));
            lines = 0;
        }
    }
    return totals;
}

using ProfitLoss = reporttest::StatementTest<TQuickReport05, &TQuickReport05::toonsaldo>;

// Account 702 has a zero balance; it takes a slot only when its Altijdtonen flag is set, which
// moves the group total from slot 3 to slot 4 and grows form().income.lines from 3 to 4.
TEST_F(ProfitLoss, AZeroAccountPrintsOnlyWhenAlwaysShown) {
    struct Case {
        bool alwaysShow;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {false,
         {{"Contributies", "100.00", ""},
          {"Entreegelden", "50.00", ""},
          {"Contributies en donaties", "", "150.00"},
          {}}},
        {true,
         {{"Contributies", "100.00", ""},
          {"Donaties", "0.00", ""},
          {"Entreegelden", "50.00", ""},
          {"Contributies en donaties", "", "150.00"}}},
    };
    for (const Case& c : cases) {
        reporttest::setAlwaysShow(data_, 702, c.alwaysShow);
        const report::Page page = fill({{701, -100}, {702, 0}, {703, -50}});
        EXPECT_EQ(columnLines(page, kIncome, 4), c.lines) << "Altijdtonen " << c.alwaysShow;
        EXPECT_EQ(report_.form().income.lines.size(), c.lines.back().name.isEmpty() ? 3u : 4u);
    }
}

// Account 710 is always shown, so its group prints with a 0.00 total even when nothing under it
// has a line.
TEST_F(ProfitLoss, AGroupWhoseOnlyVisibleLineIsItsTotal) {
    reporttest::setAlwaysShow(data_, 710, true);
    struct Case {
        double contributions;
        std::vector<Line> lines;
        std::vector<double> ruledSlots;
    };
    const std::vector<Case> cases = {
        // After another group: the total under a blue rule.
        {-100,
         {{"Contributies", "100.00", ""},
          {"Contributies en donaties", "", "100.00"},
          {"Opbrengst activiteiten", "", "0.00"}},
         {slotTop(2), slotTop(3)}},
        // On the first slot: no rule.
        {0, {{"Opbrengst activiteiten", "", "0.00"}, {}, {}}, {}},
    };
    // With contributions -100 the Contributies group fills slots 1 and 2, and blue rules mark the
    // totals in slots 2 and 3; with 0 that group vanishes and the lone total moves up to slot 1,
    // where no rule is drawn.
    for (const Case& c : cases) {
        const report::Page page = fill({{701, c.contributions}});
        EXPECT_EQ(columnLines(page, kIncome, 3), c.lines);
        EXPECT_EQ(sumRules(page, kIncome), c.ruledSlots);
    }
}

// Income balances print with the sign flipped: -100 prints 100.00 and +20 prints -20.00, a group
// of 80.00. Expenses print as stored: 250.50 - 0.50 = 250.00.
TEST_F(ProfitLoss, IncomeShowsNegatedAndExpensesAsTheyAre) {
    const report::Page page = fill({{701, -100}, {702, 20}, {401, 250.5}, {402, -0.5}});
    EXPECT_EQ(columnLines(page, kIncome, 3),
              (std::vector<Line>{{"Contributies", "100.00", ""},
                                 {"Donaties", "-20.00", ""},
                                 {"Contributies en donaties", "", "80.00"}}));
    EXPECT_EQ(columnLines(page, kExpense, 3), (std::vector<Line>{{"Huur zaal", "250.50", ""},
                                                                 {"Energie", "-0.50", ""},
                                                                 {"Huisvesting", "", "250.00"}}));
    EXPECT_EQ(report_.form().income.total, 80);
    EXPECT_EQ(report_.form().expense.total, 250);
}

// Account 901's difference goes to the expense column when positive and, sign flipped, to the
// income column when negative, on the line at 252.1 mm. The result at 257.2 mm is 100 - 50 minus
// the difference: 37.50 for 12.5, 62.50 for -12.5, and 50.00 for 0, when no difference line
// prints.
TEST_F(ProfitLoss, DepositDifferencesGoWhereTheyBelong) {
    struct Case {
        double deposit;
        Line income;
        Line expense;
        Line result;
    };
    const std::vector<Case> cases = {
        {12.5,
         {},
         {"stortingverschillen", "", "12.50"},
         {"Positief resultaat (Over)", "", "37.50"}},
        {-12.5,
         {"stortingverschillen", "", "12.50"},
         {},
         {"Positief resultaat (Over)", "", "62.50"}},
        {0, {}, {}, {"Positief resultaat (Over)", "", "50.00"}},
    };
    for (const Case& c : cases) {
        const report::Page page = fill({{701, -100}, {401, 50}, {901, c.deposit}});
        EXPECT_EQ(lineAt(page, kIncome, 252.1), c.income) << c.deposit;
        EXPECT_EQ(lineAt(page, kExpense, 252.1), c.expense) << c.deposit;
        EXPECT_EQ(lineAt(page, kExpense, 257.2), c.result) << c.deposit;
        EXPECT_EQ(lineAt(page, kIncome, 257.2), Line{}) << c.deposit;
    }
}

// A surplus or zero result prints on the expense side as Over, a deficit on the income side as
// Tekort; both TOTAAL amounts equal the larger column, e.g. 800 income against 1000 expense gives
// Tekort 200.00 and € 1,000.00 twice.
TEST_F(ProfitLoss, ResultAndGrandTotals) {
    struct Case {
        std::vector<Balance> balances;
        Line incomeResult;
        Line expenseResult;
        QString total;
    };
    const std::vector<Case> cases = {
        {{{701, -1000}, {401, 1000}}, {}, {"Positief resultaat (Over)", "", "0.00"}, "€ 1,000.00"},
        {{{701, -800}, {401, 1000}},
         {"Negatief resultaat (Tekort)", "", "200.00"},
         {},
         "€ 1,000.00"},
        {{{701, -1000}, {401, 800}}, {}, {"Positief resultaat (Over)", "", "200.00"}, "€ 1,000.00"},
        // Equal in cents although the sums differ in the last bits of a double.
        {{{731, -0.3}, {401, 0.1}, {411, 0.2}},
         {},
         {"Positief resultaat (Over)", "", "0.00"},
         "€ 0.30"},
    };
    for (const Case& c : cases) {
        const report::Page page = fill(c.balances);
        EXPECT_EQ(lineAt(page, kIncome, 257.2), c.incomeResult);
        EXPECT_EQ(lineAt(page, kExpense, 257.2), c.expenseResult);
        const std::vector<report::TextItem> totals = reporttest::find(page, c.total);
        // The grand total must appear exactly twice, right-aligned under each column's totals, on
        // one bold line reading TOTAAL, amount, TOTAAL, amount.
        ASSERT_EQ(totals.size(), 2u) << c.total.toStdString();
        EXPECT_TRUE(near(totals[0].rect.right(), kIncome.totalRight));
        EXPECT_TRUE(near(totals[1].rect.right(), kExpense.totalRight));
        EXPECT_EQ(reporttest::lineOf(page, totals[0]),
                  QStringList({"TOTAAL", c.total, "TOTAAL", c.total}));
        EXPECT_TRUE(totals[0].style.bold);
        // Zeroing every account the cases use keeps one case's balances out of the next fill.
        fill({{701, 0}, {731, 0}, {401, 0}, {411, 0}});
    }
}

// One account of every income group and of every expense group, depreciation included: each
// column's group totals and its result line add up to its TOTAAL, and the result is the
// difference of the two columns.
TEST_F(ProfitLoss, EveryGroupCountsInItsColumnTotalAndTheResult) {
    const std::vector<int> incomeAccounts = {701, 712, 723, 734, 745, 751, 763};
    const std::vector<int> expenseAccounts = {402, 411, 425, 433, 444, 452, 461, 491};
    // Income above the expenses, then the expenses above the income.
    for (double expenseScale : {1.0, 5.0}) {
        std::vector<Balance> balances;
        qint64 income = 0;
        // Income runs 100.25 to 160.25 and sums to 911.75; expenses run 20.50 to 69.50 and sum to
        // 360.00 at scale 1 but 1800.00 at scale 5, so each side of the result is tried. With one
        // account per group, each column must show as many group totals as accounts.
        for (size_t i = 0; i < incomeAccounts.size(); ++i) {
            const double amount = 100.25 + 10.0 * double(i);
            balances.push_back({incomeAccounts[i], -amount});
            income += qRound64(amount * 100);
        }
        qint64 expense = 0;
        for (size_t i = 0; i < expenseAccounts.size(); ++i) {
            const double amount = (20.5 + 7.0 * double(i)) * expenseScale;
            balances.push_back({expenseAccounts[i], amount});
            expense += qRound64(amount * 100);
        }
        const report::Page page = fill(balances);

        const std::vector<qint64> incomeGroups = groupTotals(page, kIncome);
        const std::vector<qint64> expenseGroups = groupTotals(page, kExpense);
        EXPECT_EQ(incomeGroups.size(), incomeAccounts.size()) << expenseScale;
        EXPECT_EQ(expenseGroups.size(), expenseAccounts.size()) << expenseScale;
        qint64 incomeColumn = std::accumulate(incomeGroups.begin(), incomeGroups.end(), qint64(0));
        qint64 expenseColumn =
            std::accumulate(expenseGroups.begin(), expenseGroups.end(), qint64(0));
        EXPECT_EQ(incomeColumn, income) << expenseScale;
        EXPECT_EQ(expenseColumn, expense) << expenseScale;

        const Line incomeResult = lineAt(page, kIncome, 257.2);
        const Line expenseResult = lineAt(page, kExpense, 257.2);
        // Equal columns count as positive, as the 0.00 Over case of ResultAndGrandTotals shows.
        const bool positive = income >= expense;
        const Line& result = positive ? expenseResult : incomeResult;
        EXPECT_EQ(result.name,
                  positive ? "Positief resultaat (Over)" : "Negatief resultaat (Tekort)")
            << expenseScale;
        EXPECT_EQ(cents(result.total), std::abs(income - expense)) << expenseScale;
        EXPECT_EQ(positive ? incomeResult : expenseResult, Line{}) << expenseScale;
        (positive ? expenseColumn : incomeColumn) += cents(result.total);

        // The result line has been added to the smaller column, so TOTAAL at positions 1 and 3 of
        // the line must match the two column sums.
        const std::vector<report::TextItem> totals = reporttest::find(page, "TOTAAL");
        ASSERT_EQ(totals.size(), 2u);
        const QStringList totalLine = reporttest::lineOf(page, totals[0]);
        ASSERT_EQ(totalLine.size(), 4);
        EXPECT_EQ(cents(totalLine[1]), incomeColumn) << expenseScale;
        EXPECT_EQ(cents(totalLine[3]), expenseColumn) << expenseScale;
    }
}

// The renamed accounts include 400, whose name is the group total line in expense slot 2. Each
// name must print whole within its rect, end more than 20 mm left of the amounts' right edge, and
// keep the 8-point type exactly when shorter than 20 characters, as "Entreegelden" with 12 does.
TEST_F(ProfitLoss, LongAccountNamesPrintWholeBeforeTheAmounts) {
    struct Case {
        int account;
        QString name;
        Column column;
        int slot;
    };
    const std::vector<Case> cases = {
        {701, "Contributies senioren, junioren en jeugd", kIncome, 1},
        {703, "Entreegelden", kIncome, 2},
        {401, "Huur sporthal, kleedkamers en bergruimte", kExpense, 1},
        {400, "Huisvesting, energie en onderhoud zaal", kExpense, 2},
    };
    for (const Case& c : cases) {
        // Each name is stored through the account table with findKey, edit, setString and post
        // before the page is filled.
        ASSERT_TRUE(data_.rekeningtabel.findKey(c.account));
        data_.rekeningtabel.edit();
        data_.rekeningtabel.setString(QStringLiteral("Naam"), c.name);
        data_.rekeningtabel.post();
    }
    const report::Page page = fill({{701, -100}, {703, -50}, {401, 250}});
    for (const Case& c : cases) {
        EXPECT_EQ(lineAt(page, c.column, slotTop(c.slot)).name, c.name);
        const report::TextItem name = only(page, c.name);
        EXPECT_LE(report::textWidth(name.text, name.style), name.rect.width()) << c.account;
        // Clear of the amount column, whose figures are 20 mm wide.
        EXPECT_LT(name.rect.right(), c.column.detailRight - 20.0) << c.account;
        // A name that fits keeps the statement's own type.
        EXPECT_EQ(name.style.pointSize == 8.0, c.name.size() < 20) << c.account;
    }
}

// The second fill zeroes the first's accounts and books only 712, so nothing of the first page may
// remain: only the Toernooien group prints, one blue rule sits at slot 2, the expense column is
// empty and the result reads 30.00.
TEST_F(ProfitLoss, ASecondFillKeepsNothingOfTheFirst) {
    const report::Page first = fill({{701, -100}, {401, 50}, {901, 12.5}});
    ASSERT_TRUE(textsOf(first).contains("Contributies"));
    ASSERT_TRUE(textsOf(first).contains("stortingverschillen"));

    const report::Page second = fill({{701, 0}, {401, 0}, {901, 0}, {712, -30}});
    EXPECT_EQ(columnLines(second, kIncome, 3),
              (std::vector<Line>{
                  {"Toernooien", "30.00", ""}, {"Opbrengst activiteiten", "", "30.00"}, {}}));
    EXPECT_EQ(columnLines(second, kExpense, 1), std::vector<Line>{Line{}});
    for (const char* gone : {"Contributies", "100.00", "Huur zaal", "50.00", "stortingverschillen",
                             "12.50", "€ 100.00"}) {
        EXPECT_FALSE(textsOf(second).contains(gone)) << gone;
    }
    EXPECT_EQ(sumRules(second, kIncome), std::vector<double>{slotTop(2)});
    EXPECT_TRUE(sumRules(second, kExpense).empty());
    EXPECT_EQ(lineAt(second, kExpense, 257.2), (Line{"Positief resultaat (Over)", "", "30.00"}));
}

// With the decimal comma both separators switch: -1234.5 prints 1.234,50, and the result 1234.50 -
// 1000 prints 234,50. The title is grey and bold with the state's year after it, and the INKOMSTEN
// heading ends exactly where UITGAVEN begins.
TEST_F(ProfitLoss, HeaderFooterAndTheSeparatorsInForce) {
    state_.numberFormat = NumberFormat::withDecimalComma(true);
    const report::Page page = fill({{701, -1234.5}, {401, 1000}});
    const report::TextItem title = only(page, "WINST & VERLIES");
    EXPECT_EQ(title.style.colour, QColor(149, 149, 149));
    EXPECT_TRUE(title.style.bold);
    EXPECT_EQ(reporttest::lineOf(page, title),
              QStringList({"WINST & VERLIES", "2031", "van:", "Schaakclub De Toren"}));
    // The footer line carries the report's short name, the association and today's date in
    // report::printedDate form.
    const QString today = report::printedDate(QDate::currentDate());
    EXPECT_EQ(reporttest::lineOf(page, only(page, "Winst&Verlies")),
              QStringList({"Winst&Verlies", "Schaakclub De Toren", "Printdatum : " + today}));
    EXPECT_EQ(columnLines(page, kIncome, 2),
              (std::vector<Line>{{"Contributies", "1.234,50", ""},
                                 {"Contributies en donaties", "", "1.234,50"}}));
    EXPECT_EQ(reporttest::find(page, "€ 1.234,50").size(), 2u);
    EXPECT_EQ(lineAt(page, kExpense, 257.2), (Line{"Positief resultaat (Over)", "", "234,50"}));
    EXPECT_EQ(only(page, "INKOMSTEN").rect.right(), only(page, "UITGAVEN").rect.left());

    // A year typed long prints whole, in smaller type.
    state_.printYear = QStringLiteral("2025/2026");
    // The year item, passed through report::fitted, must still read the full text, and its width
    // at the returned style must fit its rect.
    const report::TextItem year = report::fitted(only(fill({}), "2025/2026"));
    EXPECT_EQ(year.text, "2025/2026");
    EXPECT_LE(report::textWidth(year.text, year.style), year.rect.width());
}

} // namespace

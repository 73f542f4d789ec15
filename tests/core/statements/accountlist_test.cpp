/*
 * Tests the account list report: its pages with a header and footer on each, shading that
 * alternates row by row, account numbers in chart order, balance format and alignment, the layout
 * of an empty list, the reading of rows from the accounts table, and the letterhead logos. The
 * ReportTest fixture supplies data_, state_ and admin_. Each test lays out pages and inspects
 * their text, box and picture items by position.
 */
#include "core/data/databases.h"
#include "core/ledger/chart.h"
#include "core/report/letterhead.h"
#include "core/settings/appstate.h"
#include "core/statements/printrekeningen.h"
#include "support/reportsupport.h"
#include "support/statementtest.h"

#include <QDir>
#include <gtest/gtest.h>

using reporttest::find;
using reporttest::itemsOf;
using reporttest::only;

namespace {

const QColor kTinted(226, 226, 241); // Windows colour 15852258

using AccountList = reporttest::ReportTest;

TEST_F(AccountList, AllAccountsSpreadOverPagesWithHeaderAndFooterOnEach) {
    // Only these two balances are set; every other account prints 0.00, and 1234.5 prints with a
    // thousands separator and two decimals.
    reporttest::setBalances(data_, {{101, 1234.5}, {701, -1234.5}});
    const std::vector<report::Page> pages = TQuickReport02(data_, state_).pages();
    ASSERT_EQ(pages.size(), 3u);

    const QString title = QStringLiteral("Rekeningoverzicht van Schaakclub De Toren");
    const QString date = QStringLiteral("Datum : ") + report::printedDate(QDate::currentDate());
    std::vector<int> numbers;
    int row = 0;
    // row is not reset per page, so the shading runs white, tinted, white across the whole list
    // rather than restarting on each page.
    for (const report::Page& page : pages) {
        EXPECT_EQ(find(page, title).size(), 2u) << "header and footer on page " << page.number;
        EXPECT_LT(find(page, title).front().rect.top(), 60);
        EXPECT_EQ(reporttest::lineOf(page, only(page, "Rekeningnaam")),
                  QStringList({"Nummer", "Rekeningnaam", "Huidig Saldo"}));
        const report::TextItem footer = only(page, QStringLiteral("Blad : %1").arg(page.number));
        EXPECT_EQ(reporttest::lineOf(page, footer), QStringList({title, date, footer.text}));
        EXPECT_NEAR(footer.rect.bottom(), 287, 2);

        const std::vector<report::BoxItem> backgrounds = itemsOf<report::BoxItem>(page);
        for (const report::BoxItem& background : backgrounds) {
            EXPECT_EQ(background.fill, row % 2 == 0 ? QColor(Qt::white) : kTinted) << row;
            ++row;
        }
        for (const report::TextItem& item : reporttest::texts(page)) {
            bool isNumber = false;
            const int number = item.text.toInt(&isNumber);
            // The vertical bounds exclude the header and footer, so the page numbers and other
            // numbers there are not taken for account numbers.
            if (isNumber && item.rect.top() > 55 && item.rect.bottom() < 280) {
                numbers.push_back(number);
                EXPECT_EQ(item.style.alignment & Qt::AlignRight, Qt::AlignRight);
            }
        }
    }
    // 116 is one shaded row per account in the chart, the same count readAccountList returns
    // below.
    EXPECT_EQ(row, 116);
    std::vector<int> expected;
    for (const chart::Account& account : chart::accounts()) {
        expected.push_back(account.number);
    }
    // Numbers across all pages must come in exactly the order chart::accounts() yields them, with
    // none missing or repeated.
    EXPECT_EQ(numbers, expected);

    const report::Page& first = pages.front();
    EXPECT_EQ(reporttest::lineOf(first, only(first, "Bank 1")),
              QStringList({"101", "Bank 1", "1,234.50"}));
    EXPECT_EQ(reporttest::lineOf(first, only(first, "Bank 2")),
              QStringList({"102", "Bank 2", "0.00"}));
    for (const report::TextItem& amount : find(first, "1,234.50")) { // 100 and 101
        EXPECT_EQ(amount.rect.right(), only(first, "Huidig Saldo").rect.right());
    }
}

TEST_F(AccountList, AnEmptyTablePrintsOnePage) {
    // Even with no rows and default settings, one page carries the title twice, the column header
    // and page number 1.
    const std::vector<report::Page> pages = layOutAccountList({}, report::ReportSettings());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(find(pages[0], "Rekeningoverzicht van ").size(), 2u);
    EXPECT_EQ(find(pages[0], "Blad : 1").size(), 1u);
    EXPECT_EQ(find(pages[0], "Huidig Saldo").size(), 1u);
}

TEST_F(AccountList, ReadingLeavesTheTablesCursorWhereItWas) {
    // findKey puts the cursor on 401 so the test can see it restored after reading all 116 rows.
    ASSERT_TRUE(data_.rekeningtabel.findKey(401));
    const int position = data_.rekeningtabel.recNo();
    const std::vector<AccountListRow> rows = readAccountList(data_.rekeningtabel);
    EXPECT_EQ(rows.size(), 116u);
    EXPECT_EQ(data_.rekeningtabel.recNo(), position);
    EXPECT_EQ(data_.rekeningtabel.asInteger("Nummer"), 401);
}

// The letterhead's logos follow the three print-logo switches.
TEST_F(AccountList, LogosFollowTheSwitches) {
    // At 96 pixels per inch, 25.4/96 turns the fitted 355x150 pixels into the millimetre size
    // every printed logo must have.
    QImage logo(710, 300, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    state_.logoPath = QDir(admin_.path()).filePath("contribuutlogo.png");
    ASSERT_TRUE(logo.save(state_.logoPath));
    state_.fittedLogoSize = QSize(355, 150);
    const QSizeF size(355 * 25.4 / 96, 150 * 25.4 / 96);

    struct Case {
        bool print, left, right;
        std::vector<double> lefts;
    };
    // A left logo sits at 10 and a right one at 106. With printLogo off no logo prints, whatever
    // the side switches say, and with it on but both sides off none prints either.
    const std::vector<Case> cases = {{true, true, false, {10}},
                                     {true, false, true, {106}},
                                     {true, true, true, {10, 106}},
                                     {false, true, true, {}},
                                     {true, false, false, {}}};
    for (const Case& c : cases) {
        state_.printLogo = c.print;
        state_.printLogoLeft = c.left;
        state_.printLogoRight = c.right;
        for (const report::Page& page : TQuickReport02(data_, state_).pages()) {
            std::vector<double> lefts;
            for (const report::PictureItem& picture : itemsOf<report::PictureItem>(page)) {
                lefts.push_back(picture.rect.left());
                EXPECT_EQ(picture.rect.top(), 10);
                EXPECT_NEAR(picture.rect.width(), size.width(), 1e-9);
                EXPECT_NEAR(picture.rect.height(), size.height(), 1e-9);
                // The picture keeps the full 710x300 image; only its printed rectangle is scaled.
                EXPECT_EQ(picture.image.size(), logo.size());
            }
            EXPECT_EQ(lefts, c.lefts) << c.print << c.left << c.right;
        }
    }

    // A logo path naming a file that doesn't exist gives a page without pictures while the layout
    // itself still succeeds.
    state_.logoPath = QDir(admin_.path()).filePath("ontbreekt.jpg");
    state_.printLogoLeft = state_.printLogoRight = state_.printLogo = true;
    EXPECT_TRUE(itemsOf<report::PictureItem>(TQuickReport02(data_, state_).pages()[0]).empty());
}

} // namespace

/*
 * Checks how layOut turns a BandReport into pages. Detail bands flow down each page between a
 * repeated page header, column header and page footer, and a summary follows the last row. The
 * numbered fixture sizes every band so that rows per page can be worked out by hand, and
 * withSummary adds a summary band of a chosen height. Other tests cover alternating row fills,
 * landscape pages with custom margins, oversized bands, text fitting through fitted and textWidth,
 * and pictures, charts and rich text that are shifted only by the margins.
 */
#include "core/report/bandreport.h"
#include "core/report/textfit.h"
#include "support/reportsupport.h"

#include <gtest/gtest.h>

using namespace report;
using reporttest::find;
using reporttest::itemsOf;
using reporttest::only;
using reporttest::texts;
using reporttest::textsOf;

namespace {

class BandEngine : public ::testing::Test {
protected:
    // Text measuring needs fonts, which Qt only provides once a GUI application object exists, so
    // one is ensured before each test.
    void SetUp() override { reporttest::ensureGuiApplication(); }

    // A report of `rows` detail lines of 10 mm under a 10 mm page header and a 5 mm column
    // header, with a 5 mm footer: 25 rows fit a portrait page.
    static BandReport numbered(int rows) {
        BandReport report;
        // Called once per page with that page's number, so each header and footer names its own
        // page and a test can tell the pages apart.
        report.pageHeader = [](int page) {
            Band band;
            band.height = 10;
            band.text(QRectF(0, 0, 60, 10), QStringLiteral("Kop %1").arg(page));
            return band;
        };
        report.columnHeader.height = 5;
        report.columnHeader.text(QRectF(0, 0, 60, 5), QStringLiteral("Kolom"));
        report.rowCount = rows;
        // The row index is zero-based and the text shows row + 1, so row 0 reads Regel 1 and a
        // test can count rows in print order.
        report.detail = [](int row) {
            Band band;
            band.height = 10;
            band.text(QRectF(0, 0, 60, 10), QStringLiteral("Regel %1").arg(row + 1));
            return band;
        };
        report.pageFooter = [](int page) {
            Band band;
            band.height = 5;
            band.text(QRectF(0, 0, 60, 5), QStringLiteral("Voet %1").arg(page));
            return band;
        };
        return report;
    }

    static BandReport withSummary(int rows, double summaryHeight) {
        BandReport report = numbered(rows);
        report.summary.height = summaryHeight;
        report.summary.text(QRectF(0, 0, 60, summaryHeight), QStringLiteral("Samenvatting"));
        return report;
    }
};

TEST_F(BandEngine, RowsFlowOverPagesWithHeadersAndFootersOnEach) {
    const std::vector<Page> pages = layOut(numbered(60));
    ASSERT_EQ(pages.size(), 3u);
    int expectedRow = 1;
    for (const Page& page : pages) {
        const QString n = QString::number(page.number);
        EXPECT_EQ(page.size, QSizeF(210, 297));
        // The portrait layout puts the page header at the 10 mm margin, the column header below it
        // at 20 and the rows from 25, while the footer ends 10 mm above the page bottom at 287.
        EXPECT_EQ(only(page, "Kop " + n).rect.topLeft(), QPointF(10, 10));
        EXPECT_EQ(only(page, "Kolom").rect.top(), 20);
        EXPECT_EQ(only(page, "Voet " + n).rect.bottom(), 287);
        for (const TextItem& item : texts(page)) {
            if (item.text.startsWith("Regel")) {
                EXPECT_EQ(item.text, QStringLiteral("Regel %1").arg(expectedRow++));
                // Rows must stay between the end of the column header at 25 and the top of the
                // footer at 287 - 5 = 282.
                EXPECT_GE(item.rect.top(), 25);
                EXPECT_LE(item.rect.bottom(), 282);
            }
        }
    }
    EXPECT_EQ(expectedRow, 61);
    // Page 1 holds rows 1 to 25 and page 2 begins with row 26, so the break falls exactly where
    // the 257 mm between 25 and 282 runs out.
    EXPECT_EQ(find(pages[0], "Regel 25").size(), 1u);
    EXPECT_EQ(find(pages[1], "Regel 26").size(), 1u);
}

TEST_F(BandEngine, AReportWithoutRowsPrintsOnePage) {
    const std::vector<Page> pages = layOut(withSummary(0, 8));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textsOf(pages[0]), QStringList({"Kop 1", "Kolom", "Voet 1", "Samenvatting"}));
    // With no rows the summary sits straight under the column header, and the only page still
    // carries a header and a footer.
    EXPECT_EQ(only(pages[0], "Samenvatting").rect.top(), 25);
}

TEST_F(BandEngine, SummaryFollowsTheLastRowOrStartsANewPage) {
    struct Case {
        int rows;
        double summaryHeight;
        size_t pages;
        double summaryTop;
    };
    // 10 rows end at 125 mm; 25 rows fill the page to 275 mm, where 7 mm still fit and 8 do not.
    for (const Case& c : {Case{10, 8, 1, 125}, Case{25, 7, 1, 275}, Case{25, 8, 2, 25}}) {
        const std::vector<Page> pages = layOut(withSummary(c.rows, c.summaryHeight));
        ASSERT_EQ(pages.size(), c.pages) << c.rows << " rows";
        // For 25 rows and an 8 mm summary, the summary moves to page 2 below that page's headers
        // at 25, and that page gets the footer Voet 2.
        EXPECT_EQ(only(pages.back(), "Samenvatting").rect.top(), c.summaryTop);
        EXPECT_EQ(find(pages.back(), QStringLiteral("Voet %1").arg(c.pages)).size(), 1u);
    }
}

TEST_F(BandEngine, RowBackgroundsAlternateFromTheFirstRowAcrossPages) {
    BandReport report = numbered(30);
    report.rowBackgrounds = {QColor(Qt::white), QColor(226, 226, 241)};
    const std::vector<Page> pages = layOut(report);
    int row = 0;
    for (const Page& page : pages) {
        for (const BoxItem& box : itemsOf<BoxItem>(page)) {
            EXPECT_EQ(box.fill, row % 2 == 0 ? QColor(Qt::white) : QColor(226, 226, 241));
            // Each box spans the band width, 210 - 10 - 10 = 190, and the row's 10 mm height.
            EXPECT_EQ(box.rect.width(), 190);
            EXPECT_EQ(box.rect.height(), 10);
            ++row;
        }
    }
    EXPECT_EQ(row, 30);
    // Row 26, the first of page 2, goes on from row 25: tinted.
    EXPECT_EQ(itemsOf<BoxItem>(pages[1]).front().fill, QColor(226, 226, 241));
}

TEST_F(BandEngine, LandscapeAndMarginsPlaceTheBands) {
    BandReport report = numbered(20);
    report.orientation = QPageLayout::Landscape;
    report.margins = QMarginsF(15, 20, 25, 12);
    EXPECT_EQ(bandWidth(report), 297 - 15 - 25);
    const std::vector<Page> pages = layOut(report);
    ASSERT_EQ(pages.size(), 2u); // (210 - 20 - 12 - 10 - 5 - 5) / 10 = 15 rows a page
    EXPECT_EQ(pages[0].size, QSizeF(297, 210));
    EXPECT_EQ(only(pages[0], "Kop 1").rect.topLeft(), QPointF(15, 20));
    // The footer ends at the bottom margin: 210 - 12 = 198.
    EXPECT_EQ(only(pages[0], "Voet 1").rect.bottom(), 198);
    EXPECT_EQ(find(pages[1], "Regel 16").size(), 1u);
}

TEST_F(BandEngine, ABandTallerThanThePageStillPrintsOnce) {
    BandReport report = numbered(2);
    report.detail = [](int row) {
        Band band;
        band.height = 400;
        band.text(QRectF(0, 0, 60, 10), QStringLiteral("Regel %1").arg(row + 1));
        return band;
    };
    const std::vector<Page> pages = layOut(report);
    // A 400 mm detail band fits no page, yet each such row still takes exactly one page of its own
    // instead of being dropped or repeated.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(find(pages[0], "Regel 1").size(), 1u);
    EXPECT_EQ(find(pages[1], "Regel 2").size(), 1u);
}

TEST_F(BandEngine, TextsAreFittedToTheirFields) {
    TextStyle name;
    TextStyle amount;
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    amount.fit = Fit::Shrink;
    const QString longName = QStringLiteral("Vrijwilligersvergoeding en reiskosten bestuur");
    const double nameWidth = textWidth(longName, name);

    const TextItem fits = fitted({QRectF(0, 0, nameWidth + 5, 5), longName, name});
    EXPECT_EQ(fits.text, longName);

    const TextItem cut = fitted({QRectF(0, 0, nameWidth / 2, 5), longName, name});
    EXPECT_TRUE(longName.startsWith(cut.text));
    EXPECT_GT(cut.text.size(), 10);
    EXPECT_LT(cut.text.size(), longName.size());
    EXPECT_LE(textWidth(cut.text, name), nameWidth / 2);
    // The cut is the longest prefix that fits: one more character takes the width past 98 % of the
    // field.
    EXPECT_GT(textWidth(longName.left(cut.text.size() + 1), name), nameWidth / 2 * 0.98);

    const QString figure = QStringLiteral("€ 12,345,678.90");
    // Shrink keeps every character and lowers the point size until the 15 mm field holds the
    // figure, and it keeps the style's alignment.
    const TextItem shrunk = fitted({QRectF(0, 0, 15, 5), figure, amount});
    EXPECT_EQ(shrunk.text, figure);
    EXPECT_LT(shrunk.style.pointSize, amount.pointSize);
    EXPECT_LE(textWidth(shrunk.text, shrunk.style), 15);
    EXPECT_EQ(shrunk.style.alignment, amount.alignment);
}

TEST_F(BandEngine, PlacedTextsAreFitted) {
    BandReport report;
    report.rowCount = 1;
    report.detail = [](int) {
        Band band;
        band.height = 5;
        band.text(QRectF(0, 0, 10, 5), QStringLiteral("Een veel te lange naam voor dit veld"));
        return band;
    };
    // layOut fits each placed text itself, cutting this one to a prefix that fits in 10 mm.
    const TextItem placed = texts(layOut(report)[0]).front();
    EXPECT_LE(textWidth(placed.text, placed.style), 10);
    EXPECT_TRUE(placed.text.startsWith("Een"));
}

TEST_F(BandEngine, PicturesChartsAndRichTextKeepTheirPlaces) {
    BandReport report;
    report.pageHeader = [](int) {
        Band band;
        band.height = 30;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        band.picture(QRectF(5, 0, 40, 20), logo);
        band.add(ChartItem{QRectF(50, 0, 80, 30), QStringLiteral("Grafiek"), {}});
        band.add(RichTextItem{QRectF(140, 0, 50, 30), QStringLiteral("<b>Brief</b>")});
        return band;
    };
    const Page page = layOut(report)[0];
    ASSERT_EQ(itemsOf<PictureItem>(page).size(), 1u);
    // Items keep their band-relative rectangles, shifted by the 10 mm left and top margins, so x 5
    // becomes 15 and y 0 becomes 10. The image keeps its 40 x 20 pixels.
    EXPECT_EQ(itemsOf<PictureItem>(page)[0].rect, QRectF(15, 10, 40, 20));
    EXPECT_EQ(itemsOf<PictureItem>(page)[0].image.size(), QSize(40, 20));
    ASSERT_EQ(itemsOf<ChartItem>(page).size(), 1u);
    EXPECT_EQ(itemsOf<ChartItem>(page)[0].rect, QRectF(60, 10, 80, 30));
    ASSERT_EQ(itemsOf<RichTextItem>(page).size(), 1u);
    EXPECT_EQ(itemsOf<RichTextItem>(page)[0].rect, QRectF(150, 10, 50, 30));
}

} // namespace

/*
 * Tests the member lists and the contributions overview. `add` appends fully filled member rows,
 * and `filter` can narrow the member table. Each report class is then built from data_ and state_
 * and rendered to pages, and the tests read the position, style and text of the page items. They
 * check the columns, orientation, header and footer of each list, the block layout of "Alles",
 * logo placement, following the filter, repeating headers on later pages, and the month squares of
 * the contributions overview. Reports are built only after the rows, filter and state are set,
 * because their pages are taken right away.
 */
#include "core/data/fieldnames.h"
#include "core/data/recordfilter.h"
#include "core/statements/overviewfilters.h"
#include "core/statements/printcontribut.h"
#include "core/statements/printleden.h"
#include "support/statementtest.h"

#include <QImage>
#include <gtest/gtest.h>

using reporttest::find;
using reporttest::lineOf;
using reporttest::only;

namespace {

// This title is printed above the columns and again in the footer of the column lists, so the
// tests count how often it occurs.
const QString kTitle = QStringLiteral("Ledenlijst van Schaakclub De Toren");

// Holds only the fields that differ between tests; `add` fills every other field with fixed
// values. paidMonths holds names of boolean fields to set to true.
struct Member {
    QString naam;
    QString voornaam = QStringLiteral("Anna");
    QString soortLid = QStringLiteral("Senior");
    std::vector<QString> paidMonths = {};
};

class MemberLists : public reporttest::ReportTest {
protected:
    // Appends one row and gives it fixed address, contact and contribution values, so that
    // expected lines can list them literally.
    void add(const Member& member) {
        DbfTable& table = data_.ledentabel;
        table.append();
        table.setString(field::kNaam, member.naam);
        table.setString(field::kVoornaam, member.voornaam);
        table.setString(field::kStraat, QStringLiteral("Dorpsstraat 1"));
        table.setString(field::kPcode, QStringLiteral("1234 AB"));
        table.setString(field::kPlaats, QStringLiteral("Ede"));
        table.setString(field::kEmail, QStringLiteral("a@b.nl"));
        table.setString(field::kBankGiro, QStringLiteral("NL91ABNA0417164300"));
        table.setString(field::kGebDatum, QStringLiteral("01-02-1990"));
        table.setString(field::kTelefoon1, QStringLiteral("0318-1"));
        table.setString(field::kTelefoon2, QStringLiteral("06-2"));
        table.setString(field::kSoortLid, member.soortLid);
        table.setString(field::kContributie, QStringLiteral("25,00"));
        for (int i = 1; i <= 10; ++i) {
            // The ten characteristic fields get "km1" to "km10", so each one can be found on the
            // page by its own text.
            table.setString(field::km(i), QStringLiteral("km%1").arg(i));
        }
        for (const QString& month : member.paidMonths) {
            table.setBoolean(month, true);
        }
        // Commits the appended row, so the reports built afterwards include it.
        table.post();
    }

    // Builds a condition from the filter boxes and a "Field=text" string such as "Naam=BERG". The
    // ASSERT inside this void helper ends only the helper: the failure is recorded, but the
    // calling test goes on with the table unfiltered.
    void filter(const std::vector<FilterBox>& boxes, const QString& fieldIsText) {
        const auto condition = overviewfilters::condition(boxes, fieldIsText);
        ASSERT_TRUE(condition.has_value());
        DbfTable& table = data_.ledentabel;
        // The predicate is bound to the table first, then filtering is switched on.
        table.setFilter(RecordFilter({*condition}).predicate(table));
        table.setFiltered(true);
    }

    struct Report {
        const char* name;
        std::vector<report::Page> pages;
    };
    // Builds all four reports at the moment of the call, so each one reflects the table, filter
    // and state as they are then. The names label failure messages.
    std::vector<Report> allLists() {
        return {{"Lijst 1", TQuickReport01(data_, state_).pages()},
                {"Lijst 2", TQuickReport10(data_, state_).pages()},
                {"Lijst 3", TQuickReport13(data_, state_).pages()},
                {"Alles", TQuickReport08(data_, state_).pages()}};
    }
};

// A page counts as landscape when it is wider than it is tall.
bool isLandscape(const report::Page& page) {
    return page.size.width() > page.size.height();
}

// The names printed in the name column of the column lists and after "Naam + vn:" in "Alles".
QStringList printedSurnames(const std::vector<report::Page>& pages) {
    QStringList names;
    for (const report::Page& page : pages) {
        const auto heading = find(page, QStringLiteral("Naam"));
        const auto label = find(page, QStringLiteral("Naam + vn:"));
        for (const report::TextItem& item : reporttest::texts(page)) {
            // In a column list, a name shares the left edge of the first "Naam" heading and stands
            // below it. Texts reading "Naam" are left out.
            if (!heading.empty() && item.rect.left() == heading.front().rect.left() &&
                item.rect.top() > heading.front().rect.bottom() && item.text != "Naam") {
                names << item.text;
            }
            for (const report::TextItem& naam : label) {
                // In "Alles" the surname starts where the label ends, within 0.1, on the same top.
                // Only the item directly after the label is taken, so "Jansen" is collected and
                // "Anna" is not.
                if (std::abs(item.rect.top() - naam.rect.top()) < 0.1 &&
                    std::abs(item.rect.left() - naam.rect.right()) < 0.1) {
                    names << item.text;
                }
            }
        }
    }
    return names;
}

TEST_F(MemberLists, EachColumnListHasItsColumnsOrientationAndFooter) {
    add({QStringLiteral("Jansen")});
    struct Case {
        std::vector<report::Page> pages;
        bool landscape;
        QStringList headings;
        QStringList line;
    };
    const std::vector<Case> cases = {
        {TQuickReport01(data_, state_).pages(),
         false,
         {"Naam", "Straat", "Pcode", "Woonplaats", "E-mail adres", "Geb.dat"},
         {"Jansen", "Dorpsstraat 1", "1234 AB", "Ede", "a@b.nl", "01-02-1990"}},
        {TQuickReport10(data_, state_).pages(),
         true,
         {"Naam", "Straat", "Pcode", "Woonplaats", "E-mail adres", "Soort lid", "Opmerk 1"},
         {"Jansen", "Dorpsstraat 1", "1234 AB", "Ede", "a@b.nl", "Senior", "km1"}},
        {TQuickReport13(data_, state_).pages(),
         true,
         {"Naam", "Voornaam", "Straat", "Pcode", "Woonplaats", "E-mail adres", "Telefoon 1",
          "Telefoon 2"},
         {"Jansen", "Anna", "Dorpsstraat 1", "1234 AB", "Ede", "a@b.nl", "0318-1", "06-2"}},
    };
    for (const Case& c : cases) {
        // With one member, each column list must fit on a single page.
        ASSERT_EQ(c.pages.size(), 1u);
        const report::Page& page = c.pages.front();
        EXPECT_EQ(isLandscape(page), c.landscape) << c.headings.join(',').toStdString();
        const report::TextItem naam = only(page, "Naam");
        EXPECT_EQ(lineOf(page, naam), c.headings);
        EXPECT_EQ(lineOf(page, only(page, "Jansen")), c.line);
        // Bold white headings on the blue strip, data in Arial Narrow.
        EXPECT_TRUE(naam.style.bold);
        EXPECT_EQ(naam.style.colour, QColor(Qt::white));
        const auto boxes = reporttest::itemsOf<report::BoxItem>(page);
        // The blue strip is a box filled (83, 83, 166) that contains the heading's centre and
        // spans at least the page width less 20.5.
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const report::BoxItem& box) {
            return box.fill == QColor(83, 83, 166) && box.rect.contains(naam.rect.center()) &&
                   box.rect.width() >= page.size.width() - 20.5;
        }));
        EXPECT_EQ(only(page, "Jansen").style.family, QStringLiteral("Arial Narrow"));
        // Grey title over the columns and grey footer at the bottom.
        const auto titles = find(page, kTitle);
        // The title occurs twice: once ending above the headings (the header) and once within 25
        // of the page bottom (the footer).
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_LE(titles[0].rect.bottom(), naam.rect.top());
        EXPECT_GT(titles[1].rect.top(), page.size.height() - 25);
        EXPECT_EQ(titles[0].style.colour, QColor(128, 128, 128));
        EXPECT_EQ(titles[1].style.colour, QColor(128, 128, 128));
        // mid(1) drops the footer's title and leaves the printing date and the page number.
        EXPECT_EQ(
            lineOf(page, titles[1]).mid(1),
            QStringList({"Datum : " + report::printedDate(QDate::currentDate()), "Blad : 1"}));
    }
}

TEST_F(MemberLists, AllesPrintsABlockWithEveryFieldAndNoFooter) {
    add({QStringLiteral("Jansen")});
    const std::vector<report::Page> pages = TQuickReport08(data_, state_).pages();
    ASSERT_EQ(pages.size(), 1u);
    const report::Page& page = pages.front();
    EXPECT_FALSE(isLandscape(page));
    EXPECT_EQ(find(page, kTitle).size(), 1u) << "the title, and no footer";
    EXPECT_TRUE(find(page, "Blad : 1").empty());
    EXPECT_TRUE(find(page, "Naam").empty()) << "no column header";
    EXPECT_EQ(
        lineOf(page, only(page, "Naam + vn:")),
        QStringList({"Naam + vn:", "Jansen", "Anna", "Contributie:", "25,00", "Kenmerk 2 tm 7:"}));
    EXPECT_EQ(lineOf(page, only(page, "Telefoon nr:")),
              QStringList({"Telefoon nr:", "0318-1", "06-2", "Kenmerk 1:", "km4", "km10"}));
    // mid(2, 2) compares only the third and fourth items of that line.
    EXPECT_EQ(lineOf(page, only(page, "Bank-giro:")).mid(2, 2),
              QStringList({"Bank-giro:", "NL91ABNA0417164300"}));
    // Characteristics 2 to 7 one under the other, under their label.
    const report::TextItem label = only(page, "Kenmerk 2 tm 7:");
    double above = label.rect.top();
    // km5 to km10 each start at the label's left edge and stand strictly below the one before, so
    // they form a single column under the label.
    for (int i = 5; i <= 10; ++i) {
        const report::TextItem value = only(page, QStringLiteral("km%1").arg(i));
        EXPECT_EQ(value.rect.left(), label.rect.left());
        EXPECT_GT(value.rect.top(), above);
        above = value.rect.top();
    }
    const auto lines = reporttest::itemsOf<report::LineItem>(page);
    // The line must be dotted and run more than 185 page units across.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const report::LineItem& line) {
        return line.style == Qt::DotLine && line.line.dx() > 185;
    })) << "each block starts with a dotted line across the page";
}

TEST_F(MemberLists, RightLogoStandsFurtherRightOnLandscapeLists) {
    TempDir dir;
    // A 40 × 20 image is written to a temporary file, and the state is set to print it, at that
    // fitted size, on the right.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.file("logo.png")));
    state_.logoPath = dir.file("logo.png");
    state_.fittedLogoSize = QSize(40, 20);
    state_.printLogoRight = true;
    for (const auto& [name, pages] : allLists()) {
        const auto pictures = reporttest::itemsOf<report::PictureItem>(pages.front());
        ASSERT_EQ(pictures.size(), 2u) << name;
        // Every list must carry exactly two pictures. The first starts at 10, and the right logo
        // starts 96 further on portrait pages and 182.8 further on landscape pages.
        const double right = isLandscape(pages.front()) ? 182.8 : 96.0;
        EXPECT_DOUBLE_EQ(pictures[0].rect.left(), 10.0) << name;
        EXPECT_DOUBLE_EQ(pictures[1].rect.left(), 10.0 + right) << name;
    }
}

TEST_F(MemberLists, AnEmptyTablePrintsOnePageWithItsHeader) {
    for (const auto& [name, pages] : allLists()) {
        // Even with no rows, each list prints one page with its title and no names.
        ASSERT_EQ(pages.size(), 1u) << name;
        EXPECT_FALSE(find(pages.front(), kTitle).empty()) << name;
        EXPECT_TRUE(printedSurnames(pages).isEmpty()) << name;
    }
    // List 1 prints its column header once, and the contributions overview prints its title twice.
    EXPECT_EQ(find(TQuickReport01(data_, state_).pages().front(), "Woonplaats").size(), 1u);
    const std::vector<report::Page> overview = TQuickReport03(data_, state_).pages();
    ASSERT_EQ(overview.size(), 1u);
    EXPECT_EQ(find(overview.front(), "Overzicht contributies van Schaakclub De Toren").size(), 2u);
}

TEST_F(MemberLists, TheListsFollowTheFilterInTheTablesOrder) {
    for (const char* naam : {"Zwart", "van den Berg", "Jansen", "Bergman", "Aberg"}) {
        add({naam});
    }
    // "Naam=BERG" keeps the three names that contain "berg" in any case. The expected order
    // differs from the order of `add`, so the lists follow the table's own order rather than
    // insertion order.
    filter(overviewfilters::members(), QStringLiteral("Naam=BERG"));
    for (const auto& [name, pages] : allLists()) {
        EXPECT_EQ(printedSurnames(pages), QStringList({"Aberg", "Bergman", "van den Berg"}))
            << name;
    }
}

TEST_F(MemberLists, AListOverManyPagesRepeatsItsHeaderOnEveryPage) {
    QStringList expected;
    for (int i = 0; i < 130; ++i) {
        // Zero-padding to three digits makes "Lid 009" sort before "Lid 010", so text order and
        // insertion order agree. 130 rows push every list onto at least two pages.
        const QString naam = QStringLiteral("Lid %1").arg(i, 3, 10, QLatin1Char('0'));
        add({naam});
        expected << naam;
    }
    for (const auto& [name, pages] : allLists()) {
        ASSERT_GE(pages.size(), 2u) << name;
        for (const report::Page& page : pages) {
            EXPECT_FALSE(find(page, kTitle).empty()) << name << " page " << page.number;
        }
        // No member may be dropped or repeated at a page break.
        EXPECT_EQ(printedSurnames(pages), expected) << name;
    }
    for (const report::Page& page : TQuickReport13(data_, state_).pages()) {
        // On every page, list 3 repeats all 8 headings and numbers the page in its footer.
        EXPECT_EQ(lineOf(page, only(page, "Naam")).size(), 8);
        EXPECT_FALSE(find(page, QStringLiteral("Blad : %1").arg(page.number)).empty());
    }
}

// The month squares of each printed member, January of last year first.
std::vector<std::vector<bool>> printedSquares(const report::Page& page) {
    // Squares are the 2 × 2 boxes. Sorting them by top and then left and cutting them into groups
    // of 36 assumes that each member's squares take consecutive places in that order.
    std::vector<report::BoxItem> squares;
    for (const report::BoxItem& box : reporttest::itemsOf<report::BoxItem>(page)) {
        if (std::abs(box.rect.width() - 2.0) < 0.01 && std::abs(box.rect.height() - 2.0) < 0.01) {
            squares.push_back(box);
        }
    }
    std::sort(squares.begin(), squares.end(), [](const auto& a, const auto& b) {
        return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
    });
    std::vector<std::vector<bool>> members;
    for (size_t i = 0; i < squares.size(); ++i) {
        // Each 36th square starts a new member, so 72 squares give two members.
        if (i % 36 == 0) {
            members.emplace_back();
        }
        EXPECT_EQ(squares[i].frame, QColor(Qt::black));
        // A black fill means paid. The frame must be black either way.
        members.back().push_back(squares[i].fill == QColor(Qt::black));
    }
    return members;
}

TEST_F(MemberLists, ContributionSquaresAreBlackForEveryMonthPaid) {
    const std::vector<QString>& all = contributionprint::monthFields();
    add({QStringLiteral("Alles betaald"), "A", "Senior", all});
    add({QStringLiteral("Gemengd"), "B", "Senior", {"Amrt", "jan", "VDEC"}});
    add({QStringLiteral("Niets betaald"), "C"});
    const std::vector<report::Page> pages = TQuickReport03(data_, state_).pages();
    ASSERT_EQ(pages.size(), 1u);
    const auto members = printedSquares(pages.front());
    ASSERT_EQ(members.size(), 3u);
    std::vector<bool> mixed(36, false);
    // The fields "Amrt", "jan" and "VDEC" are expected at places 2, 12 and 35 of the member's 36
    // squares.
    mixed[2] = mixed[12] = mixed[35] = true;
    EXPECT_EQ(members[0], std::vector<bool>(36, true));
    EXPECT_EQ(members[1], mixed);
    EXPECT_EQ(members[2], std::vector<bool>(36, false));
    const report::Page& page = pages.front();
    EXPECT_EQ(lineOf(page, only(page, "Gemengd")),
              QStringList({"Gemengd", "B", "contributie:", "25,00"}));
    // Each of the three member blocks carries "vorig jaar" and "volgend jaar" once.
    EXPECT_EQ(find(page, "vorig jaar").size(), 3u);
    EXPECT_EQ(find(page, "volgend jaar").size(), 3u);
    // The footer line holds three items.
    EXPECT_EQ(lineOf(page, find(page, "Blad : 1").front()).size(), 3);
}

TEST_F(MemberLists, TheContributionsOverviewFollowsTheKindOfMemberInAnyCase) {
    add({QStringLiteral("Een"), "A", "Jeugd"});
    add({QStringLiteral("Twee"), "B", "Senior"});
    add({QStringLiteral("Drie"), "C", "JEUGDLID"});
    add({QStringLiteral("Vier"), "D", "oud-jeugdlid"});
    // "SoortLid=jEuGd" matches regardless of case and anywhere in the value: Jeugd, JEUGDLID and
    // oud-jeugdlid match, Senior does not, which leaves three blocks of squares.
    filter(overviewfilters::contributions(), QStringLiteral("SoortLid=jEuGd"));
    const std::vector<report::Page> pages = TQuickReport03(data_, state_).pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(printedSquares(pages.front()).size(), 3u);
    for (const char* shown : {"Een", "Drie", "Vier"}) {
        EXPECT_EQ(find(pages.front(), shown).size(), 1u) << shown;
    }
    EXPECT_TRUE(find(pages.front(), "Twee").empty());
}

} // namespace

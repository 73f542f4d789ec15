/*
 * Prints, for every member, a block with name, first name, contribution and three boxes of twelve
 * squares for the previous, current and next year, each square filled black for a paid month.
 * memberMonths reads the member table row by row into MemberMonths, taking the paid flags in the
 * order of monthFields; layOut renders one block per member between a letterhead header and
 * footer. TQuickReport03::pages ties both to ledentabel and today's date.
 */
#include "core/statements/printcontribut.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/data/tableschemas.h"

namespace contributionprint {

const QString kTitleWords = QStringLiteral("Overzicht contributies van ");

namespace {

constexpr double kBlockHeight = 17.0;
constexpr double kLineHeight = 4.5;
// The boxes start 51 mm apart, the same as their width, so the three year boxes touch.
constexpr double kBoxLefts[] = {24.0, 75.0, 126.0};
constexpr double kBoxWidth = 51.0;
constexpr double kBoxTop = 5.5;
constexpr double kBoxHeight = 11.0;
constexpr double kSquare = 2.0;
// The last square starts at 2.5 + 11 × 4.2 = 48.7 mm and ends at 50.7 mm, inside the 51 mm box.
constexpr double kSquareStep = 4.2;
constexpr double kFirstSquare = 2.5; // from the box's left edge

const QString kYearCaptions[] = {QStringLiteral("vorig jaar"), QStringLiteral("dit jaar"),
                                 QStringLiteral("volgend jaar")};
const QString kMonthLetters[] = {"j", "f", "m", "a", "m", "j", "j", "a", "s", "o", "n", "d"};

report::TextStyle style(double points, Qt::Alignment alignment = Qt::AlignLeft) {
    report::TextStyle style;
    style.pointSize = points;
    style.alignment = alignment | Qt::AlignVCenter;
    return style;
}

// One year's framed box with its caption, the month letters and the twelve squares.
void addYear(report::Band& band, int year, const MemberMonths& member) {
    const double left = kBoxLefts[year];
    band.box(QRectF(left, kBoxTop, kBoxWidth, kBoxHeight), QColor(), QColor(Qt::black));
    band.text(QRectF(left, kBoxTop + 0.3, kBoxWidth, 3.2), kYearCaptions[year],
              style(7, Qt::AlignHCenter));
    for (int month = 0; month < 12; ++month) {
        const double x = left + kFirstSquare + month * kSquareStep;
        band.text(QRectF(x - 1.0, kBoxTop + 3.6, kSquare + 2.0, 3.0), kMonthLetters[month],
                  style(6, Qt::AlignHCenter));
        // Flags run year by year, twelve each: the current year (1) in March (2) is flag 14.
        const bool paid = member.paid[size_t(year * 12 + month)];
        band.box(QRectF(x, kBoxTop + 7.2, kSquare, kSquare),
                 paid ? QColor(Qt::black) : QColor(Qt::white), QColor(Qt::black), 0.15);
    }
}

report::Band block(const MemberMonths& member, double width) {
    report::Band band;
    band.height = kBlockHeight;
    // A thin dotted line across the page separates each member's block from the previous one.
    band.add(report::LineItem{QLineF(0, 0.3, width, 0.3), QColor(Qt::black), 0.2, Qt::DotLine});
    band.text(QRectF(0, 0.8, 57, kLineHeight), member.naam, style(9));
    band.text(QRectF(59, 0.8, 98, kLineHeight), member.voornaam, style(9));
    band.text(QRectF(159, 0.8, 17, kLineHeight), QStringLiteral("contributie:"), style(8));
    band.text(QRectF(176, 0.8, width - 176, kLineHeight), member.contributie,
              style(9, Qt::AlignRight));
    band.text(QRectF(0, kBoxTop + 3.0, 22, kLineHeight), QStringLiteral("maanden"), style(8));
    for (int year = 0; year < 3; ++year) {
        addYear(band, year, member);
    }
    return band;
}

} // namespace

const std::vector<QString>& monthFields() {
    // Built once: previous-year fields, then current, then next, the order the year * 12 + month
    // index in addYear expects.
    static const std::vector<QString> fields = [] {
        std::vector<QString> all;
        for (const auto* year : {&schemas::previousYearMonths(), &schemas::currentYearMonths(),
                                 &schemas::nextYearMonths()}) {
            all.insert(all.end(), year->begin(), year->end());
        }
        return all;
    }();
    return fields;
}

std::vector<MemberMonths> memberMonths(const DbfTable& members) {
    std::vector<MemberMonths> result;
    const int count = members.recordCount();
    result.reserve(size_t(count));
    // Rows are numbered from 1 to recordCount; each one gives one MemberMonths in stored order.
    for (int row = 1; row <= count; ++row) {
        const RecordView view = members.rowView(row);
        MemberMonths member{view.asString(field::kNaam), view.asString(field::kVoornaam),
                            view.asString(field::kContributie)};
        for (size_t flag = 0; flag < member.paid.size(); ++flag) {
            member.paid[flag] = view.asBoolean(monthFields()[flag]);
        }
        result.push_back(std::move(member));
    }
    return result;
}

std::vector<report::Page> layOut(const std::vector<MemberMonths>& members,
                                 const report::ReportSettings& settings) {
    report::BandReport report;
    const double width = report::bandWidth(report);
    // settings and members are captured by reference; they outlive report::layOut, which finishes
    // before this function returns.
    report.pageHeader = [&settings, width](int) {
        return report::letterhead::pageHeader(settings, kTitleWords, width);
    };
    report.rowCount = int(members.size());
    // The report's row index starts at 0 and selects the member directly.
    report.detail = [&members, width](int row) {
        return block(members[size_t(row)], width);
    };
    report.pageFooter = [&settings, width](int page) {
        return report::letterhead::pageFooter(settings, kTitleWords, page, width);
    };
    return report::layOut(report);
}

} // namespace contributionprint

TQuickReport03::TQuickReport03(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

std::vector<report::Page> TQuickReport03::pages() const {
    // The member list is a temporary that lives until the end of this full expression, long enough
    // for layOut to use the references it captures.
    return contributionprint::layOut(contributionprint::memberMonths(data_.ledentabel),
                                     report::reportSettings(state_, QDate::currentDate()));
}

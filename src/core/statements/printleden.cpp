/*
 * Builds the member list prints: three column lists and the "Alles" print with one block per
 * member. memberValues reads the chosen fields of each member row as strings. layOutColumnList and
 * layOutAll wrap those rows in a BandReport whose callbacks build the header, detail and footer
 * bands, and report::layOut then breaks them into pages. The callbacks hold references to the
 * settings, layout and rows, which is sound only because report::layOut runs before the function
 * that built them returns.
 */
#include "core/statements/printleden.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"

namespace memberlists {

const QString kTitleWords = QStringLiteral("Ledenlijst van ");

namespace {

const QColor kHeadingBlue(83, 83, 166);
constexpr double kHeadingHeight = 6.0;
constexpr double kRowHeight = 4.5;
constexpr double kPoints = 9.0;
constexpr double kBlockLine = 4.2;
// Block height: 2.0 above the first line for the dotted rule, seven lines of 4.2, and 1.0 below,
// giving 32.4 in all.
constexpr double kBlockHeight = 2.0 + 7 * kBlockLine + 1.0;

report::TextStyle headingStyle() {
    report::TextStyle style;
    style.pointSize = kPoints;
    style.bold = true;
    style.colour = QColor(Qt::white);
    return style;
}

report::TextStyle dataStyle() {
    report::TextStyle style;
    style.family = QStringLiteral("Arial Narrow");
    style.pointSize = kPoints;
    return style;
}

// A member's value in its field; an empty one adds nothing to the page.
void addValue(report::Band& band, const QRectF& rect, const QString& value) {
    // An empty value adds no text item to the band, rather than an empty one.
    if (!value.isEmpty()) {
        band.text(rect, value, dataStyle());
    }
}

report::TextStyle labelStyle() {
    report::TextStyle style;
    style.pointSize = 8;
    style.colour = report::letterhead::kGrey;
    return style;
}

report::Band columnHeader(const ColumnLayout& layout, double width) {
    report::Band band;
    // The band is 1.0 taller than the blue bar, which leaves a gap before the first row.
    band.height = kHeadingHeight + 1.0;
    band.box(QRectF(0, 0, width, kHeadingHeight), kHeadingBlue);
    for (const Column& column : layout.columns) {
        // Each heading is inset 0.5 from its column's left edge, and the width is cut by the same
        // amount so the text still ends at the column's right edge.
        band.text(QRectF(column.left + 0.5, 0, column.width - 0.5, kHeadingHeight), column.heading,
                  headingStyle());
    }
    return band;
}

report::Band columnDetail(const ColumnLayout& layout, const QStringList& values) {
    report::Band band;
    band.height = kRowHeight;
    // values must hold at least one entry per column, in column order. memberValues over
    // fieldsOf(layout) gives exactly that.
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const Column& column = layout.columns[i];
        addValue(band, QRectF(column.left + 0.5, 0, column.width - 0.5, kRowHeight),
                 values[qsizetype(i)]);
    }
    return band;
}

// The page header of every member list: logos, the title words and the association name in grey.
std::function<report::Band(int)> memberPageHeader(const report::ReportSettings& settings,
                                                  QPageLayout::Orientation orientation,
                                                  double width) {
    // settings is captured by reference, so it must outlive report::layOut. The page number is
    // ignored, so every page gets the same header. The right logo position depends on the
    // orientation.
    return [&settings, orientation, width](int) {
        return report::letterhead::pageHeader(settings, kTitleWords, width,
                                              report::letterhead::rightLogoLeft(orientation),
                                              report::letterhead::kGrey);
    };
}

// The field names come out in column order, which is the order columnDetail uses to index each
// row.
QStringList fieldsOf(const ColumnLayout& layout) {
    QStringList names;
    for (const Column& column : layout.columns) {
        names << column.fieldName;
    }
    return names;
}

// One label with its value on a line of an "Alles" block.
void labelled(report::Band& band, double left, double top, double labelWidth, const QString& label,
              const QString& value, double valueWidth) {
    band.text(QRectF(left, top, labelWidth, kBlockLine), label, labelStyle());
    addValue(band, QRectF(left + labelWidth, top, valueWidth, kBlockLine), value);
}

report::Band allBlock(const QStringList& values, double width) {
    // The row holds the fields in the order of allFields().
    enum : qsizetype {
        Naam,
        Voornaam,
        Straat,
        Pcode,
        Plaats,
        GebDatum,
        Email,
        Telefoon1,
        Telefoon2,
        Contributie,
        BankGiro,
        SoortLid,
        KM1,
        KM2,
        KM3,
        KM4,
        KM5
    };
    report::Band band;
    band.height = kBlockHeight;
    // A dotted rule across the full width at 0.5 separates this block from the one above.
    report::LineItem dotted{QLineF(0, 0.5, width, 0.5), QColor(Qt::black), 0.2, Qt::DotLine};
    band.add(dotted);
    const auto top = [](int line) {
        return 2.0 + line * kBlockLine;
    };

    // The label takes 0 to 22 and the name 22 to 46, so the first name starts at 47 on the same
    // line.
    labelled(band, 0, top(0), 22, QStringLiteral("Naam + vn:"), values[Naam], 24);
    addValue(band, QRectF(47, top(0), 22, kBlockLine), values[Voornaam]);
    const std::vector<std::pair<QString, qsizetype>> left = {
        {QStringLiteral("Straat:"), Straat},      {QStringLiteral("Pcode:"), Pcode},
        {QStringLiteral("Plaats:"), Plaats},      {QStringLiteral("Geb.datum:"), GebDatum},
        {QStringLiteral("E-mail adres:"), Email},
    };
    for (size_t i = 0; i < left.size(); ++i) {
        labelled(band, 0, top(int(i) + 1), 22, left[i].first, values[left[i].second], 47);
    }
    labelled(band, 0, top(6), 22, QStringLiteral("Telefoon nr:"), values[Telefoon1], 23);
    // The second telephone number follows the first, which ends at 22 + 23 = 45.
    addValue(band, QRectF(46, top(6), 23, kBlockLine), values[Telefoon2]);

    const std::vector<std::pair<QString, qsizetype>> middle = {
        {QStringLiteral("Contributie:"), Contributie}, {QStringLiteral("Bank-giro:"), BankGiro},
        {QStringLiteral("Soort Lid:"), SoortLid},      {QStringLiteral("Opmerking 1:"), KM1},
        {QStringLiteral("Opmerking 2:"), KM2},         {QStringLiteral("Opmerking 3:"), KM3},
        {QStringLiteral("Kenmerk 1:"), KM4},
    };
    for (size_t i = 0; i < middle.size(); ++i) {
        labelled(band, 71, top(int(i)), 19, middle[i].first, values[middle[i].second], 45);
    }

    band.text(QRectF(137, top(0), 53, kBlockLine), QStringLiteral("Kenmerk 2 tm 7:"), labelStyle());
    for (int i = 0; i < 6; ++i) {
        addValue(band, QRectF(137, top(i + 1), 53, kBlockLine), values[KM5 + i]);
    }
    return band;
}

} // namespace

// A function-local static, built once and returned by reference. MemberColumnList keeps only that
// reference. In portrait the columns end at 170 + 20 = 190.
const ColumnLayout& lijst1() {
    static const ColumnLayout layout{QPageLayout::Portrait,
                                     {{QStringLiteral("Naam"), field::kNaam, 0, 40},
                                      {QStringLiteral("Straat"), field::kStraat, 40, 40},
                                      {QStringLiteral("Pcode"), field::kPcode, 80, 18},
                                      {QStringLiteral("Woonplaats"), field::kPlaats, 98, 32},
                                      {QStringLiteral("E-mail adres"), field::kEmail, 130, 40},
                                      {QStringLiteral("Geb.dat"), field::kGebDatum, 170, 20}}};
    return layout;
}

// Landscape, with columns ending at 223 + 54 = 277.
const ColumnLayout& lijst2() {
    static const ColumnLayout layout{QPageLayout::Landscape,
                                     {{QStringLiteral("Naam"), field::kNaam, 0, 45},
                                      {QStringLiteral("Straat"), field::kStraat, 45, 45},
                                      {QStringLiteral("Pcode"), field::kPcode, 90, 18},
                                      {QStringLiteral("Woonplaats"), field::kPlaats, 108, 35},
                                      {QStringLiteral("E-mail adres"), field::kEmail, 143, 55},
                                      {QStringLiteral("Soort lid"), field::kSoortLid, 198, 25},
                                      {QStringLiteral("Opmerk 1"), field::km(1), 223, 54}}};
    return layout;
}

// Landscape, with columns ending at 247 + 30 = 277.
const ColumnLayout& lijst3() {
    static const ColumnLayout layout{QPageLayout::Landscape,
                                     {{QStringLiteral("Naam"), field::kNaam, 0, 40},
                                      {QStringLiteral("Voornaam"), field::kVoornaam, 40, 30},
                                      {QStringLiteral("Straat"), field::kStraat, 70, 42},
                                      {QStringLiteral("Pcode"), field::kPcode, 112, 18},
                                      {QStringLiteral("Woonplaats"), field::kPlaats, 130, 32},
                                      {QStringLiteral("E-mail adres"), field::kEmail, 162, 55},
                                      {QStringLiteral("Telefoon 1"), field::kTelefoon1, 217, 30},
                                      {QStringLiteral("Telefoon 2"), field::kTelefoon2, 247, 30}}};
    return layout;
}

std::vector<QStringList> memberValues(const DbfTable& members, const QStringList& fieldNames) {
    std::vector<QStringList> rows;
    const int count = members.recordCount();
    rows.reserve(size_t(count));
    // Rows are numbered 1 to recordCount inclusive. The result is indexed from 0, so table row n
    // ends up at rows[n - 1].
    for (int row = 1; row <= count; ++row) {
        const RecordView view = members.rowView(row);
        QStringList values;
        values.reserve(fieldNames.size());
        for (const QString& name : fieldNames) {
            values << view.asString(name);
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

std::vector<report::Page> layOutColumnList(const ColumnLayout& layout,
                                           const std::vector<QStringList>& rows,
                                           const report::ReportSettings& settings) {
    report::BandReport report;
    // The orientation is set before bandWidth is called, so the width fits the page as it is
    // turned.
    report.orientation = layout.orientation;
    const double width = report::bandWidth(report);
    report.pageHeader = memberPageHeader(settings, layout.orientation, width);
    report.columnHeader = columnHeader(layout, width);
    report.rowCount = int(rows.size());
    // The detail callback gets indexes 0 to rowCount - 1, one per member row. It keeps references
    // to layout and rows.
    report.detail = [&layout, &rows](int row) {
        return columnDetail(layout, rows[size_t(row)]);
    };
    report.pageFooter = [&settings, width](int page) {
        return report::letterhead::pageFooter(settings, kTitleWords, page, width);
    };
    return report::layOut(report);
}

const QStringList& allFields() {
    static const QStringList fields = {
        field::kNaam,      field::kVoornaam,    field::kStraat,   field::kPcode,
        field::kPlaats,    field::kGebDatum,    field::kEmail,    field::kTelefoon1,
        field::kTelefoon2, field::kContributie, field::kBankGiro, field::kSoortLid,
        field::km(1),      field::km(2),        field::km(3),     field::km(4),
        field::km(5),      field::km(6),        field::km(7),     field::km(8),
        field::km(9),      field::km(10)};
    return fields;
}

// Sets no column header and no page footer. The orientation stays at the BandReport default, and
// the width is taken from that.
std::vector<report::Page> layOutAll(const std::vector<QStringList>& rows,
                                    const report::ReportSettings& settings) {
    report::BandReport report;
    const double width = report::bandWidth(report);
    report.pageHeader = memberPageHeader(settings, report.orientation, width);
    report.rowCount = int(rows.size());
    report.detail = [&rows, width](int row) {
        return allBlock(rows[size_t(row)], width);
    };
    return report::layOut(report);
}

} // namespace memberlists

MemberColumnList::MemberColumnList(TDataModule1& data, const AppState& state,
                                   const memberlists::ColumnLayout& layout)
    : data_(data)
    , state_(state)
    , layout_(layout) {
}

std::vector<report::Page> MemberColumnList::pages() const {
    // Settings are built from the state with today's date as the print date.
    const report::ReportSettings settings = report::reportSettings(state_, QDate::currentDate());
    return memberlists::layOutColumnList(
        layout_, memberlists::memberValues(data_.ledentabel, memberlists::fieldsOf(layout_)),
        settings);
}

// The three list classes differ only in the static layout they pass on.
TQuickReport01::TQuickReport01(TDataModule1& data, const AppState& state)
    : MemberColumnList(data, state, memberlists::lijst1()) {
}

TQuickReport10::TQuickReport10(TDataModule1& data, const AppState& state)
    : MemberColumnList(data, state, memberlists::lijst2()) {
}

TQuickReport13::TQuickReport13(TDataModule1& data, const AppState& state)
    : MemberColumnList(data, state, memberlists::lijst3()) {
}

TQuickReport08::TQuickReport08(TDataModule1& data, const AppState& state)
    : data_(data)
    , state_(state) {
}

// Reads all 22 fields of allFields for each member, in the order allBlock's enum expects.
std::vector<report::Page> TQuickReport08::pages() const {
    const report::ReportSettings settings = report::reportSettings(state_, QDate::currentDate());
    return memberlists::layOutAll(
        memberlists::memberValues(data_.ledentabel, memberlists::allFields()), settings);
}

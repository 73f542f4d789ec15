/*
 * Turns the program state into ReportSettings and builds the letterhead bands shared by the
 * reports: logo pictures, the header title and the grey footer of fixed-width fields. All
 * positions are millimetres within a band. The logo's pixel size becomes paper size at 96 pixels
 * per inch.
 */
#include "core/report/letterhead.h"

#include "core/settings/appstate.h"

#include <QImageReader>

namespace report {

ReportSettings reportSettings(const AppState& state, QDate printDate) {
    ReportSettings settings;
    settings.associationName = state.associationName;
    settings.printYear = state.printYear;
    if (!state.logoPath.isEmpty()) {
        // The logo file is read again on every call. A file that cannot be read leaves a null
        // image, and addLogos then prints no logo.
        settings.logo = QImageReader(state.logoPath).read();
    }
    settings.logoPixels = state.fittedLogoSize;
    settings.leftLogo = state.printLogo && state.printLogoLeft;
    settings.rightLogo = state.printLogo && state.printLogoRight;
    settings.numberFormat = state.numberFormat;
    settings.printDate = printDate;
    return settings;
}

QString printedDate(QDate date) {
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

namespace letterhead {

namespace {

// At this ratio, 96 pixels make 25.4 mm, one inch.
constexpr double kMillimetresPerPixel = 25.4 / 96.0;

} // namespace

QSizeF logoSize(const ReportSettings& settings) {
    return QSizeF(settings.logoPixels) * kMillimetresPerPixel;
}

double rightLogoLeft(QPageLayout::Orientation orientation) {
    return orientation == QPageLayout::Landscape ? kRightLogoLeftLandscape : kRightLogoLeft;
}

void addLogos(Band& band, const ReportSettings& settings, double rightLogo) {
    // A missing picture or an empty fitted size prints neither logo, whatever the switches say.
    if (settings.logo.isNull() || settings.logoPixels.isEmpty()) {
        return;
    }
    const QSizeF size = logoSize(settings);
    if (settings.leftLogo) {
        band.picture(QRectF(QPointF(0, 0), size), settings.logo);
    }
    if (settings.rightLogo) {
        band.picture(QRectF(QPointF(rightLogo, 0), size), settings.logo);
    }
}

Band pageHeader(const ReportSettings& settings, const QString& titleWords, double width,
                double rightLogo, const QColor& titleColour) {
    Band band;
    band.height = kHeaderHeight;
    addLogos(band, settings, rightLogo);
    TextStyle title;
    title.pointSize = 14;
    title.bold = true;
    title.colour = titleColour;
    // The title line is 7 mm high and sits 1 mm under the logo area, across the full band width.
    band.text(QRectF(0, kLogoAreaHeight + 1, width, 7), titleWords + settings.associationName,
              title);
    return band;
}

Band footerBand(double width, const std::vector<FooterField>& left,
                const std::vector<FooterField>& right) {
    Band band;
    band.height = kFooterHeight;
    band.line(QLineF(0, 1, width, 1), kGrey, 0.2);
    TextStyle style;
    style.pointSize = 8;
    style.colour = kGrey;
    double x = 0;
    // Left fields are placed from the left edge, each followed by a 2 mm gap.
    for (const FooterField& field : left) {
        band.text(QRectF(x, 2, field.width, 5), field.text, style);
        x += field.width + 2;
    }
    style.alignment = Qt::AlignRight | Qt::AlignVCenter;
    x = width;
    // Right fields are walked from last to first, so the last one ends at the right edge. Example:
    // on a 190 mm band with fields of 45 and 20 mm, "Blad" takes 170–190 and "Datum" takes
    // 123–168.
    for (auto field = right.rbegin(); field != right.rend(); ++field) {
        x -= field->width;
        band.text(QRectF(x, 2, field->width, 5), field->text, style);
        x -= 2;
    }
    return band;
}

Band pageFooter(const ReportSettings& settings, const QString& titleWords, int page, double width) {
    // The name field is the band width less 72 mm. The right fields and their gap take 67 mm,
    // which leaves 5 mm between. On a 190 mm band the name field is 118 mm.
    return footerBand(width, {{titleWords + settings.associationName, width - 72}},
                      {{QStringLiteral("Datum : ") + printedDate(settings.printDate), 45},
                       {QStringLiteral("Blad : %1").arg(page), 20}});
}

} // namespace letterhead

} // namespace report

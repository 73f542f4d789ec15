#pragma once

#include "core/report/bandreport.h"
#include "core/settings/numberformat.h"

#include <QDate>
#include <QImage>

struct AppState;

namespace report {

// What every report takes from the program's state when it is produced.
struct ReportSettings {
    QString associationName;
    QString printYear; // as the user typed it
    QImage logo;       // null when the logo file is missing or not a picture
    QSize logoPixels;  // the fitted logo size
    bool leftLogo = false;
    bool rightLogo = false;
    NumberFormat numberFormat;
    QDate printDate;
};

// Reads the logo picture afresh. The left logo prints only with "Printen logo" and "Printen logo
// links" both on, the right one only with "Printen logo" and "Printen logo rechts".
ReportSettings reportSettings(const AppState& state, QDate printDate);

// The date as printed on the reports: 05-03-2026.
QString printedDate(QDate date);

// The shared letterhead of the reports: two logo frames at the top of the page header, the
// title words and the association name under them, and the page footer.
namespace letterhead {

constexpr double kRightLogoLeft = 96.0;           // mm from the left margin, portrait
constexpr double kRightLogoLeftLandscape = 182.8; // on a landscape page
constexpr double kLogoAreaHeight = 40.0;
constexpr double kHeaderHeight = 48.0;
constexpr double kFooterHeight = 8.0;
// The grey of the footers, and of the titles of the reports whose titles print grey.
inline const QColor kGrey{128, 128, 128};

// The logo size on paper: the fitted size in pixels at 96 pixels per inch.
QSizeF logoSize(const ReportSettings& settings);

// Where the right logo frame starts on a page of that orientation.
double rightLogoLeft(QPageLayout::Orientation orientation);

// The logo frames that the switches let print, at the top of the band.
void addLogos(Band& band, const ReportSettings& settings, double rightLogo = kRightLogoLeft);

// Logos, then the title words followed by the association name.
Band pageHeader(const ReportSettings& settings, const QString& titleWords, double width,
                double rightLogo = kRightLogoLeft, const QColor& titleColour = QColor(Qt::black));

// A text of the footer line in a field of its own width.
struct FooterField {
    QString text;
    double width;
};

// The grey footer line under a thin rule: the `left` fields side by side from the left edge, the
// `right` ones ending at the right edge.
Band footerBand(double width, const std::vector<FooterField>& left,
                const std::vector<FooterField>& right);

// The title words with the association name, "Datum :" with the print date, "Blad :" with the
// page number.
Band pageFooter(const ReportSettings& settings, const QString& titleWords, int page, double width);

} // namespace letterhead

} // namespace report

#pragma once

#include "core/settings/numberformat.h"

#include <QSize>
#include <QString>

// The values the whole program shares for the run, set by the main screen and read by the
// function screens and reports. Created by main() and handed to whoever needs it.
struct AppState {
    QString dataDirectory;
    QString helpFilePath;
    QString programPath;
    bool financialDataChanged = false;

    QString associationName;
    QString mainTitle; // the main screen's window title, which the function screens repeat
    QString logoPath;
    QSize fittedLogoSize;
    bool printLogo = true;
    bool printLogoLeft = true;
    bool printLogoRight = false;

    NumberFormat numberFormat;
    int firstMonth = 1;

    double ledgerDifference = 0.0;
    bool ledgerBalanced = true;

    // The print year: any text the user types in the main screen's field of this length.
    static constexpr int kPrintYearLength = 20;
    QString printYear;
};

#pragma once

#include <QSize>

// Fits the association's logo into at most 355 × 150 pixels, keeping its proportions; smaller
// pictures keep their size. Rounding is to the nearest integer, halves to the even neighbour.
QSize fitLogo(QSize picture);

// The left edge of the logo on the main screen: centred on x = 440.
int logoLeft(int fittedWidth);

// Round half to even, as the fitting rules ask.
int roundHalfEven(double value);

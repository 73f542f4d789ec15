#pragma once

#include "core/report/reportitems.h"

#include <QFont>

// Fonts of report texts, their measuring in millimetres, and fitting a text to its field.
// Measuring needs a QGuiApplication (the font database).
namespace report {

// The font of a style, unhinted so that it keeps its proportions on every device.
QFont fontOf(const TextStyle& style);

// The width of the text in the style's font, in millimetres.
double textWidth(const QString& text, const TextStyle& style);

// The item as it prints: unchanged when the text fits its field; otherwise cut (Fit::Clip) or
// set in smaller type (Fit::Shrink).
TextItem fitted(TextItem item);

} // namespace report

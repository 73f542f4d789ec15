#pragma once

#include <QColor>

// Converts a Windows colour value, as stored in the settings and used for the screen colours:
// red in the low byte, green in the middle byte, blue in the high byte (255 is red).
QColor winColor(quint32 value);

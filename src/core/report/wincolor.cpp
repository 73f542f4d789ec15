/*
 * Splits a Windows colour value into its red, green and blue bytes.
 */
#include "core/report/wincolor.h"

QColor winColor(quint32 value) {
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

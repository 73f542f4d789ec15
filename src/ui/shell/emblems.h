#pragma once

#include "core/shell/emblem.h"

#include <QPixmap>

// The emblem pictures of the main screen's logo area, drawn rather than shipped as files.
QPixmap emblemPixmap(Emblem emblem, int size);
// The picture of the start-up window.
QPixmap splashPixmap(QSize size);

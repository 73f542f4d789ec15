/*
 * Scales a logo's size so that it fits 355 × 150 pixels, and centres it horizontally.
 */
#include "core/shell/logofit.h"

#include <cmath>

namespace {
constexpr int kMaxWidth = 355;
constexpr int kMaxHeight = 150;
constexpr int kLogoCentre = 440;
} // namespace

int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

QSize fitLogo(QSize picture) {
    const int w = picture.width();
    const int h = picture.height();
    // Non-positive sizes are returned unchanged.
    if ((w <= kMaxWidth && h <= kMaxHeight) || w <= 0 || h <= 0) {
        return picture;
    }
    int width = 0;
    int height = 0;
    if (h > w) {
        height = kMaxHeight;
        width = roundHalfEven(double(w) / h * kMaxHeight);
    } else {
        width = kMaxWidth;
        height = roundHalfEven(double(h) / w * kMaxWidth);
    }
    // Second pass, e.g. 400 × 200: width 355, height 177.5 rounds to 178, still too tall, so width
    // becomes 150 / 178 × 355 ≈ 299.2, which rounds to 299.
    if (height > kMaxHeight) {
        width = roundHalfEven(double(kMaxHeight) / height * width);
        height = kMaxHeight;
    }
    if (width > kMaxWidth) {
        height = roundHalfEven(double(kMaxWidth) / width * height);
        width = kMaxWidth;
    }
    return QSize(width, height);
}

int logoLeft(int fittedWidth) {
    return roundHalfEven(kLogoCentre - fittedWidth / 2.0);
}

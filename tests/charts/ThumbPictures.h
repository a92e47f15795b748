#pragma once

#include "charts/SliderThumbs.h"

#include <QColor>
#include <QImage>

// Thumb pictures of a chosen width, filled in one colour each, so a render shows where the thumb went.
inline SliderThumbs testThumbs(int width, int height = 11) {
    auto picture = [&](QColor colour) {
        auto image = std::make_shared<QImage>(width, height, QImage::Format_ARGB32);
        image->fill(colour);
        return std::shared_ptr<const QImage>(image);
    };
    return SliderThumbs(picture(QColor(0x12, 0x34, 0xAB)), picture(QColor(0x99, 0x88, 0x77)));
}

inline QRgb rgbAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

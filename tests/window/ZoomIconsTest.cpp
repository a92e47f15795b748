#include "window/ZoomIcons.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage draw(void (*icon)(QPainter&, int, int)) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setPen(Qt::black);
    icon(g, 16, 16);
    return image;
}

bool black(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::black);
}

} // namespace

TEST(ZoomIcons, SmallIconHasThreePeaksAndLargeIconOne) {
    const QImage small = draw(&ZoomIcons::DrawSmall);
    for (const int stem : {2, 7, 12}) {
        EXPECT_TRUE(black(small, stem, 14)) << stem; // the stem
        EXPECT_TRUE(black(small, stem, 6)) << stem;  // just under the peak at (stem, 5)
        EXPECT_FALSE(black(small, stem, 3)) << stem; // above it
    }
    EXPECT_TRUE(black(small, 0, 0)); // the frame
    EXPECT_TRUE(black(small, 15, 15));
    const QImage large = draw(&ZoomIcons::DrawLarge);
    EXPECT_TRUE(black(large, 7, 13)); // the stem from 16 up to 11
    EXPECT_TRUE(black(large, 7, 2));  // the peak at (7, 1)
    EXPECT_FALSE(black(large, 2, 8)); // outside the triangle (4, 11)-(7, 1)-(11, 11)
    EXPECT_TRUE(black(large, 5, 10));
}

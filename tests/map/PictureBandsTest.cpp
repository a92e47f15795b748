// A map picture drawn in bands on several threads: the bands cover the part exactly, leave the pixels of one
// painter, and an exception from any band reaches the caller once every band has ended.
#include "map/PictureBands.h"
#include "map/TrackDrawing.h"

#include "MapTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

#include <atomic>
#include <stdexcept>

namespace {

// The size is given in device-independent pixels and scaled by the ratio for the backing image, so
// a painter draws in the same coordinates at every density.
QImage whitePicture(QSize size, qreal ratio) {
    QImage picture(size * ratio, QImage::Format_RGB16);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    return picture;
}

TEST(PictureBands, LargePartsAreSharedInBandsThatCoverThemTopToBottomOnWholePixels) {
    struct Case {
        const char* name;
        qreal ratio;
        QRect part;
        int mostBands;
        int bands;
    };
    // With at most four bands, 320 rows split into four bands of 80. No band goes below 64 rows,
    // so 200 rows give three bands. 127 rows cannot make two bands of 64, so they stay one band.
    const Case cases[] = {
        {"four of 80 rows", 1.0, QRect(0, 0, 1024, 320), 4, 4},
        {"a 2x screen", 2.0, QRect(10, 7, 1000, 301), 4, 4},
        {"no band below 64 rows", 1.0, QRect(0, 0, 1024, 200), 4, 3},
        {"too low to share", 1.0, QRect(0, 100, 1024, 127), 4, 1},
        {"a strip scrolled into view", 1.0, QRect(0, 0, 24, 870), 4, 1},
        {"one core", 1.0, QRect(0, 0, 1024, 320), 1, 1},
        {"never more than the most", 1.0, QRect(0, 0, 1024, 1000), 16, PictureBands::kMostBands},
        {"a fractional density", 1.5, QRect(0, 0, 1024, 320), 4, 1},
    };
    for (const Case& c : cases) {
        const QImage picture = whitePicture(QSize(1100, 1000), c.ratio);
        const std::vector<QRect> bands = PictureBands::BandsOf(picture, c.part, c.mostBands);
        ASSERT_EQ(static_cast<int>(bands.size()), c.bands) << c.name;
        // Each band must start on the row after the last one ended and span the part's full width,
        // and the last band must end on the part's bottom row. Together the bands cover the part
        // with no gap and no overlap.
        int32_t top = c.part.top();
        for (const QRect& band : bands) {
            EXPECT_EQ(band.top(), top) << c.name;
            EXPECT_EQ(band.left(), c.part.left()) << c.name;
            EXPECT_EQ(band.width(), c.part.width()) << c.name;
            top = band.bottom() + 1;
        }
        EXPECT_EQ(top, c.part.bottom() + 1) << c.name;
    }
}

class PictureBandsTest : public ::testing::Test, private WithMapTestApp {};

// Laps whose ribbons overlap and cross the bands' edges, drawn in bands and by one painter.
TEST_F(PictureBandsTest, TrackDrawnInBandsLeavesThePixelsOfOnePainter) {
    const auto entry = makeEntry(makeTrack({.shape = TrackShape::FigureEight,
                                            .samples = 2400,
                                            .latG = 1.2,
                                            .longG = {0.5, 0.2, -0.1, -0.6, -0.3, 0.05, 0.3},
                                            .straights = 4,
                                            .laps = 3}),
                                 true, 420, 320);
    const RealRect area = entry->Area();
    const TrackDrawing::WholeTrack track(*entry, area.iLeft(), area.iTop(), {});
    const QSize size(420, 320);
    for (const qreal ratio : {1.0, 2.0}) {
        QImage expected = whitePicture(size, ratio);
        {
            QPainter g(&expected);
            track.Draw(g);
        }
        for (const QRect& part : {QRect(QPoint(0, 0), size), QRect(13, 37, 300, 270)}) {
            QImage drawn = whitePicture(size, ratio);
            // The first callback clips each band's painter to its band. The second draws the track
            // and is given the band, so it can leave out what lies outside.
            PictureBands::Paint(
                drawn, part, [](QPainter& g, const QRect& band) { g.setClipRect(band); },
                [&track](QPainter& g, const QRect& band) { track.Draw(g, band); }, 4);
            // The part is in logical pixels, so it is scaled before the image is cut: at ratio 2
            // the part at 13, 37 starts at pixel 26, 74.
            const QRect pixels(part.topLeft() * ratio, part.size() * ratio);
            EXPECT_TRUE(drawn.copy(pixels) == expected.copy(pixels))
                << "ratio " << ratio << ", part at " << part.y();
        }
    }
}

// The other bands go on after the failure, so the caller must wait for them before it raises the exception.
TEST_F(PictureBandsTest, ExceptionFromABandReachesTheCallerOnceEveryBandHasEnded) {
    QImage picture = whitePicture(QSize(1024, 320), 1.0);
    const std::vector<QRect> bands = PictureBands::BandsOf(picture, picture.rect(), 4);
    ASSERT_EQ(bands.size(), 4u);
    for (const size_t failing : {size_t{0}, size_t{2}}) {
        std::atomic<bool> failed{false};
        std::atomic<int> ended{0};
        // The failing band throws at once. Every other band waits up to a second for that failure
        // and then 20 ms more before it paints, so it is still running when the exception is
        // raised.
        const auto draw = [&](QPainter& g, const QRect& band) {
            if (band == bands[failing]) {
                failed = true;
                throw std::runtime_error("band failed");
            }
            QElapsedTimer waited;
            waited.start();
            while (!failed && waited.elapsed() < 1000) {
                QThread::yieldCurrentThread();
            }
            QThread::msleep(20);
            g.fillRect(band, Qt::black);
            ++ended;
        };
        EXPECT_THROW(PictureBands::Paint(
                         picture, picture.rect(), [](QPainter&, const QRect&) {}, draw, 4),
                     std::runtime_error)
            << "band " << failing;
        // All three other bands must have ended, and no painter may still be open on the picture,
        // before Paint rethrows.
        EXPECT_EQ(ended.load(), 3) << "band " << failing;
        EXPECT_FALSE(picture.paintingActive()) << "band " << failing;
    }
}

} // namespace

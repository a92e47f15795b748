/*
 * Checks how computed points become drawing points. PixelRunStarts keeps the first index of each
 * run of points that round to the same pixel. CalcDataPoints places the kept points scaled by the
 * zoom and moved by a 20-unit margin. PlaceTimePoint scales one point without the margin, and
 * CalcBeaconPoints places beacon samples with it. The last test checks a prepared SessionEntry,
 * where every drawing and beacon point equals the time-point lookup for its sample.
 */
#include "SessionFixtures.h"

#include <gtest/gtest.h>

namespace {

using PointArray = SessionEntry::PointArray;

std::vector<double> xsOf(const PointArray& points) {
    std::vector<double> xs;
    for (const DataPoint& point : points) {
        xs.push_back(point.X);
    }
    return xs;
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    }
}

// Divided by 100 and rounded, the x values give pixels 10, 10, 10, 11, 12 and 12, so runs start at
// indexes 0, 3 and 4.
const ComputedPoints kRow =
    pointsAt({{1000, 500}, {1040, 500}, {1049, 500}, {1051, 500}, {1160, 500}, {1160, 500}});

// The run starts always use 100 whatever the zoom, so the same input points are kept at every
// zoom.
PointArray drawingPoints(const ComputedPoints& points, double zoom) {
    return SessionEntry::CalcDataPoints(20, 20, points, SessionEntry::PixelRunStarts(points, 100.0), 100.0,
                                        zoom);
}

TEST(DrawingPoints, OnePointPerPixelOfTheUnzoomedPlot) {
    EXPECT_EQ(SessionEntry::PixelRunStarts(kRow, 100.0), (SessionEntry::IndexArray{0, 3, 4}));
    const PointArray atZoom100 = drawingPoints(kRow, 100.0);
    // At zoom 100, 1000 maps to 10 plus the 20 margin = 30, 1051 to 30.51 and 1160 to 31.6. Y 500
    // maps to 25.
    expectNear(xsOf(atZoom100), {30, 30.51, 31.6});
    for (const DataPoint& point : atZoom100) {
        EXPECT_DOUBLE_EQ(point.Y, 25);
    }
    // The kept points keep the values of the input points 0, 3 and 4.
    EXPECT_EQ(atZoom100[1].mph, kRow[3].mph);
    EXPECT_EQ(atZoom100[2].rpm, kRow[4].rpm);
    EXPECT_EQ(atZoom100[2].angle(), kRow[4].angle());
    EXPECT_EQ(atZoom100[1].time, kRow[3].time);

    const PointArray atZoom200 = drawingPoints(kRow, 200.0);
    // Zoom 200 doubles the distance from the margin: 1051 maps to 21.02 + 20 = 41.02, and Y 500 to
    // 30.
    expectNear(xsOf(atZoom200), {40, 41.02, 43.2});
    EXPECT_DOUBLE_EQ(atZoom200[0].Y, 30);
}

TEST(DrawingPoints, TimePointsAreZoomedWithoutMargin) {
    PointArray all;
    for (size_t i = 0; i < kRow.size(); ++i) {
        // With 100 and 200 and no margin, 1040 lands at 20.8 and Y 500 at 10. Every input point is
        // placed, repeats included.
        all.push_back(SessionEntry::PlaceTimePoint(kRow[i], 100.0, 200.0));
    }
    expectNear(xsOf(all), {20, 20.8, 20.98, 21.02, 23.2, 23.2});
    EXPECT_DOUBLE_EQ(all[5].Y, 10);
    EXPECT_EQ(all[3].mph, kRow[3].mph);
}

TEST(DrawingPoints, ReturningToAnEarlierPixelKeepsThePoint) {
    const ComputedPoints back = pointsAt({{100, 100}, {300, 100}, {100, 100}});
    // The pixels are 1, 3, 1. Only a repeat of the previous pixel is dropped, so the return to
    // pixel 1 is drawn again.
    EXPECT_EQ(drawingPoints(back, 100.0).size(), 3u);
    EXPECT_TRUE(drawingPoints({}, 100.0).empty());
}

TEST(DrawingPoints, BeaconPointsArePlacedLikeTheTimePoints) {
    const ComputedPoints points = pointsAt({{0, 0}, {1000, 500}, {2000, -400}});
    // Beacon index 2 at (2000, −400) lands at 20 + 20 = 40 and 20 − 4 = 16. The repeated index 2
    // gives a second point.
    const PointArray beacons = SessionEntry::CalcBeaconPoints(20, 20, points, 100.0, 100.0, {0, 2, 2});
    ASSERT_EQ(beacons.size(), 3u);
    EXPECT_EQ(beacons[0].X, 20);
    EXPECT_EQ(beacons[0].Y, 20);
    EXPECT_EQ(beacons[1].X, 40);
    EXPECT_EQ(beacons[1].Y, 16);
    EXPECT_EQ(beacons[1].time, points[2].time);
    EXPECT_TRUE(SessionEntry::CalcBeaconPoints(20, 20, points, 100.0, 100.0, {}).empty());
    // An index outside the points (a beacon list of another crop range) is skipped.
    EXPECT_EQ(SessionEntry::CalcBeaconPoints(20, 20, points, 100.0, 100.0, {1, 7, -1}).size(), 1u);
}

TEST(DrawingPoints, EveryDrawingAndBeaconPointIsItsTimePointPlusTheMargin) {
    const auto session = makeSession(drive(600), {.samplesPerSecond = 20});
    auto entry = preparedEntry(session);
    // At zoom 250 and 20 Hz, the checks expect fewer drawing points than samples but more than
    // ten.
    entry->SetZoom(250);
    const auto points = entry->GetPoints();
    ASSERT_GT(points->size(), 10u);
    ASSERT_LT(points->size(), 600u);
    for (const DataPoint& point : *points) {
        // A drawing point's time × 20, rounded, recovers its sample index for the lookup.
        const auto timePoint = entry->GetSampleTimePoint(static_cast<int32_t>(std::lround(point.time * 20)));
        ASSERT_TRUE(timePoint);
        EXPECT_EQ(timePoint->time, point.time);
        EXPECT_EQ(timePoint->X, point.X);
        EXPECT_EQ(timePoint->Y, point.Y);
    }
    const std::vector<int32_t> indexes = session->GetBeaconIndexes();
    // Starting at −1 and asking for as many entries as there are beacons returns each beacon in
    // order.
    const auto beacons = entry->FindNextBeaconEntries(-1, static_cast<int32_t>(indexes.size()));
    ASSERT_EQ(beacons.size(), indexes.size());
    for (size_t i = 0; i < indexes.size(); ++i) {
        const auto timePoint = entry->GetSampleTimePoint(indexes[i]);
        EXPECT_EQ(beacons[i].X, timePoint->X) << i;
        EXPECT_EQ(beacons[i].Y, timePoint->Y) << i;
        EXPECT_EQ(beacons[i].time, timePoint->time) << i;
    }
}

} // namespace

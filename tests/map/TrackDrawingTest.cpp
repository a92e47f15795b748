/*
 * Checks the track drawing routines through a recording device that keeps each polygon and line
 * with its colour. It covers the acceleration colour ramp, the marker helpers, second ticks on the
 * whole track and on a part, the ribbon's width and joins, the part's start search and end, pen
 * restoring, and the options read from preferences. Ticks are found as vertical black lines. This
 * works because the test points head at 90 degrees, so ticks stand upright while the path runs
 * horizontally.
 */
#include "map/TrackDrawing.h"

#include "MapTestSupport.h"
#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The colours lines are picked by: black is the path and its ticks, and blue is the sixty-foot
// mark in the part test.
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);

// Points along x, 5 px apart, heading 90 degrees (so ticks stand vertically), at the
// given times.
std::vector<DataPoint> pointsAtTimes(const std::vector<double>& times) {
    std::vector<DataPoint> points;
    for (size_t i = 0; i < times.size(); ++i) {
        points.push_back(pointAt(100.0 + 5.0 * static_cast<double>(i), 100.0, times[i], 90));
    }
    return points;
}

// The times of the points that carry a tick: the vertical black lines.
std::vector<double> tickTimes(const RecordingDevice& device, const std::vector<DataPoint>& points) {
    std::vector<double> times;
    for (const QLineF& line : device.linesOf(kBlack)) {
        // Only vertical lines of some length count, since the path runs level along y 100. A tick
        // at x 115 maps back to index (115 - 100) / 5 = 3.
        if (line.x1() == line.x2() && line.y1() != line.y2()) {
            const auto index = static_cast<size_t>(std::lround((line.x1() - 100.0) / 5.0));
            times.push_back(points.at(index).time);
        }
    }
    return times;
}

TEST(TrackDrawingTest, AccelColorFollowsTheRampAndItsWorkedValues) {
    struct Case {
        double g;
        QColor color;
    };
    // Negative g moves from near-grey towards dark red 96, 0, 0 and positive g towards dark green
    // 0, 96, 0. Even -1e-9 already lands on the red side, unlike 0.0.
    const Case cases[] = {
        {-1.3, {96, 0, 0}},
        {-1.0, {115, 28, 28}},
        {-0.3, {159, 96, 96}},
        {-0.15, {176, 144, 144}},
        {0.0, {192, 193, 192}},
        {0.1, {128, 171, 128}},
        {0.15, {96, 160, 96}},
        {0.575, {0, 128, 0}},
        {1.0, {0, 96, 0}},
        {-1e-9, {193, 191, 191}},
        // Beyond the ramp's ends the formulas go negative: clamped at 0.
        {-3.5, {0, 0, 0}},
        {3.0, {0, 0, 0}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackDrawing::AccelColor(c.g), c.color) << "g = " << c.g;
    }
    // At -2 the green channel is clamped at 0 while red still reads 51, so each channel is clamped
    // on its own.
    EXPECT_EQ(TrackDrawing::AccelColor(-2.0).green(), 0);
    EXPECT_EQ(TrackDrawing::AccelColor(-2.0).red(), 51);
}

TEST(TrackDrawingTest, MarkerGeometryTurnsAndFlattensPoints) {
    std::vector<Point2D> points{{18, 0}, {-15, -2}};
    // A quarter turn sends (18, 0) to (0, 18) and (-15, -2) to (2, -15). The flattened array puts
    // a 0 ahead of the x, y pairs, and an empty list still yields that single 0.
    TrackDrawing::RotatePoints(points, std::numbers::pi / 2);
    EXPECT_EQ(points, (std::vector<Point2D>{{0, 18}, {2, -15}}));
    EXPECT_EQ(TrackDrawing::Point2DToPolyPointIntArray({{1, 2}, {3, 4}}),
              (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(TrackDrawing::Point2DToPolyPointIntArray({}), std::vector<int32_t>{0});
}

TEST(TrackDrawingTest, WholeTrackTicksCountWholeSecondsFromTheFirstPointAndCatchUpAfterAGap) {
    struct Case {
        std::vector<double> times;
        std::vector<double> ticks;
    };
    // In the first case the track starts at 2.5 s, so ticks fall at 3.5, 4.5 and 5.5. In the
    // second, seconds 2 to 6 fall due in the gap and are caught up one per point, from 5.0 through
    // 6.0. A lone point draws no step and so has no tick.
    const Case cases[] = {
        {{2.5, 2.75, 3.0, 3.25, 3.5, 3.75, 4.0, 4.25, 4.5, 4.75, 5.0, 5.25, 5.5}, {3.5, 4.5, 5.5}},
        {{1.0, 1.5, 5.0, 5.25, 5.5, 5.75, 6.0, 6.25}, {5.0, 5.25, 5.5, 5.75, 6.0}},
        {{7.0}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<DataPoint> points = pointsAtTimes(c.times);
        RecordingDevice device;
        {
            QPainter g(&device);
            TrackDrawing::DrawPath(points, g, 0, 0, true);
        }
        EXPECT_EQ(tickTimes(device, points), c.ticks);
        RecordingDevice noTicks;
        {
            QPainter g(&noTicks);
            TrackDrawing::DrawPath(points, g, 0, 0, false);
        }
        EXPECT_TRUE(tickTimes(noTicks, points).empty());
        // One path line per step; the tick is 10 px to either side of the track.
        for (const QLineF& line : device.linesOf(kBlack)) {
            if (line.x1() == line.x2()) {
                EXPECT_EQ(line.length(), 20.0);
            }
        }
    }
}

// A long 1 Hz drive seen whole: every point is a second on, 2 px from the last. A tick closer than 5 px to
// the last one drawn is left out, so the ticks stand every third point and the track between them stays
// visible.
TEST(TrackDrawingTest, TicksCloserThanFivePixelsToTheLastDrawnAreLeftOut) {
    std::vector<DataPoint> points;
    for (int i = 0; i < 31; ++i) {
        points.push_back(pointAt(100.0 + 2.0 * i, 100.0, i, 90));
    }
    RecordingDevice whole;
    {
        QPainter g(&whole);
        TrackDrawing::DrawPath(points, g, 0, 0, true);
    }
    std::vector<qreal> tickColumns;
    for (const QLineF& line : whole.linesOf(kBlack)) {
        if (line.x1() == line.x2()) {
            tickColumns.push_back(line.x1());
        }
    }
    // Points 2 and 4 px past the last tick are too close, and the third point on is 6 px away. So
    // ticks land at 102, 108 and so on up to 156; x 160 is only 4 px past 156 and is left out.
    std::vector<qreal> expected;
    for (qreal x = 102; x <= 160; x += 6) { // the first tick a second in, then every third point
        expected.push_back(x);
    }
    EXPECT_EQ(tickColumns, expected);

    RecordingDevice part;
    {
        QPainter g(&part);
        TrackDrawing::Options options;
        options.secondTicks = true;
        // The part drawn over the whole time span must thin its ticks the same way.
        TrackDrawing::DrawPart(points, 1.0, std::nullopt, g, 0, 0, 0.0, 30.0, options);
    }
    std::vector<qreal> partColumns;
    for (const QLineF& line : part.linesOf(kBlack)) {
        if (line.x1() == line.x2()) {
            partColumns.push_back(line.x1());
        }
    }
    EXPECT_EQ(partColumns, expected);
}

TEST(TrackDrawingTest, PathSkipsStepsThatStayOnOnePixelButRibbonKeepsOnePiecePerPoint) {
    // The first two points lie less than a pixel apart, so the path draws one line from the first
    // point to the third at whole-pixel ends. The ribbon still draws one polygon for each of the
    // three points.
    const std::vector<DataPoint> points{pointAt(10.2, 10.0, 0.0, 90), pointAt(10.7, 10.4, 0.1, 90),
                                        pointAt(14.0, 10.0, 0.2, 90)};
    RecordingDevice device;
    {
        QPainter g(&device);
        TrackDrawing::DrawPath(points, g, 0, 0, true);
        TrackDrawing::DrawRibbon(points, g, 0, 0, true);
    }
    ASSERT_EQ(device.linesOf(kBlack).size(), 1u);
    EXPECT_EQ(device.linesOf(kBlack)[0], QLineF(10, 10, 14, 10));
    EXPECT_EQ(device.polygons.size(), 3u);
}

TEST(TrackDrawingTest, RibbonWidthFollowsCorneringUpTo25PixelsAndShapeDecidesTheJoins) {
    // Heading 90 degrees: the cross direction is straight down the screen.
    const auto halfWidth = [](const RecordingDevice::Polygon& p) {
        return (p.points[2].y() - p.points[3].y()) / 2;
    };
    struct Case {
        double cornering;
        double half;
    };
    // The half-width follows the size of cornering plus 0.2, times 10, whatever its sign: 0 gives
    // 2 px and ±0.3 gives 5 px. Both 2.3 and -4.0 reach the 25 px cap.
    for (const Case& c : {Case{0.0, 2}, Case{0.3, 5}, Case{-0.3, 5}, Case{2.3, 25}, Case{-4.0, 25}}) {
        const std::vector<DataPoint> points{pointAt(0, 50, 0, 90, 0.2, c.cornering),
                                            pointAt(10, 50, 0.1, 90, 0.2, c.cornering)};
        RecordingDevice device;
        QPainter g(&device);
        TrackDrawing::DrawRibbon(points, g, 0, 0, true);
        g.end();
        ASSERT_EQ(device.polygons.size(), 2u);
        EXPECT_EQ(halfWidth(device.polygons[1]), c.half) << c.cornering;
        EXPECT_EQ(device.polygons[1].color, TrackDrawing::AccelColor(0.2));
    }

    // Trapezoids join each point's cross-section to the next; rectangles run from centre
    // to centre with this point's width at both ends.
    const std::vector<DataPoint> widening{pointAt(0, 50, 0, 90, 0, 0.0), pointAt(10, 50, 0.1, 90, 0, 1.0)};
    RecordingDevice trapezoids;
    RecordingDevice rectangles;
    {
        QPainter g(&trapezoids);
        TrackDrawing::DrawRibbon(widening, g, 0, 0, true);
        QPainter r(&rectangles);
        TrackDrawing::DrawRibbon(widening, r, 0, 0, false);
    }
    // As a trapezoid, piece 1 runs from point 0's half-width of 2 (y 48 to 52) to point 1's
    // half-width of 12 (y 38 to 62). As a rectangle it uses the half-width of 12 at both ends.
    EXPECT_EQ(trapezoids.polygons[1].points, QPolygonF({{0, 48}, {0, 52}, {10, 62}, {10, 38}}));
    EXPECT_EQ(rectangles.polygons[1].points, QPolygonF({{0, 38}, {0, 62}, {10, 62}, {10, 38}}));
}

TEST(TrackDrawingTest, HeadingsOutsideOneTurnDrawLikeTheirEquivalent) {
    const auto draw = [](int32_t degrees) {
        const std::vector<DataPoint> points{pointAt(20, 20, 0, degrees, 0, 0.5),
                                            pointAt(23, 24, 1.2, degrees, 0, 0.5)};
        RecordingDevice device;
        QPainter g(&device);
        TrackDrawing::DrawRibbon(points, g, 0, 0, true);
        TrackDrawing::DrawPath(points, g, 0, 0, true);
        g.end();
        std::vector<QPolygonF> shapes;
        for (const auto& p : device.polygons) {
            shapes.push_back(p.points);
        }
        for (const auto& l : device.lines) {
            shapes.push_back(QPolygonF({l.line.p1(), l.line.p2()}));
        }
        return shapes;
    };
    // Headings one turn apart must give identical polygons and lines.
    EXPECT_EQ(draw(-1), draw(359));
    EXPECT_EQ(draw(400), draw(40));
}

TEST(TrackDrawingTest, PartStartsWhereTheSearchSettles) {
    std::vector<DataPoint> points;
    for (double t : {0.0, 1.0, 2.0, 3.0, 4.0}) {
        points.push_back(pointAt(t, 0, t));
    }
    struct Case {
        double from;
        size_t index;
    };
    // Points stand at whole seconds 0 to 4. A start of 3.0 or 2.5 gives index 3, yet 1.5 and 0.4
    // both settle on 1. A time before the first point gives 0, and one past the last gives 4, the
    // last index.
    for (const Case& c : {Case{3.0, 3}, Case{2.5, 3}, Case{1.5, 1}, Case{0.4, 1}, Case{-1, 0}, Case{10, 4}}) {
        EXPECT_EQ(TrackDrawing::FirstPartIndex(points, c.from, 0.05), c.index) << c.from;
    }
    const std::vector<DataPoint> single{pointAt(0, 0, 8.0)};
    EXPECT_EQ(TrackDrawing::FirstPartIndex(single, 1.0, 0.05), 0u);
    EXPECT_EQ(TrackDrawing::FirstPartIndex({}, 1.0, 0.05), 0u);
}

TEST(TrackDrawingTest, PartClocksTicksFromItsStartUsesTheExactHeadingAndNoWidthCap) {
    ScopedPrefs prefs;
    std::vector<double> times;
    // Points come every quarter second from 12.75 to 14.0, then after a gap at 16.5, 16.6 and
    // 16.7. Ticks fall at 13.0 and 14.0. After the gap, 16.5 and 16.6 each take one, and 16.7
    // takes none.
    for (double t = 12.75; t <= 14.0; t += 0.25) {
        times.push_back(t);
    }
    for (double t : {16.5, 16.6, 16.7}) {
        times.push_back(t);
    }
    std::vector<DataPoint> points = pointsAtTimes(times);
    for (DataPoint& p : points) {
        p.setAngle(std::numbers::pi / 2); // exact; degAngle 90 too
        p.cornering = 3.0;
    }
    RecordingDevice device;
    QPainter g(&device);
    TrackDrawing::DrawPart(points, 10, std::nullopt, g, 0, 0, 12.7, 100.0,
                           TrackDrawing::Options::FromPrefs());
    g.end();
    EXPECT_EQ(tickTimes(device, points), (std::vector<double>{13.0, 14.0, 16.5, 16.6}));
    // Half-width (3 + 0.2) x 10 = 32 px, where the whole track stops at 25.
    ASSERT_FALSE(device.polygons.empty());
    EXPECT_EQ(device.polygons.back().points[2].y() - device.polygons.back().points[3].y(), 64.0);
}

TEST(TrackDrawingTest, PartEndsInclusivelyAndGatesTheSixtyFootMarkByItsTime) {
    std::vector<DataPoint> points = pointsAtTimes({0.0, 1.0, 2.0, 3.0, 4.0, 5.0});
    DataPoint sixty = pointAt(200, 100, 1.9);
    sixty.setAngle(0.0);
    const auto draw = [&](double from, double to, TrackDrawing::Options options = {}) {
        auto device = std::make_unique<RecordingDevice>();
        QPainter g(device.get());
        g.setPen(QPen(Qt::red, 5));
        TrackDrawing::DrawPart(points, 10, sixty, g, 0, 0, from, to, options);
        EXPECT_EQ(g.pen(), QPen(Qt::red, 5)) << "the painter's pen is restored";
        return device;
    };
    const auto all = draw(0.0, 5.0);
    // Six points from 0 to 5 give six polygons, so the point at exactly the end time is drawn.
    // Ending at 4.999 from 2.0 leaves only points 2, 3 and 4.
    EXPECT_EQ(all->polygons.size(), 6u) << "the point at toTime is drawn";
    ASSERT_EQ(all->linesOf(kBlue).size(), 1u);
    EXPECT_EQ(all->linesOf(kBlue)[0], QLineF(186, 100, 214, 100));
    // Starting at 2.0 drops the mark, whose time of 1.9 lies before the part.
    EXPECT_TRUE(draw(2.0, 5.0)->linesOf(kBlue).empty());
    EXPECT_EQ(draw(2.0, 4.999)->polygons.size(), 3u);
    // A run whose first point is already after toTime draws nothing of the track.
    const auto none = draw(4.0, 3.5);
    EXPECT_TRUE(none->polygons.empty());
    EXPECT_TRUE(none->linesOf(kBlack).empty());
    // Rectangles and no ticks, as the preferences may ask.
    const auto plain = draw(0.0, 5.0, {.trapezoid = false, .secondTicks = false});
    EXPECT_TRUE(tickTimes(*plain, points).empty());
    // As a rectangle, piece 1 starts at the previous point's centre x 100, set off by its own 2 px
    // half-width to y 98.
    EXPECT_EQ(plain->polygons[1].points[0], QPointF(100, 98));
}

TEST(TrackDrawingTest, OptionsComeFromTheApplicationPreferences) {
    ScopedPrefs prefs;
    using Options = TrackDrawing::Options;
    EXPECT_EQ(Options::FromPrefs(), (Options{true, true}));
    const DictionaryPtr app = prefs.section(QStringLiteral("Application"));
    struct Case {
        Value shape;
        Value ticks;
        Options expected;
    };
    // Once a shape is stored, only the exact string Trapezoid gives trapezoids; an empty string or
    // lower case gives rectangles. With no shape stored the trapezoid default stays, and with no
    // tick value the ticks stay on.
    const Case cases[] = {
        {QStringLiteral("Trapezoid"), true, {true, true}},
        {QStringLiteral("Rectangle"), false, {false, false}},
        {QStringLiteral(""), Value(), {false, true}},
        {QStringLiteral("trapezoid"), Value(), {false, true}},
        // A hand-edited file with a section where a Boolean belongs keeps the ticks.
        {Value(), Value(Dictionary::Create()), {true, true}},
    };
    for (const Case& c : cases) {
        app->Clear();
        if (!c.shape.isNil()) {
            app->SetValue(QStringLiteral("DefaultShape"), c.shape);
        }
        if (!c.ticks.isNil()) {
            app->SetValue(QStringLiteral("DrawSecondMarks"), c.ticks);
        }
        EXPECT_EQ(Options::FromPrefs(), c.expected) << c.shape.toString().toStdString();
    }
}

TEST(TrackDrawingTest, EmptyPointsDrawNothing) {
    RecordingDevice device;
    QPainter g(&device);
    // None of the three routines draws a shape for an empty point list.
    TrackDrawing::DrawRibbon({}, g, 0, 0, true);
    TrackDrawing::DrawPath({}, g, 0, 0, true);
    TrackDrawing::DrawPart({}, 10, std::nullopt, g, 0, 0, 0, 10, {});
    g.end();
    EXPECT_TRUE(device.polygons.empty());
    EXPECT_TRUE(device.lines.empty());
}

} // namespace

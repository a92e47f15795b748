/*
 * Checks MapHover, the readout a MapCanvas shows when the pointer nears a track point. Tests move
 * the pointer with the drawing area's mouse events and read Hover().Shown(), the readout text and
 * the drawing area's tool tip. The readout appears within 40 px of a point, follows the pointer
 * while it stays within 50 px, replaces the help tag while shown, and is painted over the cached
 * picture. Other tests check which of two coinciding points wins, that points out of view are
 * never chosen, and the exact text ReadoutTextFor builds.
 */
#include "map/MapCanvas.h"
#include "map/MapHover.h"

#include "MapTestSupport.h"
#include "core/widgets/DblBfrCanvas.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// A circle in the default map: the pointer walks out to the right of its rightmost
// point, where that point stays the nearest.
class MapHoverTest : public ::testing::Test {
protected:
    // Finds the circle's rightmost point and sets a help tag. It then enters the drawing area and
    // parks the pointer away, so each test starts with no readout.
    MapHoverTest() : rig(makeEntry(makeTrack({.shape = TrackShape::Circle}))) {
        const SessionEntry::PointArrayPtr points = rig.entry->GetPoints();
        const auto rightmost = std::max_element(
            points->begin(), points->end(), [](const DataPoint& a, const DataPoint& b) { return a.X < b.X; });
        edgeX = static_cast<int>(rightmost->X);
        edgeY = static_cast<int>(rightmost->Y);
        rig.map->SetHelpTag(QStringLiteral("This is the session map."));
        rig.map->DrawArea()->events().MouseEnter();
        away();
    }
    // Far from the track: no readout.
    void away() { rig.map->DrawArea()->events().MouseMove(330, 5); }
    // The pointer moves straight right of the rightmost point, so distance is its gap from that
    // point in pixels.
    void at(int distance) { rig.map->DrawArea()->events().MouseMove(edgeX + distance, edgeY); }

    MapRig rig;
    int edgeX = 0;
    int edgeY = 0;
};

TEST_F(MapHoverTest, ReadoutShowsWithin40PixelsAndFollowsThePointerUpTo50) {
    struct Case {
        std::vector<int> moves;
        bool shown;
    };
    // A readout first appears only under 40 px. Once shown it stays up to 49 px and drops at 50 or
    // more, so a later move back to 45 does not bring it back.
    const Case cases[] = {
        {{39}, true},     {{40}, false},     {{45}, false},         {{39, 45}, true},
        {{39, 49}, true}, {{39, 50}, false}, {{39, 51, 45}, false}, {{39, 49, 12}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from away, so nothing is left over from the case before.
        away();
        for (int d : c.moves) {
            at(d);
        }
        EXPECT_EQ(rig.map->Hover().Shown(), c.shown) << c.moves.back();
        EXPECT_EQ(rig.map->DrawArea()->toolTip().isEmpty(), c.shown) << "the help tag steps aside";
    }
}

TEST_F(MapHoverTest, LeavingTakesTheReadoutDownAndRestoresTheHelpTag) {
    at(20);
    ASSERT_TRUE(rig.map->Hover().Shown());
    // A new help text waits while the readout shows.
    rig.map->SetHelpTag(QStringLiteral("Renamed."));
    EXPECT_TRUE(rig.map->DrawArea()->toolTip().isEmpty());
    rig.map->DrawArea()->events().MouseExit();
    EXPECT_FALSE(rig.map->Hover().Shown());
    EXPECT_EQ(rig.map->DrawArea()->toolTip(), QStringLiteral("Renamed."));
    // With no points left, a move shows nothing until the pointer enters again.
    at(5);
    EXPECT_FALSE(rig.map->Hover().Shown());
}

TEST_F(MapHoverTest, ReadoutLineIsDrawnOverThePictureWithoutRebuildingIt) {
    rig.render();
    const qint64 picture = rig.map->MapPicture()->cacheKey();
    at(30);
    const QImage image = rig.render();
    // The line runs from the pointer to the point, 3 px wide.
    EXPECT_EQ(QColor(image.pixel(edgeX + 15, edgeY)), QColor(0, 0, 0));
    // The unchanged cache key shows the line is painted on top of the picture, not into it.
    EXPECT_EQ(rig.map->MapPicture()->cacheKey(), picture);
    away();
    EXPECT_EQ(QColor(rig.render().pixel(edgeX + 15, edgeY)), QColor(255, 255, 255));
}

// The time the readout shows.
double shownTime(const MapCanvas& map) {
    // The first line reads like "Time: 12.30". mid(6) drops the six-character label so the number
    // parses.
    return map.Hover().Text().section('\n', 0, 0).mid(6).toDouble();
}

TEST(MapHoverChoiceTest, LaterPointWinsATieAndPointsOutOfViewAreNeverChosen) {
    // Two laps on the same circle: the second lap's points lie on the first's.
    MapRig rig(makeEntry(makeTrack({.shape = TrackShape::Circle, .samples = 800, .laps = 2})));
    const SessionEntry::PointArrayPtr points = rig.entry->GetPoints();
    const DataPoint& early = (*points)[points->size() / 8];
    rig.map->DrawArea()->events().MouseEnter();
    rig.map->DrawArea()->events().MouseMove(static_cast<int>(early.X) + 3, static_cast<int>(early.Y));
    ASSERT_TRUE(rig.map->Hover().Shown());
    // A time above 40 shows that the later of the two coinciding points won.
    EXPECT_GT(shownTime(*rig.map), 40.0) << "the point of the second lap";

    // One lap zoomed in, its rightmost point scrolled one pixel out of view.
    MapRig lap(makeEntry(makeTrack({.shape = TrackShape::Circle, .samples = 800})));
    lap.map->SetZoom(400);
    const SessionEntry::PointArrayPtr zoomed = lap.entry->GetPoints();
    const DataPoint& right = *std::max_element(
        zoomed->begin(), zoomed->end(), [](const DataPoint& a, const DataPoint& b) { return a.X < b.X; });
    // This scroll puts the rightmost point at x equal to the width, one column past the last
    // visible one, as the ASSERT below confirms.
    lap.map->HScroll()->setValue(static_cast<int>(right.X) - lap.map->DrawArea()->width());
    lap.map->VScroll()->setValue(static_cast<int>(right.Y) - 50);
    ASSERT_EQ(static_cast<int>(right.X) - lap.map->HScroll()->value(), lap.map->DrawArea()->width());
    lap.map->DrawArea()->events().MouseEnter();
    // The pointer is on the last visible column, 1 px from that point, yet the readout must name
    // some other point. Times are compared at the readout's two decimals.
    lap.map->DrawArea()->events().MouseMove(lap.map->DrawArea()->width() - 1, 50);
    ASSERT_TRUE(lap.map->Hover().Shown());
    EXPECT_NE(shownTime(*lap.map), std::round(right.time * 100) / 100);
}

TEST(MapReadoutTextTest, SixLinesWithDirectionWordsAndDashesNearZero) {
    DataPoint p;
    p.time = 12.3;
    p.mph = 47.2;
    p.cornering = -0.5;
    p.acceleration = 0.25;
    p.rpm = 3500;
    // Negative cornering reads L and positive R; positive acceleration reads A and negative B.
    // Total G is the root of the summed squares: 0.5 and 0.25 give 0.559.
    EXPECT_EQ(MapHover::ReadoutTextFor(p),
              QStringLiteral("Time: 12.30\nCalc MPH: 47.200\nLat. Accel: 0.500 L\n"
                             "Long. Accel: 0.250 A\nTotal G: 0.559\nRPM: 3500"));
    struct Case {
        double cornering;
        double acceleration;
        QString lat;
        QString lon;
    };
    // Values as near zero as -0.0005, and 0.0, show dashes, while 0.001 still shows a number.
    const Case cases[] = {
        {-0.0005, 0.0, QStringLiteral("Lat. Accel:  ----- "), QStringLiteral("Long. Accel:  ----- ")},
        {0.001, -0.3, QStringLiteral("Lat. Accel: 0.001 R"), QStringLiteral("Long. Accel: 0.300 B")},
    };
    for (const Case& c : cases) {
        p.cornering = c.cornering;
        p.acceleration = c.acceleration;
        const QStringList lines = MapHover::ReadoutTextFor(p).split('\n');
        EXPECT_EQ(lines[2], c.lat);
        EXPECT_EQ(lines[3], c.lon);
    }
}

} // namespace

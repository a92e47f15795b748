/*
 * Drives MapCanvas through MapRig, which pairs a session entry built from a synthetic track with a
 * provider whose calls the tests count and whose marker time they set. Layout tests read the
 * geometry of the button row, blank area, scroll bars and drawing area. Drawing tests either
 * render the map to an image or record a QPainter's lines, then look for colours at places
 * computed from the session's data points. Caching tests compare QImage cache keys and count
 * provider calls such as clearCacheCalls and embellishCalls. A last test checks
 * TrackPicture::Ratio on its own.
 */
#include "map/MapCanvas.h"
#include "map/MapHover.h"
#include "map/TrackPicture.h"

#include "MapTestSupport.h"
#include "core/MathExtras.h"
#include "core/widgets/DblBfrCanvas.h"
#include "support/AddressSpaceLimit.h"
#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <sys/resource.h>

#include <cmath>
#include <fstream>

namespace {

// prefs gives the ribbon and caching tests an Application section whose drawing options they
// change.
class MapCanvasTest : public ::testing::Test, private WithMapTestApp {
protected:
    ScopedPrefs prefs;
};

// Colours in the 16-bit map picture lose their low bits.
void expectNear(QRgb actual, const QColor& expected, const char* what) {
    // A tolerance of 8 per channel lets a colour that has lost its low bits still match.
    EXPECT_NEAR(qRed(actual), expected.red(), 8) << what;
    EXPECT_NEAR(qGreen(actual), expected.green(), 8) << what;
    EXPECT_NEAR(qBlue(actual), expected.blue(), 8) << what;
}

// How far the ribbon reaches from a track point along a direction: the run of
// non-white pixels.
int reach(const QImage& image, QPointF from, double dx, double dy) {
    // Steps one unit at a time along (dx, dy) and stops at the first white or off-image pixel.
    // With a unit direction, a ribbon reaching 5 px from the point gives 5.
    int steps = 0;
    while (true) {
        const QPoint p(static_cast<int>(std::floor(from.x() + dx * (steps + 1))),
                       static_cast<int>(std::floor(from.y() + dy * (steps + 1))));
        if (!image.rect().contains(p) || image.pixel(p) == qRgb(255, 255, 255)) {
            return steps;
        }
        ++steps;
    }
}

TEST_F(MapCanvasTest, ButtonRowShowsWhatTheSessionHasAndTheBlankAreaFillsTheRest) {
    struct Case {
        bool position;
        bool file;
        std::vector<int> lefts; // AutoCrop, Edit Start/End, Real Pos., Rename; -1 hidden
        int blankLeft;
    };
    // Hidden buttons close up the row, so Rename moves to 140 when Real Pos. is hidden. The blank
    // area starts where the last shown button ends and runs to x 350.
    const Case cases[] = {
        {true, true, {0, 60, 140, 200}, 255},
        {false, true, {0, 60, -1, 140}, 195},
        {true, false, {0, 60, 140, -1}, 200},
        {false, false, {0, 60, -1, -1}, 140},
    };
    for (const Case& c : cases) {
        // A FolderItem with a path gives the session a file, and the default FolderItem gives it
        // none.
        MapRig rig(makeEntry(makeTrack({.position = c.position})),
                   c.file ? FolderItem(QStringLiteral("/tmp/session.grr")) : FolderItem());
        MapCanvas& map = *rig.map;
        const QToolButton* buttons[] = {map.AutoCropButton(), map.EditStartEndButton(),
                                        map.ShowRealLocation(), map.RenameButton()};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(buttons[i]->isHidden() ? -1 : buttons[i]->x(), c.lefts[i]) << i;
        }
        // The car button stays hidden in every one of these cases.
        EXPECT_TRUE(map.CarButton()->isHidden());
        EXPECT_EQ(map.BlankAreaCanvas()->geometry(), QRect(c.blankLeft, 0, 350 - c.blankLeft, 16));
    }
    // Without a provider nothing but the two crop buttons shows, and nothing fails.
    MapCanvas bare;
    bare.SetProvider(nullptr);
    bare.FillVisibleArea();
    bare.SetZoom(300);
    bare.RefreshNow();
    EXPECT_TRUE(bare.RenameButton()->isHidden());
    EXPECT_TRUE(bare.ShowRealLocation()->isHidden());
}

TEST_F(MapCanvasTest, ScrollRangesFollowTheZoomAndPageStepsKeep40PixelsInView) {
    MapRig rig(makeEntry(makeTrack({.shape = TrackShape::Arc})));
    MapCanvas& map = *rig.map;
    // Fitted: the map is no larger than the drawing area.
    EXPECT_EQ(map.HScroll()->maximum(), 0);
    EXPECT_EQ(map.VScroll()->maximum(), 0);
    // Each page step is the drawing area's length less 40, so paging keeps 40 pixels of the old
    // view on screen.
    EXPECT_EQ(map.HScroll()->pageStep(), 335 - 40);
    EXPECT_EQ(map.VScroll()->pageStep(), 172 - 40);

    // At zoom 400 each maximum is the session area's size less the drawing area. The horizontal
    // one is clamped at 0 in case the arc is still narrower than 335.
    map.SetZoom(400);
    const RealRect area = rig.entry->Area();
    EXPECT_EQ(map.HScroll()->maximum(), std::max(0, static_cast<int>(area.width - 335)));
    EXPECT_EQ(map.VScroll()->maximum(), static_cast<int>(area.height - 172));

    // Drawing areas of 41 and 42 pixels: page steps of 1 and 2.
    map.Resize(56, 73);
    EXPECT_EQ(map.DrawArea()->size(), QSize(41, 41));
    EXPECT_EQ(map.HScroll()->pageStep(), 1);
    EXPECT_EQ(map.VScroll()->pageStep(), 1);
    map.Resize(57, 204);
    EXPECT_EQ(map.HScroll()->pageStep(), 2);
}

TEST_F(MapCanvasTest, CentringHasATenPixelDeadZoneAndStopsAtTheScrollEnds) {
    MapRig rig(makeEntry(makeTrack({})));
    MapCanvas& map = *rig.map;
    // Zoom 800 makes the map large enough that both bars can move in either direction from 100.
    map.SetZoom(800);
    map.HScroll()->setValue(100);
    map.VScroll()->setValue(100);
    // The drawing area is 335 x 172: its centre is 167, 86 pixels in.
    struct Case {
        Point2D point;
        int h;
        int v;
    };
    // With both bars at 100, the view centre lies on map point 267, 186. Recentring sets each
    // value to the point less the centre offset, so 400, 500 gives 400 - 167 = 233 and 500 - 86 =
    // 414. The point 10, 10 would go negative and is clamped to 0.
    const Case cases[] = {
        {{277, 196}, 100, 100},                           // both within 10 px: stays
        {{267, 186}, 100, 100},   {{278, 186}, 111, 100}, // 11 px on one axis recentres both
        {{400, 500}, 233, 414},   {{10, 10}, 0, 0},       // clamped to the top-left
        {{99999, 99999}, -1, -1},                         // to the maxima
    };
    for (const Case& c : cases) {
        map.CenterOnPoint(c.point);
        // A -1 in a case stands for the bar's maximum, which depends on the zoomed map's size.
        EXPECT_EQ(map.HScroll()->value(), c.h < 0 ? map.HScroll()->maximum() : c.h) << c.point.X;
        EXPECT_EQ(map.VScroll()->value(), c.v < 0 ? map.VScroll()->maximum() : c.v) << c.point.Y;
    }
}

TEST_F(MapCanvasTest, HorizontalScrollBarIndentStaysBetweenTheLeftEdgeAndItsRightEndLess60) {
    MapCanvas map;
    EXPECT_EQ(map.HScroll()->geometry(), QRect(-1, 189, 337, 16));
    // A negative indent is clamped to 0. Even indent 0 moves the bar off its default left edge at
    // -1 and narrows it by 2.
    map.SetHScrollLeftIndent(-5);
    EXPECT_EQ(map.HScroll()->geometry(), QRect(0, 189, 335, 16));
    map.SetHScrollLeftIndent(0);
    EXPECT_EQ(map.HScroll()->geometry(), QRect(0, 189, 335, 16));
    // An indent of 300 is cut back so that 60 pixels of the bar remain: it starts at 275 and still
    // ends at 335.
    map.SetHScrollLeftIndent(300);
    EXPECT_EQ(map.HScroll()->geometry(), QRect(275, 189, 60, 16));

    MapCanvas design;
    design.SetHScrollLeftIndent(1000);
    EXPECT_EQ(design.HScroll()->geometry(), QRect(276, 189, 59, 16));
}

TEST_F(MapCanvasTest, ResizeFitsTheMapOnceAndTheChildrenFollowTheirEdges) {
    MapRig rig(makeEntry(makeTrack({})));
    MapCanvas& map = *rig.map;
    // The provider's clearCacheCalls count goes up once for each fit of the map to a new size.
    const int before = rig.provider.clearCacheCalls;
    map.Resize(500, 300);
    EXPECT_EQ(rig.provider.clearCacheCalls, before + 1);
    // At 500 x 300 the drawing area sits under the 16-pixel button row, with the vertical bar to
    // its right and the horizontal bar beneath it.
    EXPECT_EQ(map.DrawArea()->geometry(), QRect(0, 16, 485, 268));
    EXPECT_EQ(map.VScroll()->geometry(), QRect(485, 15, 16, 270));
    EXPECT_EQ(map.HScroll()->geometry(), QRect(-1, 285, 487, 16));
    EXPECT_EQ(map.BlankAreaCanvas()->width(), 500 - map.BlankAreaCanvas()->x());
    // Showing the map delivers the held-back resize event: no second fit.
    map.show();
    QApplication::processEvents();
    EXPECT_EQ(rig.provider.clearCacheCalls, before + 1);
    // A plain resize of a shown map refits it.
    map.resize(520, 300);
    EXPECT_EQ(rig.provider.clearCacheCalls, before + 2);
    EXPECT_EQ(map.DrawArea()->width(), 505);
}

TEST_F(MapCanvasTest, RibbonTakesTheColourOfLongitudinalGAndTheWidthOfCorneringOnEveryShape) {
    struct Case {
        TrackShape shape;
        double latG;
        double longG;
        int half;
    };
    // Without ticks, so that only the ribbon and its path reach out from the track.
    prefs.section("Application")->SetValue("DrawSecondMarks", false);
    // half is the expected ribbon width on each side of a point. It grows with latG: 1.0 g gives
    // 12, and 0.0 g still gives 2.
    const Case cases[] = {
        {TrackShape::Circle, 0.3, 0.4, 5},
        {TrackShape::Arc, 1.0, -0.6, 12},
        {TrackShape::FigureEight, 0.0, 0.1, 2},
    };
    for (const Case& c : cases) {
        MapRig rig(
            makeEntry(makeTrack({.shape = c.shape, .samples = 600, .latG = c.latG, .longG = {c.longG}})));
        const QImage image = rig.render();
        const SessionEntry::PointArrayPtr points = rig.entry->GetPoints();
        // Two points are checked, a fifth and a third of the way through the samples.
        for (size_t i : {points->size() / 5, points->size() / 3}) {
            const DataPoint& p = (*points)[i];
            // degAngle is turned into a unit step with cosTable and sinTable. The test relies on
            // that step pointing across the track, so reach measures the ribbon on each side.
            const double cx = MathExtras::cosTable(p.degAngle);
            const double sy = MathExtras::sinTable(p.degAngle);
            const QPointF centre(p.X, p.Y);
            const int out = reach(image, centre, cx, sy);
            const int in = reach(image, centre, -cx, -sy);
            EXPECT_NEAR(out, c.half, 1.5) << static_cast<int>(c.shape) << " point " << i;
            EXPECT_NEAR(in, c.half, 1.5) << static_cast<int>(c.shape) << " point " << i;
            // The colour is sampled 1.5 px inside the ribbon's outer edge, and only where half
            // exceeds 3 px.
            if (c.half > 3) {
                const QPoint beside(static_cast<int>(std::floor(p.X + cx * (c.half - 1.5))),
                                    static_cast<int>(std::floor(p.Y + sy * (c.half - 1.5))));
                expectNear(image.pixel(beside), TrackDrawing::AccelColor(c.longG), "ribbon colour");
            }
        }
    }
}

TEST_F(MapCanvasTest, SessionDrawingTicksEverySecondAcrossTheTrackAndMarksSixtyFeet) {
    MapRig rig(makeEntry(makeTrack({.shape = TrackShape::Circle, .samples = 300})));
    // RecordingDevice keeps the painted lines, so the ticks and the 60-foot mark can be picked out
    // by colour.
    RecordingDevice device;
    {
        QPainter g(&device);
        TrackDrawing::DrawSession(*rig.entry, g, 0, 0, true, true);
    }
    const SessionEntry::PointArrayPtr points = rig.entry->GetPoints();
    const double seconds = points->back().time - points->front().time;
    int ticks = 0;
    for (const QLineF& line : device.linesOf(QColor(0, 0, 0))) {
        // Only black lines longer than 18 px count as second ticks, so shorter black lines are
        // left out. A 12.7 s session would expect floor(12.7) = 12 ticks.
        if (line.length() > 18.0) {
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, static_cast<int>(std::floor(seconds)));
    const std::optional<DataPoint> sixty = rig.entry->Get60FootPoint();
    ASSERT_TRUE(sixty);
    const std::vector<QLineF> blue = device.linesOf(QColor(0, 0, 255));
    // Exactly one blue line is drawn. It is about 28 px long and centred on the point
    // Get60FootPoint returns.
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_NEAR(blue[0].length(), 28.0, 1.5);
    EXPECT_NEAR(blue[0].center().x(), sixty->X, 1.0);
    EXPECT_NEAR(blue[0].center().y(), sixty->Y, 1.0);
}

TEST_F(MapCanvasTest, CarMarkerSitsOnThePlaybackPointInTheColoursOfItsSession) {
    MapRig rig(makeEntry(makeTrack({.shape = TrackShape::Arc, .samples = 300})));
    struct Case {
        double time;
        bool current;
        QColor inner;
        QColor outer;
        bool bar;
    };
    // The current map's marker is yellow on black, and another map's is light green on dark grey.
    // There is no bar at time 0. A time past the end puts the marker on the last sample.
    const Case cases[] = {
        {0.0, true, {0xFF, 0xFF, 0x40}, {0, 0, 0}, false},
        {12.0, true, {0xFF, 0xFF, 0x40}, {0, 0, 0}, true},
        {12.0, false, {0x80, 0xFF, 0x80}, {0x20, 0x20, 0x20}, true},
        {500.0, false, {0x80, 0xFF, 0x80}, {0x20, 0x20, 0x20}, true}, // after the end: the last point
    };
    for (const Case& c : cases) {
        rig.provider.markerTime = c.time;
        // Whether the provider reports this map or none as current chooses which colour set is
        // used.
        rig.provider.current = c.current ? rig.map.get() : nullptr;
        rig.map->DrawArea()->RefreshNow(true);
        const QImage image = rig.render();
        const DataPoint m = *rig.entry->GetTimePoint(c.time);
        const int x = static_cast<int>(std::lround(m.X));
        const int y = static_cast<int>(std::lround(m.Y));
        EXPECT_EQ(QColor(image.pixel(x, y)), c.inner) << c.time;
        EXPECT_EQ(QColor(image.pixel(x + 4, y)), c.outer) << c.time;
        // The bar reaches 15 px along the turned x axis, across the track.
        const QPoint barEnd(x + static_cast<int>(std::lround(13 * std::cos(m.angle()))),
                            y + static_cast<int>(std::lround(13 * std::sin(m.angle()))));
        EXPECT_EQ(QColor(image.pixel(barEnd)) == c.outer, c.bar) << c.time;
    }
    EXPECT_DOUBLE_EQ(rig.entry->GetTimePoint(500.0)->time, 29.9) << "the session's last sample";
}

TEST_F(MapCanvasTest, ScrollingShowsAnotherPartOfTheSamePictureWithTheMarkerAndOverlaysMoving) {
    MapRig rig(makeEntry(makeTrack({.shape = TrackShape::FigureEight, .samples = 800})));
    MapCanvas& map = *rig.map;
    map.SetZoom(300);
    rig.provider.markerTime = 20.0;
    const DataPoint m = *rig.entry->GetTimePoint(20.0);
    map.CenterOnPoint(m.AsPoint2D());
    const int h = map.HScroll()->value();
    const int v = map.VScroll()->value();
    // The marker must have moved the view away from 0, 0, or the offset checks below would prove
    // nothing.
    ASSERT_GT(h + v, 0);
    const QImage image = rig.render();
    const QImage picture = *map.MapPicture();
    // The picture holds the visible part of the map.
    EXPECT_EQ(picture.size(), map.DrawArea()->size());
    // The marker at time 20 shows in the non-current light green at its map point less the scroll
    // values.
    EXPECT_EQ(
        QColor(image.pixel(static_cast<int>(std::lround(m.X)) - h, static_cast<int>(std::lround(m.Y)) - v)),
        QColor(0x80, 0xFF, 0x80));
    // The provider's last embellish call receives the scroll values as its offset, so the overlays
    // move with the view.
    EXPECT_EQ(rig.provider.embellishOffsets.back(), std::make_pair(h, v));
    // A track pixel shows at its place less the scroll values, where the picture has it.
    const DataPoint p = (*rig.entry->GetPoints())[rig.entry->GetPoints()->size() / 2 + 3];
    const int px = static_cast<int>(std::floor(p.X));
    const int py = static_cast<int>(std::floor(p.Y));
    // The point is only checked when it falls inside the visible part.
    if (px - h >= 0 && px - h < image.width() && py - v >= 0 && py - v < image.height()) {
        EXPECT_NE(picture.pixel(px - h, py - v), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(px - h, py - v), picture.pixel(px - h, py - v));
    }
}

TEST_F(MapCanvasTest, ChangedDrawingOptionsRebuildThePictureAndUnchangedOnesReuseIt) {
    MapRig rig(makeEntry(makeTrack({.latG = 0.8})));
    rig.render();
    // cacheKey changes when a QImage is replaced or written to, so an equal key means the picture
    // was reused.
    const qint64 first = rig.map->MapPicture()->cacheKey();
    rig.map->DrawArea()->RefreshNow(true);
    rig.render();
    EXPECT_EQ(rig.map->MapPicture()->cacheKey(), first);
    // DefaultShape is a drawing option, so changing it must make the next refresh build a new
    // picture.
    prefs.section("Application")->SetValue("DefaultShape", QStringLiteral("Rectangle"));
    rig.map->DrawArea()->RefreshNow(true);
    rig.render();
    EXPECT_NE(rig.map->MapPicture()->cacheKey(), first);
    // Zooming drops the picture; the provider keeps its own.
    const int clears = rig.provider.clearCacheCalls;
    rig.map->SetZoom(100.2);
    EXPECT_FALSE(rig.map->MapPicture());
    EXPECT_EQ(rig.provider.clearCacheCalls, clears);
}

TEST_F(MapCanvasTest, MapPictureThatCannotBeAllocatedLeavesAnEmptySlotAndTheMarkerStillShows) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own";
#endif
    MapRig rig(makeEntry(makeTrack({.shape = TrackShape::Circle})));
    // A map area as large as a wall of screens: its picture (about 380 MB) passes the
    // limit below by far. The map draws straight into a small image around the marker
    // (the drawing area's own picture would be larger still).
    rig.map->Resize(16000, 12000);
    rig.map->SetZoom(800);
    rig.provider.markerTime = 5.0;
    rig.map->CenterOnPoint(rig.entry->GetTimePoint(5.0)->AsPoint2D());
    const DataPoint m = *rig.entry->GetTimePoint(5.0);
    const QPoint marker(static_cast<int>(std::lround(m.X)) - rig.map->HScroll()->value(),
                        static_cast<int>(std::lround(m.Y)) - rig.map->VScroll()->value());
    QImage image(200, 200, QImage::Format_RGB32);
    const auto paint = [&] {
        image.fill(Qt::white);
        QPainter g(&image);
        g.translate(QPoint(100, 100) - marker);
        rig.map->DrawArea_Paint(g);
    };
    {
        // 32 << 20 bytes is 32 MiB, far below the picture's size, so allocating the picture fails
        // during this paint.
        AddressSpaceLimit limit(32 << 20);
        paint();
    }
    ASSERT_TRUE(rig.map->MapPicture());
    // The failed allocation leaves a null QImage in the slot rather than no picture. That null
    // image is what stops later paints from retrying.
    EXPECT_TRUE(rig.map->MapPicture()->isNull());
    // The overlays were still embellished once, even though the picture failed.
    EXPECT_EQ(rig.provider.embellishCalls, 1);
    EXPECT_EQ(QColor(image.pixel(100, 100)), QColor(0x80, 0xFF, 0x80));
    // The slot is not tried again at every paint; a refit drops it.
    paint();
    EXPECT_TRUE(rig.map->MapPicture()->isNull());
    // With the limit gone, refitting to 1400 x 900 lets the next paint build a real picture.
    rig.map->Resize(1400, 900);
    paint();
    ASSERT_TRUE(rig.map->MapPicture());
    EXPECT_FALSE(rig.map->MapPicture()->isNull());
}

TEST_F(MapCanvasTest, SessionWithoutPointsOrProviderDrawsNothingAndFailsNothing) {
    auto empty = std::make_shared<FakeAccelData>();
    // Filling with no samples gives a session that has no points at all.
    empty->Fill({}, {});
    MapRig rig(makeEntry(empty));
    rig.provider.markerTime = 3.0;
    const QImage image = rig.render();
    // Every seventh pixel each way is sampled. All must stay white even though a marker time is
    // set.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
        }
    }
    rig.map->DrawArea()->events().MouseEnter();
    rig.map->DrawArea()->events().MouseMove(20, 20);
    EXPECT_FALSE(rig.map->Hover().Shown());

    // A canvas with neither provider nor session paints and takes mouse events without showing a
    // readout.
    MapCanvas lone;
    QImage target(lone.DrawArea()->size(), QImage::Format_RGB32);
    QPainter g(&target);
    lone.DrawArea()->PaintInto(g);
    lone.DrawArea()->events().MouseEnter();
    lone.DrawArea()->events().MouseMove(5, 5);
    EXPECT_FALSE(lone.Hover().Shown());
}

} // namespace

// The map picture follows the screen's density, except where that would take a deep zoom's picture past the
// bound: 5000 x 2900 view pixels are 29 MB at 1x and would be 116 MB at 2x.
TEST(MapCanvasPictureRatio, FollowsTheScreenWithinTheMemoryBound) {
    struct Case {
        QSize track;
        qreal screen;
        qreal ratio;
    };
    // An empty track size keeps the screen's ratio unchanged.
    const Case cases[] = {
        {QSize(800, 600), 2.0, 2.0}, // 1.9 MB at 2x
        {QSize(800, 600), 1.0, 1.0},     {QSize(800, 600), 1.5, 1.5}, {QSize(5000, 2900), 1.0, 1.0},
        {QSize(5000, 2900), 2.0, 1.5},   // 65 MB at 1.5x, within 64 MiB; 1.75x would pass it
        {QSize(40000, 40000), 2.0, 1.0}, // too large even at 1x: never below 1
        {QSize(0, 0), 2.0, 2.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackPicture::Ratio(c.track, c.screen), c.ratio) << c.track.width() << " at " << c.screen;
    }
}

/*
 * Checks how a session window paints the current segment's highlight and the maxima markers over
 * its map, and how a file-moved notification retitles a session. Paints are either recorded
 * through a RecordingDevice, so their images and polygons can be inspected, or rendered into a
 * QImage to read pixel colours. The fixture builds one window over a generated 600-sample circular
 * track cut into four segments. playAt moves the playback, which sets the segment the overlays
 * follow.
 */
#include "WindowTestEnvironment.h"

#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "core/InfoPoint.h"
#include "core/NotificationCenter.h"
#include "core/widgets/DblBfrCanvas.h"
#include "map/MapCanvas.h"
#include "map/SessionFileMover.h"
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionMaps.h"
#include "window/SessionSet.h"

#include "support/GTestPrinters.h"
#include "support/GeneratedTracks.h"
#include "support/RecordingDevice.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <cmath>

using namespace WindowTest;

namespace {

// A session window over a generated circle cut into four segments.
class MapProviderTest : public ::testing::Test {
protected:
    MapProviderTest() {
        appProxy();
        window = new DisplayWindow(makeTrack({.samples = 600, .latG = 0.6, .title = "Lap", .straights = 4}),
                                   FolderItem());
        // Settling lets the window finish building before the first session's map and entry are
        // read.
        settle();
        map = window->GetProxy().Sessions().Pairs()[0].mMap;
        entry = window->GetProxy().Sessions().Pairs()[0].mSessionEntry;
    }
    ~MapProviderTest() override { closeAllWindows(); }

    DisplayWindowProxy& proxy() { return window->GetProxy(); }
    void playAt(double t) { window->PositionController()->SetCurTime(t); }
    // The overlays of one paint of the map, recorded.
    std::unique_ptr<RecordingDevice> embellish() {
        auto device = std::make_unique<RecordingDevice>();
        QPainter g(device.get());
        // Scroll offsets of 0, 0 paint the overlays as seen from the map's top-left corner.
        proxy().Maps().MapProviderEmbellishSession(*map, g, entry, 0, 0);
        return device;
    }
    std::vector<DataPoint> segmentAt(double t) { return entry->FindSegmentBoundaryEntries(t); }

    ScriptedPrompter prompter;
    DisplayWindow* window = nullptr;
    MapCanvas* map = nullptr;
    std::shared_ptr<SessionEntry> entry;
};

TEST_F(MapProviderTest, HighlightIsRenderedOncePerSegmentAndDroppedWithTheMapsCache) {
    const std::vector<DataPoint> first = segmentAt(1.0);
    ASSERT_EQ(first.size(), 2u);
    // Ensures the first segment ends well inside the run, so there is a next segment to move into.
    ASSERT_LT(first[1].time, 40.0) << "the run has several segments";
    playAt(1.0);
    const auto a = embellish();
    ASSERT_EQ(a->images.size(), 1u);
    // The picture lies over the segment's start point.
    EXPECT_TRUE(a->images[0].target.contains(QPointF(first[0].X, first[0].Y)));
    playAt(first[1].time - 0.2);
    const auto b = embellish();
    // Two times inside one segment must give the same image key, so the picture is reused rather
    // than rendered again.
    EXPECT_EQ(b->images.at(0).key, a->images[0].key) << "same segment: the cached picture";
    playAt(first[1].time + 0.2);
    const auto c = embellish();
    EXPECT_NE(c->images.at(0).key, a->images[0].key) << "next segment: a new picture";
    EXPECT_EQ(embellish()->images.at(0).key, c->images[0].key);
    // Clearing the map's cache data drops the stored picture, so the next paint makes a new one
    // under a new key.
    proxy().Maps().MapProviderClearCacheData(*map, entry);
    EXPECT_NE(embellish()->images.at(0).key, c->images[0].key);
}

// Zoomed in, a segment spans many drawing areas: its highlight is drawn for the part the map shows, as the
// track is, not into a picture of the whole segment at that zoom.
TEST_F(MapProviderTest, HighlightAtTheHighestZoomIsDrawnForTheShownPartOnly) {
    window->ZoomSlider()->SetValue(800);
    const std::vector<DataPoint> segment = segmentAt(30.0);
    ASSERT_EQ(segment.size(), 2u);
    playAt(0.5 * (segment[0].time + segment[1].time)); // the map centres on the car, inside the segment
    RecordingDevice device;
    QPainter g(&device);
    // The current scroll values are passed, so the overlay is drawn relative to the area shown.
    proxy().Maps().MapProviderEmbellishSession(*map, g, entry, map->HScroll()->value(), map->VScroll()->value());
    g.end();
    ASSERT_EQ(device.images.size(), 1u);
    const QSize shown = map->DrawArea()->size();
    // The picture must be no larger than the drawing area and must lie wholly inside it.
    EXPECT_LE(device.images[0].pixels.width(), shown.width());
    EXPECT_LE(device.images[0].pixels.height(), shown.height());
    EXPECT_TRUE(QRectF(QPointF(0, 0), shown).contains(device.images[0].target));
}

TEST_F(MapProviderTest, OnePointSegmentHasNothingToDraw) {
    auto single = std::make_shared<FakeAccelData>();
    // A single default sample gives a session whose only segment has one point.
    single->Fill({FakeSample{}}, {.title = "Still"});
    single->UpdateMaximums();
    single->UpdateBeacons();
    proxy().AddData(single, FolderItem());
    settle();
    // The added session is the second pair in the set.
    MapCanvas* still = proxy().Sessions().Pairs()[1].mMap;
    const std::shared_ptr<SessionEntry> stillEntry = proxy().Sessions().Pairs()[1].mSessionEntry;
    ASSERT_EQ(stillEntry->GetPoints()->size(), 1u);
    // After the first paint has run, a second paint must still draw no picture and no band.
    for (int paint = 0; paint < 2; ++paint) {
        RecordingDevice device;
        QPainter g(&device);
        proxy().Maps().MapProviderEmbellishSession(*still, g, stillEntry, 0, 0);
        g.end();
        EXPECT_TRUE(device.images.empty());
        for (const RecordingDevice::Polygon& p : device.polygons) {
            EXPECT_NE(p.color, QColor(0, 255, 255)) << "no band";
        }
    }
}

TEST_F(MapProviderTest, HighlightShowsCyanAlongTheCurrentSegmentWithItsTrackOnTop) {
    // A segment halfway round, away from the maxima near the start.
    const std::vector<DataPoint> segment = segmentAt(30.0);
    ASSERT_EQ(segment.size(), 2u);
    // The car sits near the segment's end, away from the points looked at.
    playAt(segment[0].time + 0.9 * (segment[1].time - segment[0].time));
    // RefreshNow(true) redraws the drawing area's content before PaintInto copies it, so the
    // pixels reflect the car's current segment.
    map->DrawArea()->RefreshNow(true);
    QImage image(map->DrawArea()->size(), QImage::Format_RGB32);
    {
        QPainter g(&image);
        map->DrawArea()->PaintInto(g);
    }
    // Reads the pixel lying the given distance from a point along its angle. The map's scroll is
    // subtracted to turn track coordinates into drawing-area ones.
    const auto across = [&](double t, double distance) {
        const DataPoint p = *entry->GetTimePoint(t);
        return QColor(image.pixel(
            static_cast<int>(std::lround(p.X + distance * std::cos(p.angle()))) - map->HScroll()->value(),
            static_cast<int>(std::lround(p.Y + distance * std::sin(p.angle()))) - map->VScroll()->value()));
    };
    const double inside = segment[0].time + 0.3 * (segment[1].time - segment[0].time);
    // At a point 30% into the segment, 16 pixels to either side fall on the band, while the point
    // itself shows the black path.
    EXPECT_EQ(across(inside, 16), QColor(0, 255, 255));
    EXPECT_EQ(across(inside, -16), QColor(0, 255, 255));
    EXPECT_EQ(across(inside, 0), QColor(0, 0, 0)) << "the path lies over the band";
    // When the screenshot environment variable names a folder, a larger window is grabbed and
    // saved there for viewing; no expectation depends on it.
    if (!qEnvironmentVariableIsEmpty("VELMORA_MAP_SHOTS")) {
        window->resize(900, 700);
        settle();
        window->grab().save(qEnvironmentVariable("VELMORA_MAP_SHOTS") + "/window-highlight.png");
    }
    // Five seconds past the segment's end lies outside it, where no band may be drawn.
    EXPECT_NE(across(segment[1].time + 5.0, 16), QColor(0, 255, 255)) << "no band past the segment";
}

TEST_F(MapProviderTest, MaximaInTheCurrentSegmentAreDrawnAgainOverTheHighlight) {
    playAt(1.0);
    const std::vector<DataPoint> segment = segmentAt(1.0);
    // Counts which of the four maxima fall inside the current segment, ends included.
    int inSegment = 0;
    for (const auto& m : {entry->MaxAccel(), entry->MaxBraking(), entry->MaxRight(), entry->MaxLeft()}) {
        ASSERT_NE(m, nullptr);
        inSegment += segment[0].time <= m->time && m->time <= segment[1].time ? 1 : 0;
    }
    const auto drawn = embellish();
    int fills = 0;
    for (const RecordingDevice::Polygon& p : drawn->polygons) {
        // Maxima markers are the three-point polygons in light cyan. Each marker is drawn once,
        // and once more if it lies in the current segment, so two maxima inside give 6.
        fills += p.color == QColor(0x80, 0xFF, 0xFF) && p.points.size() == 3 ? 1 : 0;
    }
    EXPECT_EQ(fills, 4 + inSegment);
}

TEST_F(MapProviderTest, RenamedFileRetitlesItsSessionRowMapAndALoneSessionsWindow) {
    // Posts the notification a file move sends, carrying the old and new paths and the map that
    // shows the file; only that map's session is expected to change.
    const auto rename = [](MapCanvas& renamed, const QString& path) {
        const DictionaryPtr info = Dictionary::Create();
        info->SetValue(NotificationCenter::kFileMovedOldFileURL, FolderItem("/tmp/old.grr").URLPath());
        info->SetValue(NotificationCenter::kFileMovedNewFileURL, FolderItem(path).URLPath());
        info->SetValue(NotificationCenter::kFileMovedMap, SessionFileMover::MapValue(renamed));
        NotificationCenter::Common().Post(NotificationCenter::kFileMovedNotification, info);
    };
    rename(*map, QStringLiteral("/tmp/Best lap.grr"));
    // The title becomes the new file name without its folder.
    EXPECT_EQ(entry->Title(), QStringLiteral("Best lap.grr"));
    EXPECT_EQ(proxy().Sessions().Pairs()[0].mFolderItem, FolderItem("/tmp/Best lap.grr"));
    EXPECT_EQ(window->DataViewCanvas1()->CellText(0, DataViewColumnCodes::kName),
              QStringLiteral("Best lap.grr"));
    EXPECT_EQ(map->DrawArea()->toolTip(),
              QStringLiteral("This is the session map for the session 'Best lap.grr'."));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Best lap.grr"));

    proxy().AddData(makeTrack({.title = "Second"}), FolderItem());
    settle();
    MapCanvas* second = proxy().Sessions().Pairs()[1].mMap;
    rename(*second, QStringLiteral("/tmp/Other.grr"));
    EXPECT_EQ(window->DataViewCanvas1()->CellText(1, DataViewColumnCodes::kName),
              QStringLiteral("Other.grr"));
    EXPECT_EQ(window->DataViewCanvas1()->CellText(0, DataViewColumnCodes::kName),
              QStringLiteral("Best lap.grr"));
    // With two sessions, renaming the second leaves the window title at the first's.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Best lap.grr"));
    // A map of no window of this program changes nothing.
    MapCanvas stranger;
    // A map not held by any session window matches no session, so the second title stays as it
    // was.
    rename(stranger, QStringLiteral("/tmp/Nobody.grr"));
    EXPECT_EQ(proxy().Sessions().Pairs()[1].mSessionEntry->Title(), QStringLiteral("Other.grr"));
}

} // namespace

/*
 * Lays out one track map per session across the session window's map area and keeps the maps in
 * step with zoom, window height and playback. FitToWindow sizes the area. ResizeMaps tiles the
 * maps only when the cache's layout key (area size, session count and zoom) has changed. Changes
 * to zoom, start angle, scale or fit clear the affected cached pictures.
 */
#include "window/MapAreaLayout.h"

#include "analysis/SessionEntry.h"
#include "charts/MiniSlider.h"
#include "core/IntegerMath.h"
#include "core/widgets/DblBfrCanvas.h"
#include "map/MapCanvas.h"
#include "window/DisplayWindow.h"
#include "window/MapTiling.h"
#include "window/PlaybackReadout.h"
#include "window/SessionSet.h"

#include <QPainter>

#include <algorithm>

namespace {

// This is π/180, so 90 degrees gives about 1.5708 radians.
constexpr double kDegreesToRadians = 0.017453292519943;
constexpr int32_t kLeastZoom = 100;
constexpr int32_t kMostZoom = 800;

} // namespace

MapAreaLayout::MapAreaLayout(DisplayWindow& window, SessionSet& sessions)
    : mWindow(window), mSessions(sessions) {}

// With the content 600 high and the area at top 100 with height 480, the margin is 20. FitToWindow
// adds it back on each resize.
void MapAreaLayout::MeasureBottomMargin() {
    QWidget* mapArea = mWindow.MapArea();
    mMapAreaBottomDiff = mWindow.ContentHeight() - (mWindow.WindowTop(mapArea) + mapArea->height());
}

void MapAreaLayout::ZoomSliderOpen() {
    MiniSlider* slider = mWindow.ZoomSlider();
    mOldZoom = IntegerMath::ITrunc(slider->Value());
    slider->SetMinimum(kLeastZoom);
    slider->SetMaximum(kMostZoom);
}

double MapAreaLayout::Zoom() const {
    return mWindow.ZoomSlider()->Value();
}

void MapAreaLayout::ChangeZoom(bool force) {
    MiniSlider* slider = mWindow.ZoomSlider();
    // The value is truncated, then clamped to 100 to 800: 950.6 becomes 950, then 800, and the
    // slider is set back to 800.
    const int32_t wanted = IntegerMath::ITrunc(slider->Value());
    const int32_t zoom = std::min(kMostZoom, std::max(kLeastZoom, wanted));
    if (zoom != wanted) {
        slider->SetValue(zoom);
    }
    // An unchanged zoom is skipped unless forced. Otherwise the whole cache is cleared, and each
    // map takes the zoom and is recentred.
    if (!force && zoom == mOldZoom) {
        return;
    }
    mOldZoom = zoom;
    mMapCache.ClearAll();
    for (int32_t i = 0; i < mSessions.Count(); ++i) {
        mSessions.At(i).mMap->SetZoom(zoom);
        CenterOnPlayback(i);
    }
}

void MapAreaLayout::FitToWindow() {
    QWidget* mapArea = mWindow.MapArea();
    // The measured margin is added, not subtracted: the maps then end at the content's bottom edge with their
    // scroll bars level with the zoom controls.
    const int32_t height = mWindow.ContentHeight() + mMapAreaBottomDiff - mWindow.WindowTop(mapArea);
    // With the content 700 high, a margin of 20 and the area top at 100, the height is 620.
    if (mapArea->height() != height) {
        mapArea->resize(mapArea->width(), height);
    }
    ResizeMaps();
}

void MapAreaLayout::ResizeMaps() {
    // Settles the window's layout first so the sizes read below are current.
    mWindow.SettleLayout();
    QWidget* mapArea = mWindow.MapArea();
    const int32_t upperBound = mSessions.Count() - 1;
    // The cache keeps the layout key the maps were last tiled under, and any change in it retiles
    // every map.
    const bool stale = mMapCache.Height != mapArea->height() || mMapCache.Width != mapArea->width() ||
                       mMapCache.MapUBound() != upperBound || mMapCache.Zoom != mOldZoom;
    if (!stale) {
        return;
    }
    mMapCache.ClearAll();
    mMapCache.Height = mapArea->height();
    mMapCache.Width = mapArea->width();
    mMapCache.SetMapUBound(upperBound);
    mMapCache.Zoom = mOldZoom;
    const std::vector<MapTiling::Tile> tiles = MapTiling::Tiles(mapArea->width(), mSessions.Count());
    const int32_t zoomControlsRight =
        mWindow.WindowLeft(mWindow.ZoomLargeImage()) + mWindow.ZoomLargeImage()->width();
    for (size_t i = 0; i < tiles.size(); ++i) {
        // The map area's top row stays free for its rule.
        MapCanvas* map = mSessions.Pairs()[i].mMap;
        map->move(tiles[i].left, 1);
        map->Resize(tiles[i].width, mapArea->height());
        // Only the first map's horizontal scroll bar is indented, to clear the zoom controls at
        // its left.
        map->SetHScrollLeftIndent(i == 0 ? zoomControlsRight : 0);
        CenterOnPlayback(static_cast<int32_t>(i));
    }
}

void MapAreaLayout::CenterOnPlayback(int32_t index) {
    const MapSessionEntryPair& pair = mSessions.At(index);
    // A session with no point at the playback time leaves its map where it is.
    if (const std::optional<Point2D> centre =
            PlaybackReadout::MapCentre(*pair.mSessionEntry, mSessions.PlaybackTime())) {
        pair.mMap->CenterOnPoint(*centre);
    }
}

void MapAreaLayout::FollowPlayback(double time) {
    for (const MapSessionEntryPair& pair : mSessions.Pairs()) {
        if (const std::optional<Point2D> centre = PlaybackReadout::MapCentre(*pair.mSessionEntry, time)) {
            pair.mMap->CenterOnPoint(*centre);
        }
        // Each map repaints even when it was not recentred.
        pair.mMap->DrawArea()->RefreshNow(true);
    }
}

void MapAreaLayout::ChangeStartAngle(int32_t index, double degrees) {
    const MapSessionEntryPair& pair = mSessions.At(index);
    // Only this session's cached picture is cleared, and other maps keep theirs.
    mMapCache.Clear(index);
    pair.mSessionEntry->SetStartAngle(degrees * kDegreesToRadians);
    pair.mMap->FillVisibleArea();
}

void MapAreaLayout::ChangeScale(int32_t index, int32_t scale) {
    const MapSessionEntryPair& pair = mSessions.At(index);
    mMapCache.Clear(index);
    pair.mSessionEntry->SetScale(scale);
}

void MapAreaLayout::Refit(int32_t index) {
    mMapCache.Clear(index);
    mSessions.At(index).mMap->FillVisibleArea();
}

void MapAreaLayout::MapAreaPaint(QPainter& g) {
    // Draws a one-pixel rule across row 0; the last column is width - 1.
    g.drawLine(0, 0, mWindow.MapArea()->width() - 1, 0);
}

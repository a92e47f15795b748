/*
 * Lays out and zooms the row of session maps inside the map area. ResizeMaps tiles one map per
 * session across the area's width, but only when the key that mMapCache last recorded (size, last
 * index, zoom) differs. ChangeZoom, ChangeStartAngle and ChangeScale clear cached pictures before
 * the maps change. HandleResized links the window size to the map area, the table's scroll bar and
 * the charts, and uses mOldWindowWidth to redraw the charts only when the width changes. Maps are
 * centred on the playback controller's current time.
 */
#include "window/DisplayWindowProxy.h"

#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "core/IntegerMath.h"
#include "map/MapCache.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "window/DisplayWindow.h"
#include "window/MapTiling.h"

#include <QPainter>
#include <QScrollBar>

namespace {

// π/180, which turns the table's degrees into the radians the session entry stores.
constexpr double kDegreesToRadians = 0.017453292519943;

} // namespace

void DisplayWindowProxy::CenterMapOnPlayback(const MapSessionEntryPair& pair) {
    // A session without computed points has no place to centre on.
    if (const std::optional<DataPoint> point = pair.mSessionEntry->GetTimePoint(GetCurrentTimeInSession())) {
        pair.mMap->CenterOnPoint(point->AsPoint2D());
    }
}

void DisplayWindowProxy::ResizeMaps() {
    DisplayWindow& w = window();
    // The layout is settled first, so the sizes read below are current.
    w.SettleLayout();
    QWidget* mapArea = w.MapArea();
    // The last valid index, which is -1 when there are no sessions.
    const int32_t upperBound = GetNumSessionEntries() - 1;
    // A refit happens when any one of the four recorded values differs; the same size and zoom
    // with one more session still refit.
    const bool stale = mMapCache->Height != mapArea->height() || mMapCache->Width != mapArea->width() ||
                       mMapCache->MapUBound() != upperBound || mMapCache->Zoom != mOldZoom;
    if (!stale) {
        return;
    }
    // Pictures drawn for the old layout are dropped before the key is rewritten to the new one.
    mMapCache->ClearAll();
    mMapCache->Height = mapArea->height();
    mMapCache->Width = mapArea->width();
    mMapCache->SetMapUBound(upperBound);
    mMapCache->Zoom = mOldZoom;
    // Tile i goes to the i-th session's map.
    const std::vector<MapTiling::Tile> tiles = MapTiling::Tiles(mapArea->width(), GetNumSessionEntries());
    const int32_t zoomControlsRight = w.WindowLeft(w.ZoomLargeImage()) + w.ZoomLargeImage()->width();
    for (size_t i = 0; i < tiles.size(); ++i) {
        // The map area's top row stays free for its rule.
        const MapSessionEntryPair& pair = mMapSessionEntryPairs[i];
        pair.mMap->move(tiles[i].left, 1);
        pair.mMap->Resize(tiles[i].width, mapArea->height());
        // Only the first map's horizontal scroll bar starts after the zoom controls, whose right
        // edge is measured in window coordinates.
        pair.mMap->SetHScrollLeftIndent(i == 0 ? zoomControlsRight : 0);
        CenterMapOnPlayback(pair);
    }
}

double DisplayWindowProxy::ZoomSliderValue() const {
    return window().ZoomSlider()->Value();
}

void DisplayWindowProxy::ChangeZoom(bool force) {
    MiniSlider* slider = window().ZoomSlider();
    // The value is truncated to a whole percent and clamped to 100..800, then written back. For
    // example, 950.7 becomes 950 and then 800.
    const int32_t wanted = IntegerMath::ITrunc(slider->Value());
    const int32_t zoom = std::min(800, std::max(100, wanted));
    if (zoom != wanted) {
        slider->SetValue(zoom);
    }
    // force redoes the zoom even when the value has not changed.
    if (!force && zoom == mOldZoom) {
        return;
    }
    mOldZoom = zoom;
    // Cached pictures were drawn at the old zoom.
    mMapCache->ClearAll();
    for (const MapSessionEntryPair& pair : mMapSessionEntryPairs) {
        pair.mMap->SetZoom(zoom);
        CenterMapOnPlayback(pair);
    }
}

void DisplayWindowProxy::ZoomSliderChange() {
    ChangeZoom(false);
}

void DisplayWindowProxy::ZoomSliderOpen() {
    MiniSlider* slider = window().ZoomSlider();
    // The value at opening is recorded, so a later ChangeZoom without force sees no change until
    // the slider moves.
    mOldZoom = IntegerMath::ITrunc(slider->Value());
    slider->SetMinimum(100.0);
    slider->SetMaximum(800.0);
}

void DisplayWindowProxy::ChangeStartAngle(int32_t index, double degrees) {
    // Called only for its check: a bad index throws OutOfBoundsException before the cache or the
    // vector is touched.
    sessionAt(index);
    mMapCache->Clear(index);
    mMapSessionEntryPairs[index].mSessionEntry->SetStartAngle(degrees * kDegreesToRadians);
    // Only that session's cache slot is cleared and only its map is refilled.
    mMapSessionEntryPairs[index].mMap->FillVisibleArea();
}

void DisplayWindowProxy::ChangeScale(int32_t index, int32_t scale) {
    sessionAt(index);
    mMapCache->Clear(index);
    mMapSessionEntryPairs[index].mSessionEntry->SetScale(scale);
}

void DisplayWindowProxy::HandleResized() {
    DisplayWindow& w = window();
    QWidget* mapArea = w.MapArea();
    // The measured margin is added, not subtracted: the maps then end at the content's bottom edge with their
    // scroll bars level with the zoom controls.
    const int32_t height = w.ContentHeight() + mMapAreaBottomDiff - w.WindowTop(mapArea);
    if (mapArea->height() != height) {
        mapArea->resize(mapArea->width(), height);
    }
    ResizeMaps();
    DataViewCanvas* table = w.DataViewCanvas1();
    // The scroll maximum is the part of the table image beyond its visible width and is never
    // negative; the page step is the visible width less 20 px.
    w.DataViewScroll()->setMaximum(std::max(0, table->ImageWidth() - table->width()));
    w.DataViewScroll()->setPageStep(table->width() - 20);
    // The charts and the table are redrawn only on a width change; a change of height alone leaves
    // them.
    if (w.ContentWidth() != mOldWindowWidth) {
        RedrawCharts();
        table->RefreshNow(true);
        mOldWindowWidth = w.ContentWidth();
    }
}

void DisplayWindowProxy::HandleResizing() {
    // Live resizing runs the same full relayout as a finished resize.
    HandleResized();
}

void DisplayWindowProxy::MapAreaPaint(QPainter& g) {
    // The one-pixel rule along the map area's top row, which the maps leave free by sitting at y =
    // 1.
    g.drawLine(0, 0, window().MapArea()->width() - 1, 0);
}

void DisplayWindowProxy::RedrawCharts() {
    DisplayWindow& w = window();
    // Each chart's cache is cleared before its refresh, so it repaints from the current data.
    w.StripCanvas1()->ClearCache();
    w.StripCanvas1()->RefreshNow();
    w.GCircleCanvas1()->ClearCache();
    w.GCircleCanvas1()->RefreshNow(true);
}

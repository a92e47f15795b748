/*
 * Adds a session to the controller's own list of map/session pairs, up to three, and computes
 * values shared with removal: the peak g across shown sessions, which only grows here, and a
 * session's length in seconds. AddData restores the file's saved view settings, appends the pair
 * and makes it current if none was. Every session after the first grows the table by a row and
 * shifts the enclosure below it down by that height. The row is then filled.
 */
#include "window/DisplayWindowProxy.h"

#include "app/AppProxy.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "window/DisplayWindow.h"
#include "window/SessionViewSettings.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxSessions = 3;

double value(const AccelData::InfoPointPtr& point) {
    // A missing info point counts as 0, so the other peaks still decide.
    return point ? point->data : 0.0;
}

} // namespace

double DisplayWindowProxy::PeakG(const AccelData& data) {
    // The largest of the four peaks: accel 0.8, braking 1.1, left 0.9 and no right give 1.1.
    return std::max(
        {value(data.MaxAccel()), value(data.MaxBraking()), value(data.MaxLeft()), value(data.MaxRight())});
}

double DisplayWindowProxy::Duration(const SessionEntry& entry) {
    // A session without a usable rate has no length to play.
    const double rate = entry.SamplesPerSecond();
    // Example: 6000 samples at 20 per second give 300 s.
    return rate > 0.0 ? entry.SampleCount() / rate : 0.0;
}

void DisplayWindowProxy::AddData(std::shared_ptr<AccelData> data, const FolderItem& file) {
    // A session without samples has no point to show, to centre its map on or to fill its row from.
    if (mMapSessionEntryPairs.size() >= kMaxSessions || !data || data->SampleCount() <= 0) {
        return;
    }
    DisplayWindow& w = window();
    AppProxy& app = *AppProxy::instance();
    const bool firstSession = mMapSessionEntryPairs.empty();
    mMaxGLoad = std::max(mMaxGLoad, PeakG(*data));
    double zoom = w.ZoomSlider()->Value();
    std::shared_ptr<CarGearingInfo> car = app.CarEntryDefault();

    auto entry = std::make_shared<SessionEntry>(data);
    auto* map = new MapCanvas(w.MapArea());
    const MapSessionEntryPair pair(map, entry, file);
    map->SetGetCurrentCarDelegate(MapCanvas::GetCurrentCarDelegate(this, &DisplayWindowProxy::GetCurrentCar),
                                  Value::fromObject(entry));
    map->SetChangeCurrentCarDelegate(
        MapCanvas::ChangeCurrentCarDelegate(this, &DisplayWindowProxy::ChangeCurrentCar),
        Value::fromObject(entry));
    // A tutorial session has no file, so it keeps the slider's zoom and the default car.
    if (!file.IsNull()) {
        SessionViewSettings::Restore(app.GetSettingsForSessionFile(file), *entry, firstSession, zoom, car,
                                     [&app](const QString& id) { return app.CarEntryFind(id); });
    }
    entry->SetCarEntry(car);
    zoom = std::min(800.0, std::max(100.0, zoom));

    mMapSessionEntryPairs.push_back(pair);
    const auto index = static_cast<int32_t>(mMapSessionEntryPairs.size() - 1);
    // Taken before the index is set to 0, so the first session still gets CurrentEntryChanged
    // below.
    const bool noCurrentEntry = mCurrentEntry == -1;
    if (noCurrentEntry) {
        mCurrentEntry = 0;
    }
    map->SetProvider(this);
    map->SetHelpTag(QStringLiteral("This is the session map for the session '${TITLE}'.")
                        .replace(QStringLiteral("${TITLE}"), data->Title()));
    map->move(0, 1);
    entry->AutoPosition();
    entry->Prepared(true);
    map->FillVisibleArea();
    w.ZoomSlider()->SetValue(zoom);
    ChangeZoom(true);
    CenterMapOnPlayback(pair);

    DataViewCanvas* table = w.DataViewCanvas1();
    table->AddRow(entry->Title());
    if (firstSession) {
        w.setWindowTitle(entry->Title());
    } else {
        // The table grows by one row height, and the enclosure moves down and shrinks by the same
        // amount, keeping its bottom edge: with row height 18, an enclosure at y 40 and height 300
        // goes to y 58 and height 282.
        const int32_t rowHeight = table->RowHeight();
        table->resize(table->width(), table->height() + rowHeight);
        QWidget* enclosure = w.DisplayEnclosure();
        enclosure->setGeometry(enclosure->x(), enclosure->y() + rowHeight, enclosure->width(),
                               enclosure->height() - rowHeight);
        w.EraseBackgroundCanvas()->update();
    }
    // The behind time starts at 0 here.
    FillRow(index, *entry, 0.0);
    w.PositionController()->setEnabled(true);
    w.ZoomSlider()->setEnabled(true);
    w.PositionController()->SetEndTime(std::max(w.PositionController()->EndTime(), Duration(*entry)));
    ResizeMaps();
    if (noCurrentEntry) {
        CurrentEntryChanged(mCurrentEntry);
    }
    RedrawCharts();
    table->RefreshNow(true);
    map->show();
    w.PositionController()->DoValueChanged();
    if (firstSession) {
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
    }
}

// The readouts are written only when the session has a point at the current playback time; the
// sixty-foot and maximum columns are written either way.
void DisplayWindowProxy::FillRow(int32_t index, SessionEntry& entry, double behind) {
    WriteSixtyFoot(index, entry);
    const double time = window().PositionController()->CurTime();
    if (const std::optional<DataPoint> point = entry.GetTimePoint(time)) {
        const std::vector<DataPoint> segment = entry.FindSegmentBoundaryEntries(time);
        SetColumnText(index, *point, behind, SegmentTime(segment));
    }
    WriteMaximums(index, entry);
}

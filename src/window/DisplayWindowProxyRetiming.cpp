/*
 * Redoes everything that depends on a session's timing after that timing changed. The playback end
 * time becomes the longest duration among the sessions. Then the changed session's row, its cached
 * map pictures, its map and the charts are redone.
 */
#include "window/DisplayWindowProxy.h"

#include "charts/PlayController.h"
#include "core/Debugging.h"
#include "map/MapCache.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "window/DisplayWindow.h"

#include <algorithm>

void DisplayWindowProxy::MenuHandleSessionTimeChange(const std::shared_ptr<SessionEntry>& entry) {
    DisplayWindow& w = window();
    double endTime = 0.0;
    for (const MapSessionEntryPair& pair : mMapSessionEntryPairs) {
        // Starting from 0, durations of 58.2 and 61.0 give an end time of 61.0.
        endTime = std::max(endTime, Duration(*pair.mSessionEntry));
    }
    w.PositionController()->SetEndTime(endTime);

    int32_t index = 0;
    // The session is found by pointer identity, not by title.
    while (index < GetNumSessionEntries() && mMapSessionEntryPairs[index].mSessionEntry != entry) {
        ++index;
    }
    // The session was found if the search stopped before the count.
    const bool found = index <= GetNumSessionEntries() - 1;
    Debugging::Assert(found, QStringLiteral("curEntryIdx < UBound(mMapSessionEntryPairs)"),
                      QStringLiteral("curEntryIdx > UBound(mMapSessionEntryPairs)"),
                      QStringLiteral("DisplayWindowProxy.MenuHandleSessionTimeChange"));
    // A session of another window has no row, cache entry or map here.
    if (!found) {
        return;
    }

    DataViewCanvas* table = w.DataViewCanvas1();
    const double time = w.PositionController()->CurTime();
    table->SetSegmentTime(index, SegmentTime(entry->FindSegmentBoundaryEntries(time)));
    WriteSixtyFoot(index, *entry);
    // A time with no point leaves the readout as it was.
    if (const std::optional<DataPoint> point = entry->GetTimePoint(w.PositionController()->CurTime())) {
        WriteReadout(index, *point);
    }
    WriteMaximums(index, *entry);
    // That session's cached map pictures are cleared before its map is refilled.
    mMapCache->Clear(index);
    mMapSessionEntryPairs[index].mMap->FillVisibleArea();
    RedrawCharts();
}

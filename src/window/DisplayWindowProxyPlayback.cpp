/*
 * Keeps the table, charts and maps in step with the playback position.
 * PositionControllerValueChanged reads the controller's time and gets each session's behind time
 * from BehindTimes through CalcBeaconTimes. It writes each session's row through SetColumnText and
 * WriteReadout, scrolls the strip chart so its cursor stays centred, and re-centres and repaints
 * each map. WriteSixtyFoot and WriteMaximums fill the parts of a row that depend on the whole
 * session.
 */
#include "window/DisplayWindowProxy.h"

#include "charts/G_GCircleCanvas.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "core/IntegerMath.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "window/BehindTimes.h"
#include "window/DisplayWindow.h"

#include <cmath>

double DisplayWindowProxy::SegmentTime(const std::vector<DataPoint>& segment) {
    // The time between the first two boundary points, or 0 when there are fewer than two.
    return segment.size() >= 2 ? segment[1].time - segment[0].time : 0.0;
}

double DisplayWindowProxy::CalcBeaconTimes(double time, std::vector<double>& times) {
    std::vector<BehindTimes::Session> sessions;
    for (const MapSessionEntryPair& pair : mMapSessionEntryPairs) {
        const std::optional<DataPoint> last = pair.mSessionEntry->GetLastPoint();
        // A time past a session's end falls back to its last point, so a finished session is
        // reported at its finish.
        std::optional<DataPoint> point = pair.mSessionEntry->GetTimePoint(time);
        if (!point) {
            point = last;
        }
        BehindTimes::Session session;
        // A session with no points passes a default-constructed BehindTimes::Session.
        if (last) {
            session = {point->time, point->distance, last->time, last->distance};
        }
        sessions.push_back(session);
    }
    // The returned reference time is subtracted from each session's time by the caller.
    return BehindTimes::Calc(time, sessions, times);
}

void DisplayWindowProxy::PositionControllerValueChanged() {
    DisplayWindow& w = window();
    const double time = w.PositionController()->CurTime();
    const double endTime = GetEndTimeInSession();
    std::vector<double> times;
    const double reference = CalcBeaconTimes(time, times);
    for (size_t i = 0; i < mMapSessionEntryPairs.size(); ++i) {
        SessionEntry& entry = *mMapSessionEntryPairs[i].mSessionEntry;
        std::optional<DataPoint> point = entry.GetTimePoint(time);
        if (!point) {
            point = entry.GetLastPoint();
        }
        // A session without computed points keeps its row as it was.
        if (point) {
            // The behind value is the session's time minus the reference, e.g. 12.4 − 12.0 = 0.4.
            SetColumnText(static_cast<int32_t>(i), *point, times[i] - reference,
                          SegmentTime(entry.FindSegmentBoundaryEntries(time)));
        }
    }
    // Hidden charts are not refreshed.
    if (w.GCircleCanvas1()->isVisible()) {
        w.GCircleCanvas1()->RefreshNow(true);
    }
    StripCanvas* strip = w.StripCanvas1();
    if (strip->isVisible()) {
        // Keep the time cursor in the middle of the chart; a playback range of no length has no cursor place.
        const int32_t x =
            endTime > 0.0
                ? IntegerMath::IRound(strip->GetCurrentHScale() * (strip->width() - 1) * time / endTime)
                : 0;
        const int32_t middle = IntegerMath::ITrunc(strip->width() / 2.0);
        if (x != middle) {
            strip->SetCurrentHOffset(middle - x);
        } else {
            // When the cursor is already in the middle, the strip is only refreshed.
            strip->RefreshNow();
        }
    }
    for (size_t i = 0; i < mMapSessionEntryPairs.size(); ++i) {
        const MapSessionEntryPair& pair = mMapSessionEntryPairs[i];
        // A map with no point at this time keeps its position but is still repainted.
        if (const std::optional<DataPoint> point = pair.mSessionEntry->GetTimePoint(time)) {
            pair.mMap->CenterOnPoint(point->AsPoint2D());
        }
        pair.mMap->DrawArea()->RefreshNow(true);
    }
}

void DisplayWindowProxy::SetColumnText(int32_t row, const DataPoint& point, double behind,
                                       double segmentTime) {
    WriteReadout(row, point);
    DataViewCanvas* table = window().DataViewCanvas1();
    table->SetBehind(row, behind);
    table->SetSegmentTime(row, segmentTime);
}

void DisplayWindowProxy::WriteReadout(int32_t row, const DataPoint& point) {
    DataViewCanvas* table = window().DataViewCanvas1();
    table->SetTime(row, point.time);
    table->SetSpeed(row, point.mph);
    table->SetAccel(row, point.acceleration, false);
    table->SetCornering(row, point.cornering, false);
    // Total g is the length of the (acceleration, cornering) vector; 0.6 and 0.8 give 1.0.
    table->SetTotalG(row,
                     std::sqrt(point.acceleration * point.acceleration + point.cornering * point.cornering));
    table->SetRPM(row, point.rpm);
}

void DisplayWindowProxy::WriteSixtyFoot(int32_t row, SessionEntry& entry) {
    // A range that no longer reaches 60 ft must not keep the time of the former one.
    DataViewCanvas* table = window().DataViewCanvas1();
    if (const std::optional<DataPoint> point = entry.Get60FootPoint()) {
        table->SetSixtyFoot(row, point->time, point->mph);
    } else {
        table->ClearSixtyFoot(row);
    }
}

void DisplayWindowProxy::WriteMaximums(int32_t row, const SessionEntry& entry) {
    // A missing maximum is written as a default InfoPoint.
    const auto orZero = [](const SessionEntry::InfoPointPtr& point) { return point ? *point : InfoPoint(); };
    window().DataViewCanvas1()->SetMaximums(row, orZero(entry.MaxAccel()), orZero(entry.MaxBraking()),
                                            orZero(entry.MaxLeft()), orZero(entry.MaxRight()),
                                            orZero(entry.MaxRPM()));
}

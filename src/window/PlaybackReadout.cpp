/*
 * Turns a session's data points at a playback time into table readouts, segment lengths and map
 * centres.
 */
#include "window/PlaybackReadout.h"

#include "analysis/SessionEntry.h"

#include <cmath>

std::optional<PlaybackReadout::Row> PlaybackReadout::RowAt(SessionEntry& entry, double time,
                                                           PastTheEnd past) {
    std::optional<DataPoint> point = entry.GetTimePoint(time);
    // Only HoldLastPoint falls back to the session's last point when there is none for time.
    if (!point && past == PastTheEnd::HoldLastPoint) {
        point = entry.GetLastPoint();
    }
    if (!point) {
        return std::nullopt;
    }
    return RowOf(*point);
}

PlaybackReadout::Row PlaybackReadout::RowOf(const DataPoint& point) {
    Row row;
    row.time = point.time;
    row.speed = point.mph;
    row.acceleration = point.acceleration;
    row.cornering = point.cornering;
    // Total G is the length of the two components, so 0.3 and 0.4 give 0.5.
    row.totalG = std::sqrt(point.acceleration * point.acceleration + point.cornering * point.cornering);
    row.rpm = point.rpm;
    return row;
}

double PlaybackReadout::SegmentTime(SessionEntry& entry, double time) {
    const std::vector<DataPoint> segment = entry.FindSegmentBoundaryEntries(time);
    // Takes the difference of the first two boundary entries, so 12.0 s and 75.5 s give 63.5 s.
    return segment.size() >= 2 ? segment[1].time - segment[0].time : 0.0;
}

std::optional<Point2D> PlaybackReadout::MapCentre(SessionEntry& entry, double time) {
    // Unlike RowAt, there is no last-point fallback here.
    if (const std::optional<DataPoint> point = entry.GetTimePoint(time)) {
        return point->AsPoint2D();
    }
    return std::nullopt;
}

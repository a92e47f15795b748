#pragma once

#include "analysis/DataPoint.h"
#include "core/Point2D.h"

#include <optional>
#include <vector>

class SessionEntry;

// What a session's table row and map show for a playback time, worked out from the session alone.
class PlaybackReadout {
public:
    // The readout cells of one row.
    struct Row {
        double time = 0.0;
        double speed = 0.0; // mph
        double acceleration = 0.0;
        double cornering = 0.0;
        double totalG = 0.0;
        int32_t rpm = 0;
        bool operator==(const Row&) const = default;
    };
    // Past a session's end its row keeps its last point (playback), or shows nothing new (a fresh fill).
    enum class PastTheEnd { HoldLastPoint, NoPoint };

    // The row for time; nothing when the session has no point for it (no computed points yet, or past its
    // end with NoPoint).
    static std::optional<Row> RowAt(SessionEntry& entry, double time, PastTheEnd past);
    // The length of the beacon segment holding time, seconds; 0 without one.
    static double SegmentTime(SessionEntry& entry, double time);
    // Where the session's map centres for time; nothing past its end or without computed points.
    static std::optional<Point2D> MapCentre(SessionEntry& entry, double time);
    // The cells of one point.
    static Row RowOf(const DataPoint& point);
};

#pragma once

#include "analysis/SessionEntry.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The one-second ticks of a long drive seen whole would fall on every few pixels and hide the track: a tick
// closer than kMinTickSpacing pixels to the last one drawn is left out (the clock still counts it).
class TickSpacing {
public:
    static constexpr int32_t kMinTickSpacing = 5;

    // True when a tick at pixel may be drawn; it then becomes the last one drawn.
    bool Take(const QPoint& pixel);

private:
    std::optional<QPoint> mLast;
};

// The whole track's one-second clock: the time of the next tick and the ticks drawn so far.
struct TickClock {
    double time = 0.0;
    TickSpacing spacing;
};

// A whole track in runs of points, so that a drawing of part of the map skips the runs that cannot touch it:
// each run's box (its points and the one before it, in painter coordinates) and the path's tick clock as it
// stands at the run's start. Worked out once per drawing-point array, offset and tick setting.
struct TrackRuns {
    static constexpr size_t kRunLength = 64;
    // A whole-track piece reaches at most this far from its points: the ribbon's capped half-width (a tick is
    // shorter) and a pixel of rounding.
    static constexpr double kRunReach = 26.0;

    struct Box {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        bool everywhere = false; // a point off the number line: never skipped
    };
    std::weak_ptr<const SessionEntry::PointArray> points;
    int32_t h = 0;
    int32_t v = 0;
    bool secondTicks = true;
    std::vector<Box> boxes;
    std::vector<TickClock> clocks;

    // At the first point of a run (index i of points): the run's last point when no piece of the run can
    // touch `visible`, for the walk to go on after it; otherwise null, and `tested` then tells whether the
    // run's pieces must be tested against `visible` (not when every one lies within it).
    const DataPoint* SkipIfFar(std::span<const DataPoint> points, size_t i, const QRect& visible,
                               bool& tested) const;
    // The runs of the session's drawing points, kept while the same array is drawn with the same offsets and
    // tick setting. Main thread only; the runs given may be read on any thread.
    static std::shared_ptr<const TrackRuns> Of(const SessionEntry::PointArrayPtr& points, int32_t h,
                                               int32_t v, bool secondTicks);

private:
    bool Far(size_t run, const QRect& visible) const;
    bool Inside(size_t run, const QRect& visible) const;
    void Lay(std::span<const DataPoint> points);
};

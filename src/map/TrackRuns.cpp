/*
 * Splits a whole track's drawing points into runs of kRunLength points, recording each run's
 * painter-coordinate box and the tick clock at its start. A part-of-map drawing can then jump over
 * far runs and still tick as the whole drawing would. Of keeps the last runs laid in a static and
 * lays new ones only when the array, offsets or tick setting change.
 */
#include "map/TrackRuns.h"

#include "core/IntegerMath.h"
#include "map/DrawnPieces.h"

#include <cmath>

bool TickSpacing::Take(const QPoint& pixel) {
    // Example: last tick at (10, 10), new at (13, 13): distance 4.24 < 5, so refused and mLast
    // stays.
    if (mLast && std::hypot(pixel.x() - mLast->x(), pixel.y() - mLast->y()) < kMinTickSpacing) {
        return false;
    }
    mLast = pixel;
    return true;
}

bool TrackRuns::Far(size_t run, const QRect& visible) const {
    const Box& b = boxes[run];
    return !b.everywhere && DrawnPieces::beyond(visible, b.left - kRunReach, b.top - kRunReach,
                                                b.right + kRunReach, b.bottom + kRunReach);
}

bool TrackRuns::Inside(size_t run, const QRect& visible) const {
    const Box& b = boxes[run];
    return !b.everywhere && b.left - kRunReach > visible.left() && b.right + kRunReach < visible.right() &&
           b.top - kRunReach > visible.top() && b.bottom + kRunReach < visible.bottom();
}

const DataPoint* TrackRuns::SkipIfFar(std::span<const DataPoint> points, size_t i, const QRect& visible,
                                      bool& tested) const {
    const size_t run = i / kRunLength;
    if (Far(run, visible)) {
        // The last point of the run, clamped to the array's end: i = 128 of 150 points gives run 2
        // and min(192, 150) - 1 = 149.
        return &points[std::min((run + 1) * kRunLength, points.size()) - 1];
    }
    tested = !Inside(run, visible);
    return nullptr;
}

std::shared_ptr<const TrackRuns> TrackRuns::Of(const SessionEntry::PointArrayPtr& points, int32_t h,
                                               int32_t v, bool secondTicks) {
    static std::shared_ptr<const TrackRuns> last;
    // The same array means neither pointer orders before the other by owner; an expired weak
    // pointer always forces a new lay.
    const bool same = last && !last->points.expired() && !last->points.owner_before(points) &&
                      !points.owner_before(last->points) && last->h == h && last->v == v &&
                      last->secondTicks == secondTicks;
    if (!same) {
        auto runs = std::make_shared<TrackRuns>();
        runs->points = points;
        runs->h = h;
        runs->v = v;
        runs->secondTicks = secondTicks;
        runs->Lay(*points);
        last = std::move(runs);
    }
    return last;
}

void TrackRuns::Lay(std::span<const DataPoint> points) {
    boxes.clear();
    clocks.clear();
    // Each run's clock is pushed before its ticks are counted, so a drawing starting at that run
    // resumes the clock and the tick spacing exactly.
    TickClock clock{points.empty() ? 0.0 : points[0].time, {}};
    for (size_t start = 0; start < points.size(); start += kRunLength) {
        clocks.push_back(clock);
        Box box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, false};
        const size_t end = std::min(start + kRunLength, points.size());
        // The box also takes the point before the run, since the piece joining it to the run's
        // first point is drawn with the run.
        for (size_t i = start > 0 ? start - 1 : 0; i < end; ++i) {
            const double x = points[i].X - h;
            const double y = points[i].Y - v;
            box.everywhere |= !std::isfinite(x) || !std::isfinite(y);
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            // Only points of this run advance the clock, so the borrowed previous point is not
            // counted twice. At most one tick per point: times 10.0, 11.2, 11.9, 12.05 tick at
            // 11.2 (clock 11) and 12.05 (clock 12). Take is called to keep the spacing state, not
            // for its answer.
            if (i >= start && secondTicks && points[i].time - clock.time >= 1.0) {
                clock.spacing.Take(QPoint(IntegerMath::IFloor(x), IntegerMath::IFloor(y)));
                clock.time += 1.0;
            }
        }
        boxes.push_back(box);
    }
}

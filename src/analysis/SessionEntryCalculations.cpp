#include "analysis/SessionEntry.h"

#include "analysis/SessionEntryShared.h"

#include "core/InfoPoint.h"
#include "core/IntegerMath.h"
#include "core/MathExtras.h"
#include "core/SpeedConversions.h"
#include "data/AccelData.h"
#include "data/AccelDataEntry.h"
#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <cmath>

// The calculations of a session entry's build: pure functions of their arguments, so that they can be tested
// alone and run on any thread.

namespace {
using SessionEntryShared::kDefaultRolloutFeet;
using SessionEntryShared::kDrawingMargin;
using SessionEntryShared::stopRequested;

constexpr double kHeadingDegToRadians = 0.017453292519943;
constexpr double kSixtyFeet = 60.0;
constexpr double kInchesPerFoot = 12.0;
// The application's cornering option: speed changes use the mean of two g values.
constexpr bool kUseAverageForCornering = true;

// From fine plot units to drawing units: k is (zoom / 100) / scale.
void placeInDrawing(DataPoint& point, double k, int32_t left, int32_t top) {
    point.X = point.X * k + left;
    point.Y = point.Y * k + top;
}
} // namespace

namespace {
// The running values of the integration in CalcFullDataPoints.
struct Integration {
    double v = 0.0; // speed, ft/s
    double m = 0.0; // speed integrated for display, mph
    double d = 0.0; // distance, ft
    double h = 0.0; // heading, radians
    double x = 0.0; // track position, track units
    double y = 0.0;
    double pa = 0.0; // previous referenced longitudinal and lateral g
    double pc = 0.0;
};
} // namespace

ComputedPoints SessionEntry::CalcFullDataPoints(const AccelData* data, bool useLocationData,
                                                double startAngle, double scale) {
    ComputedPoints points;
    if (!data || data->SampleCount() < 1) {
        return points;
    }
    const bool avg = kUseAverageForCornering;
    Integration run;
    run.h = startAngle;
    const AccelDataEntry& first = data->GetSample(0);
    // A g without a finite value (a damaged reading) holds the one before it, so that it
    // adds nothing to speed, heading or position and the rest of the run stays whole.
    const double longG0 = MathExtras::FiniteOr(first.LongG(), 0.0);
    const double latG0 = MathExtras::FiniteOr(first.LatG(), 0.0);
    const double vertG0 = MathExtras::FiniteOr(first.VertG(), 0.0);
    const int32_t n = data->SampleCount();
    const double dt = 1.0 / data->SamplesPerSecond();
    const double t0 = data->GetSampleTime(0);
    double e0 = 0.0;
    double n0 = 0.0;
    double k = 0.0;
    if (useLocationData) {
        e0 = first.East();
        n0 = first.North();
        const double ns = data->NorthMax() - data->NorthMin();
        const double ew = data->EastMax() - data->EastMin();
        const double larger = ns < ew ? ew : ns;
        // A track whose positions all coincide stays at its first position.
        k = larger > 0.0 && std::isfinite(larger) ? 100.0 / larger : 0.0;
    }
    points.reserve(static_cast<size_t>(n));
    const bool recordedSpeed = data->HasTrueMPH();
    // The speed a session recorded (a GPS log's, an export's) is where its speed and distance come from: it
    // may start while driving, which integrating from rest would turn into a stub of a run, and the g derived
    // from GPS velocity loses speed at every turn, so integrating it falls short of the distance driven.
    const auto recordedFeetPerSecond = [](const AccelDataEntry& sample, double otherwise) {
        return std::max(0.0, MathExtras::FiniteOr(SpeedConversions::MPHToFtPerSec(sample.MPH()), otherwise));
    };
    if (recordedSpeed) {
        run.v = recordedFeetPerSecond(first, 0.0);
    }

    BareDataPoint start;
    double previousZ = 0.0;
    start.mph = recordedSpeed ? first.MPH() : SpeedConversions::FtPerSecToMPH(0.0);
    start.fps = run.v;
    start.rpm = first.RPM();
    points.push_back(start, startAngle, 0, 0);

    for (int32_t i = 1; i < n; ++i) {
        const AccelDataEntry& sample = data->GetSample(i);
        const double a = MathExtras::FiniteOr(sample.LongG() - longG0, run.pa);
        const double c = MathExtras::FiniteOr(sample.LatG() - latG0, run.pc);
        const double z = MathExtras::FiniteOr(sample.VertG() - vertG0, previousZ);
        previousZ = z;
        if (useLocationData) {
            run.x = (sample.East() - e0) * k;
            run.y = (sample.North() - n0) * k;
            run.h = sample.HeadingDeg() * kHeadingDegToRadians + startAngle;
        } else {
            // One mph of speed moves the track one unit per sample.
            const double mph = SpeedConversions::FtPerSecToMPH(run.v);
            run.x = run.x + mph * std::sin(run.h);
            run.y = run.y + mph * std::cos(run.h);
        }
        BareDataPoint point;
        point.time = data->GetSampleTime(i) - t0;
        point.distance = run.d;
        point.acceleration = a;
        point.cornering = c;
        point.vertical = z;
        point.mph = recordedSpeed ? sample.MPH() : run.m;
        point.fps = run.v;
        point.rpm = sample.RPM();
        // East is drawn negated, north as it is.
        points.push_back(point, run.h, IntegerMath::IRound(-run.x * scale),
                         IntegerMath::IRound(run.y * scale));

        // Speed and distance lag one sample: this sample's g counts from the next point.
        run.d = run.d + run.v * dt;
        run.v = recordedSpeed ? recordedFeetPerSecond(sample, run.v)
                              : run.v + SpeedConversions::G_Over_Time_To_Velocity(run.pa, a, dt, false, avg);
        // The shown speed stops at standing still too, as the session's own speed does: a start set while the
        // car speeds up makes every later g read low, and a speed below zero is no speed a car had.
        run.m = std::max(0.0, run.m + SpeedConversions::G_Over_Time_To_Velocity(run.pa, a, dt, true, true));
        run.pa = a;
        if (!(run.v > 0.0)) {
            // Standing still (or a speed that is not a number): no speed, no turning.
            run.v = 0.0;
        } else if (!useLocationData) {
            run.h = run.h +
                    std::atan(SpeedConversions::G_Over_Time_To_Velocity(run.pc, c, dt, false, avg) / run.v);
        }
        run.pc = c;
    }
    return points;
}

// Only the last kept pixel is compared, so a track that comes back over a pixel keeps its
// points there.
SessionEntry::IndexArray SessionEntry::PixelRunStarts(const FinePlot& points, double scale,
                                                      std::stop_token stop) {
    IndexArray starts;
    Point2D lastPixel(-1, -1);
    for (size_t i = 0; i < points.size(); ++i) {
        if (stopRequested(stop, i)) {
            break;
        }
        const Point2D pixel(IntegerMath::IRound(points.X(i) / scale),
                            IntegerMath::IRound(points.Y(i) / scale));
        if (pixel != lastPixel) {
            starts.push_back(static_cast<uint32_t>(i));
            lastPixel = pixel;
        }
    }
    return starts;
}

// Sized once: growing the array point by point would copy it at every doubling and leave
// up to half of its memory unused.
SessionEntry::PointArray SessionEntry::CalcDataPoints(int32_t left, int32_t top, const FinePlot& points,
                                                      const IndexArray& runStarts, double scale, double zoom,
                                                      PointArray into) {
    const double k = (zoom / 100.0) / scale;
    PointArray result = std::move(into);
    result.clear();
    result.reserve(runStarts.size());
    for (const uint32_t index : runStarts) {
        placeInDrawing(result.emplace_back(points[index]), k, left, top);
    }
    return result;
}

DataPoint SessionEntry::PlaceTimePoint(const DataPoint& point, double scale, double zoom) {
    DataPoint copy(point, 1.0, 0.0, 0.0);
    placeInDrawing(copy, (zoom / 100.0) / scale, 0, 0);
    return copy;
}

SessionEntry::PointArray SessionEntry::CalcBeaconPoints(int32_t left, int32_t top, const FinePlot& points,
                                                        double scale, double zoom,
                                                        const std::vector<int32_t>& beaconIndexes) {
    const double k = (zoom / 100.0) / scale;
    PointArray result;
    result.reserve(beaconIndexes.size());
    for (const int32_t index : beaconIndexes) {
        if (index < 0 || static_cast<size_t>(index) >= points.size()) {
            continue;
        }
        placeInDrawing(result.emplace_back(points[index]), k, left, top);
    }
    return result;
}

namespace {
// The first index from `from` whose distance is not below `target`; points.size() when none.
size_t firstReaching(const FinePlot& points, size_t from, double target, const std::stop_token& stop) {
    size_t i = from;
    while (i < points.size() && points.values(i).distance < target) {
        if (stopRequested(stop, i)) {
            return points.size();
        }
        ++i;
    }
    return i;
}

// The point at `target` feet, interpolated between point i - 1 and point i. At index 0
// (a rollout of 0 or less) there is nothing before it: the first point itself counts.
DataPoint pointAtDistance(const FinePlot& points, size_t i, double target) {
    if (i == 0) {
        return points[0];
    }
    const DataPoint before = points[i - 1];
    const DataPoint after = points[i];
    const double f = (target - before.distance) / (after.distance - before.distance);
    return DataPoint(before, after, f, 1.0, 0.0, 0.0);
}
} // namespace

std::optional<DataPoint> SessionEntry::Calc60FootPoint(const FinePlot& points, double scale, double zoom,
                                                       double rolloutFeet, std::stop_token stop) {
    const size_t rolloutIndex = firstReaching(points, 0, rolloutFeet, stop);
    if (rolloutIndex >= points.size()) {
        return std::nullopt;
    }
    const DataPoint rollout = pointAtDistance(points, rolloutIndex, rolloutFeet);
    // The search for 60 feet goes on from the rollout point.
    const size_t sixtyIndex = firstReaching(points, rolloutIndex, kSixtyFeet, stop);
    if (sixtyIndex >= points.size()) {
        return std::nullopt;
    }
    DataPoint sixty = pointAtDistance(points, sixtyIndex, kSixtyFeet);
    sixty.time = sixty.time - rollout.time;
    sixty.X = ((sixty.X * zoom) / 100.0) / scale + kDrawingMargin;
    sixty.Y = ((sixty.Y * zoom) / 100.0) / scale + kDrawingMargin;
    return sixty;
}

// The preferences window stores the text of its field ("12.00"); an emptied field
// ("") or "0" gives a rollout of 0, which Calc60FootPoint handles.
double SessionEntry::RolloutFeet(const Value& runoutInches) {
    if (runoutInches.isNil()) {
        return kDefaultRolloutFeet;
    }
    const double inches = runoutInches.isNumber() ? runoutInches.toDouble()
                                                  : leadingDouble(QStringView(runoutInches.toString()));
    return saturatingInt32(inches) / kInchesPerFoot;
}

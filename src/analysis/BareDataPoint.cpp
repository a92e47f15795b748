/*
 * Blends two samples field by field at fraction f: the doubles linearly, the integer engine speed
 * by a rounded step added to the start value.
 */
#include "analysis/BareDataPoint.h"

#include "platform/IntegerConversion.h"

#include <cmath>

namespace {
double interpolate(double a, double b, double f) {
    return a + f * (b - a);
}
} // namespace

int32_t InterpolateHalfUp(int32_t a, int32_t b, double f) {
    // Rounding the step rather than the sum gives the same answer whichever way the values run: 0
    // to 3 at 0.5 steps floor(2.0) = 2, giving 2, and 3 to 0 steps floor(-1.0) = -1, also giving
    // 2.
    const double step = std::floor(f * (static_cast<double>(b) - static_cast<double>(a)) + 0.5);
    return saturatingInt32(static_cast<double>(a) + step);
}

BareDataPoint::BareDataPoint(const BareDataPoint& a, const BareDataPoint& b, double f)
    : acceleration(interpolate(a.acceleration, b.acceleration, f)),
      cornering(interpolate(a.cornering, b.cornering, f)), distance(interpolate(a.distance, b.distance, f)),
      fps(interpolate(a.fps, b.fps, f)), mph(interpolate(a.mph, b.mph, f)),
      time(interpolate(a.time, b.time, f)), vertical(interpolate(a.vertical, b.vertical, f)),
      rpm(InterpolateHalfUp(a.rpm, b.rpm, f)) {}

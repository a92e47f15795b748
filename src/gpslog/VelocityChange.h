#pragma once

#include "core/Vector2D.h"

#include <cstdint>

// The g that a change of GPS velocity between two fixes stands for, as both the
// NMEA log reader and the recorded GPS file work it out.
namespace VelocityChange {

// The velocity of a heading in degrees and a speed.
Vector2D FromHeading(double headingDeg, double speed);

struct G {
    double lateral;      // across the previous direction of travel, positive to the right
    double longitudinal; // along it, positive when speeding up
};

// The change from `previous` to `current` (ft/s), taken as happening within one
// sample at the given rate, in g (32.174 ft/s^2).
G Between(const Vector2D& previous, const Vector2D& current, int32_t samplesPerSecond);

} // namespace VelocityChange

#pragma once

#include <cstdint>

// The computed values of one sample: g values referenced to the first cropped sample,
// speed, distance, time and engine speed. Chart samples are arrays of these.
class BareDataPoint {
public:
    double acceleration = 0.0; // longitudinal g
    double cornering = 0.0;    // lateral g
    double distance = 0.0;     // feet since the first cropped sample
    double fps = 0.0;          // feet per second
    double mph = 0.0;
    double time = 0.0; // seconds from the first cropped sample
    double vertical = 0.0;
    // Last, so that a DataPoint's degAngle fills the padding after it: an hour at
    // 100 Hz is 360,000 of these, the chart samples and the computed points' values.
    int32_t rpm = 0;

    // A blank point: every field 0.
    BareDataPoint() = default;
    // Values between a and b at fraction f (not limited to 0..1: outside it extrapolates).
    BareDataPoint(const BareDataPoint& a, const BareDataPoint& b, double f);
};

// a + f × (b − a) rounded half up (floor of x + 0.5, for negative steps too), so the
// interpolated integer fields move the same way whichever direction they run.
int32_t InterpolateHalfUp(int32_t a, int32_t b, double f);

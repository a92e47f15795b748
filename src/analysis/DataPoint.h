#pragma once

#include "analysis/BareDataPoint.h"
#include "core/Point2D.h"

// A computed point with its plotted position and heading. The computed points, drawing
// points, beacon points, the 60-foot point and every point the session lookups hand
// out are DataPoints; lookups hand out copies that callers may move.
class DataPoint : public BareDataPoint {
public:
    int32_t degAngle = 0; // heading in whole degrees
    double X = 0.0;       // plotted position
    double Y = 0.0;

    // A blank point: every field 0.
    DataPoint() = default;
    // The values of `values` at the heading and position given.
    DataPoint(const BareDataPoint& values, double radians, double x, double y);
    // A copy of `source` with its position divided by `scale` and shifted by the offsets.
    DataPoint(const DataPoint& source, double scale, double offsetX, double offsetY);
    // The point between a and b at fraction f, its position divided by `scale` and shifted.
    DataPoint(const DataPoint& a, const DataPoint& b, double f, double scale, double offsetX, double offsetY);

    // Heading in radians, never wrapped into a range.
    double angle() const { return mAngle; }
    // Also sets degAngle: 7 radians is 401 degrees, -0.5 radians is -29.
    void setAngle(double radians);

    // Moves this point in place and returns it.
    DataPoint& AdjustPoint(int32_t dx, int32_t dy);
    Point2D AsPoint2D() const;

private:
    double mAngle = 0.0;
};

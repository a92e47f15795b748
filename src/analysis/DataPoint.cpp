/*
 * Builds plotted points from values, from a copy or from a blend of two points, dividing each
 * position by a scale before adding an offset. setAngle keeps the radian heading and the whole
 * degrees in step.
 */
#include "analysis/DataPoint.h"

#include "core/IntegerMath.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

DataPoint::DataPoint(const BareDataPoint& values, double radians, double x, double y)
    : BareDataPoint(values), X(x), Y(y) {
    setAngle(radians);
}

DataPoint::DataPoint(const DataPoint& source, double scale, double offsetX, double offsetY)
    : BareDataPoint(source) {
    setAngle(source.angle());
    // Taken from the source rather than left as setAngle rounded it, so a blended degree value
    // survives the copy unchanged.
    degAngle = source.degAngle;
    X = offsetX + source.X / scale;
    Y = offsetY + source.Y / scale;
}

DataPoint::DataPoint(const DataPoint& a, const DataPoint& b, double f, double scale, double offsetX,
                     double offsetY)
    : BareDataPoint(a, b, f) {
    // A plain linear blend of the radian values: 6.2 and 0.1 meet at 3.15, not near 0.
    setAngle(a.angle() + f * (b.angle() - a.angle()));
    // Blended from the two whole-degree values instead of being recomputed from the blended
    // radians, under the same half-up rule as rpm.
    degAngle = InterpolateHalfUp(a.degAngle, b.degAngle, f);
    X = offsetX + (a.X + f * (b.X - a.X)) / scale;
    Y = offsetY + (a.Y + f * (b.Y - a.Y)) / scale;
}

void DataPoint::setAngle(double radians) {
    mAngle = radians;
    degAngle = IntegerMath::IRound(radians * 180.0 / kPi);
}

DataPoint& DataPoint::AdjustPoint(int32_t dx, int32_t dy) {
    X += static_cast<double>(dx);
    Y += static_cast<double>(dy);
    return *this;
}

Point2D DataPoint::AsPoint2D() const {
    return Point2D(IntegerMath::IRound(X), IntegerMath::IRound(Y));
}

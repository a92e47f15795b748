#include "gpslog/VelocityChange.h"

namespace VelocityChange {

// The stored headings were turned into radians with this decimal, not pi / 180.
constexpr double kDegreesToRadians = 0.017453292519943;
constexpr double kFeetPerSecondSquaredPerG = 32.174;

Vector2D FromHeading(double headingDeg, double speed) {
    return Vector2D(headingDeg * kDegreesToRadians, speed);
}

G Between(const Vector2D& previous, const Vector2D& current, int32_t samplesPerSecond) {
    // Turned so that the previous direction of travel points along +Y.
    const Vector2D change = current.RotatedBy(-previous.Angle()) - previous.RotatedBy(-previous.Angle());
    // A velocity change per sample times samples per second is ft/s^2.
    const double f = samplesPerSecond * 1.0 / kFeetPerSecondSquaredPerG;
    return {change.X() * f, change.Y() * f};
}

} // namespace VelocityChange

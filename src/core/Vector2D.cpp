#include "core/Vector2D.h"

#include "core/MathExtras.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Written as decimals, not computed from pi: stored headings were made with these.
constexpr double kQuarterTurn = 1.570796326794897;
constexpr double kThreeQuarterTurn = 4.71238898038469;
// Beyond this many turns, stepping a turn at a time takes too long (and for huge
// values never ends), so a remainder is taken first.
constexpr double kSteppedTurns = 16.0;

// The direction, clockwise from north, of the components (x east, y north), for
// a north component that is not near zero.
double angleOfComponents(double x, double y) {
    const double slope = std::atan(x / y);
    return Vector2D::NormalizeAngle(y > 0 ? slope : slope + kPi);
}

} // namespace

Vector2D::Vector2D(double angle, double magnitude) : angle(angle), magnitude(magnitude) {
    if (this->magnitude < 0) {
        this->angle += kPi;
        this->magnitude = -this->magnitude;
    }
    this->angle = NormalizeAngle(this->angle);
}

double Vector2D::X() const {
    return magnitude * std::sin(angle);
}

double Vector2D::Y() const {
    return magnitude * std::cos(angle);
}

Vector2D Vector2D::operator-(const Vector2D& other) const {
    const double dx = X() - other.X();
    const double dy = Y() - other.Y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!MathExtras::IsZero(dy)) {
        return Vector2D(angleOfComponents(dx, dy), length);
    }
    if (dx < 0) {
        return Vector2D(kThreeQuarterTurn, length);
    }
    return Vector2D(dx > 0 ? kQuarterTurn : 0.0, length);
}

Vector2D Vector2D::RotatedBy(double a) const {
    return Vector2D(NormalizeAngle(a + angle), magnitude);
}

void Vector2D::SetXY(double x, double y) {
    if (MathExtras::IsZero(y)) {
        angle = x < 0 ? kThreeQuarterTurn : kQuarterTurn;
        magnitude = std::fabs(x);
        return;
    }
    angle = angleOfComponents(x, y);
    magnitude = std::sqrt(x * x + y * y);
}

double Vector2D::NormalizeAngle(double x) {
    if (!std::isfinite(x)) {
        return 0.0;
    }
    if (std::fabs(x) > kSteppedTurns * kTwoPi) {
        x = std::fmod(x, kTwoPi);
    }
    while (x < 0) {
        x += kTwoPi;
    }
    while (x >= kTwoPi) {
        x -= kTwoPi;
    }
    return x;
}

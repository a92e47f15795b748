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

Vector2D::Vector2D(double angle, double magnitude) : mFirst(angle), mSecond(magnitude) {
    if (mSecond < 0) {
        mFirst += kPi;
        mSecond = -mSecond;
    }
    mFirst = NormalizeAngle(mFirst);
}

Vector2D Vector2D::FromComponents(Components c) {
    Vector2D v;
    v.mPolar = false;
    v.mFirst = c.x;
    v.mSecond = c.y;
    return v;
}

double Vector2D::Angle() const {
    return mPolar ? mFirst : angleOfComponents(mFirst, mSecond);
}

double Vector2D::Magnitude() const {
    return mPolar ? mSecond : std::sqrt(mFirst * mFirst + mSecond * mSecond);
}

Vector2D::Components Vector2D::EastNorth() const {
    if (!mPolar) {
        return {mFirst, mSecond};
    }
    // Both from one argument, which the compiler turns into a single sincos call.
    return {mSecond * std::sin(mFirst), mSecond * std::cos(mFirst)};
}

double Vector2D::X() const {
    return mPolar ? mSecond * std::sin(mFirst) : mFirst;
}

double Vector2D::Y() const {
    return mPolar ? mSecond * std::cos(mFirst) : mSecond;
}

Vector2D Vector2D::operator-(const Vector2D& other) const {
    const Components self = EastNorth();
    const Components subtracted = other.EastNorth();
    const double dx = self.x - subtracted.x;
    const double dy = self.y - subtracted.y;
    if (!MathExtras::IsZero(dy)) {
        return FromComponents({dx, dy});
    }
    // A north difference this small gives way to a due east or west direction (or
    // north, for no difference), but still counts in the length.
    const double length = std::sqrt(dx * dx + dy * dy);
    if (dx < 0) {
        return Vector2D(kThreeQuarterTurn, length);
    }
    return Vector2D(dx > 0 ? kQuarterTurn : 0.0, length);
}

Vector2D Vector2D::RotatedBy(double a) const {
    return Vector2D(NormalizeAngle(a + Angle()), Magnitude());
}

void Vector2D::SetXY(double x, double y) {
    mPolar = true;
    if (MathExtras::IsZero(y)) {
        mFirst = x < 0 ? kThreeQuarterTurn : kQuarterTurn;
        mSecond = std::fabs(x);
        return;
    }
    mFirst = angleOfComponents(x, y);
    mSecond = std::sqrt(x * x + y * y);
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

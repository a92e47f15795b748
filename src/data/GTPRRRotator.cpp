#include "data/GTPRRRotator.h"

#include "core/IntegerMath.h"
#include "platform/IntegerConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

enum Column { kForward = 0, kRight = 1, kDown = 2 };

// A direction shorter than this has no direction: its column becomes zero.
constexpr double kShortestDirection = 1e-7;

// Below this, a case's square root leaves too few digits (or none, at zero) for the
// quaternion components it divides.
constexpr double kUsableRadicand = 1e-6;

} // namespace

void GTPRRRotator::SetForward(int16_t x, int16_t y, int16_t z) {
    SetColumn(kForward, x, y, z);
}
void GTPRRRotator::SetRight(int16_t x, int16_t y, int16_t z) {
    SetColumn(kRight, x, y, z);
}
void GTPRRRotator::SetDown(int16_t x, int16_t y, int16_t z) {
    SetColumn(kDown, x, y, z);
}
void GTPRRRotator::SetForwardVector(const Vector_3D& v) {
    SetColumn(kForward, v);
}
void GTPRRRotator::SetRightVector(const Vector_3D& v) {
    SetColumn(kRight, v);
}
void GTPRRRotator::SetDownVector(const Vector_3D& v) {
    SetColumn(kDown, v);
}

void GTPRRRotator::SetColumn(int column, int32_t x, int32_t y, int32_t z) {
    const int64_t squares = int64_t{x} * x + int64_t{y} * y + int64_t{z} * z;
    StoreDirection(column, x, y, z, std::sqrt(static_cast<double>(squares)));
}

// The vector's cached length is used as it stands, as the readers build it.
void GTPRRRotator::SetColumn(int column, const Vector_3D& v) {
    StoreDirection(column, v.X, v.Y, v.Z, v.Length());
}

void GTPRRRotator::StoreDirection(int column, double x, double y, double z, double length) {
    const bool hasDirection = std::abs(length) > kShortestDirection;
    transformMatrix[0][column] = hasDirection ? x / length : 0.0;
    transformMatrix[1][column] = hasDirection ? y / length : 0.0;
    transformMatrix[2][column] = hasDirection ? z / length : 0.0;
}

void GTPRRRotator::InitQuat() {
    const auto& m = transformMatrix;
    // Four times the square of W, X, Y and Z; the four always add up to 4.
    const std::array<double, 4> radicands = {
        m[0][0] + m[1][1] + m[2][2] + 1,
        1 + m[0][0] - m[1][1] - m[2][2],
        1 + m[1][1] - m[0][0] - m[2][2],
        1 + m[2][2] - m[0][0] - m[1][1],
    };
    // The usual choice: the trace when positive, else the strictly largest diagonal
    // element, the last case on a tie. A half turn can leave that case with nothing to
    // divide by; the case with the largest root then gives the same rotation.
    size_t chosen = 3;
    if (radicands[0] > 0) {
        chosen = 0;
    } else if (m[1][1] < m[0][0] && m[2][2] < m[0][0]) {
        chosen = 1;
    } else if (m[0][0] < m[1][1] && m[2][2] < m[1][1]) {
        chosen = 2;
    }
    if (radicands[chosen] < kUsableRadicand) {
        chosen = static_cast<size_t>(
            std::distance(radicands.begin(), std::max_element(radicands.begin(), radicands.end())));
    }

    switch (chosen) {
    case 0: {
        const double s = 0.5 / std::sqrt(radicands[0]);
        W = 0.25 / s;
        X = (m[2][1] - m[1][2]) * s;
        Y = (m[0][2] - m[2][0]) * s;
        Z = (m[1][0] - m[0][1]) * s;
        break;
    }
    case 1: {
        const double s = 2 * std::sqrt(radicands[1]);
        X = s / 4;
        Y = (m[0][1] + m[1][0]) / s;
        Z = (m[0][2] + m[2][0]) / s;
        W = (m[2][1] - m[1][2]) / s;
        break;
    }
    case 2: {
        const double s = 2 * std::sqrt(radicands[2]);
        X = (m[0][1] + m[1][0]) / s;
        Y = s / 4;
        Z = (m[1][2] + m[2][1]) / s;
        W = (m[0][2] - m[2][0]) / s;
        break;
    }
    default: {
        const double s = 2 * std::sqrt(radicands[3]);
        X = (m[0][2] + m[2][0]) / s;
        Y = (m[1][2] + m[2][1]) / s;
        Z = s / 4;
        W = (m[1][0] - m[0][1]) / s;
        break;
    }
    }
    // The opposite rotation: the one that carries a device reading into the directions
    // of the columns.
    W = -W;
}

// The point rotated by the quaternion (w, X, Y, Z): q p q-bar written out.
GTPRRRotator::Rotated GTPRRRotator::Rotate(double px, double py, double pz, double w) const {
    return {
        (w * w + X * X - Y * Y - Z * Z) * px + 2 * (X * Y - w * Z) * py + 2 * (X * Z + w * Y) * pz,
        2 * (X * Y + w * Z) * px + (w * w - X * X + Y * Y - Z * Z) * py + 2 * (Y * Z - w * X) * pz,
        2 * (X * Z - w * Y) * px + 2 * (Y * Z + w * X) * py + (w * w - X * X - Y * Y + Z * Z) * pz,
    };
}

Point3D GTPRRRotator::Transform(const Point3D& p) const {
    const Rotated r = Rotate(p.X, p.Y, p.Z, W);
    // Rounded first, then negated; saturating, as the most negative count has no opposite.
    const int32_t y = saturatingInt32(-static_cast<double>(IntegerMath::IRound(r.y)));
    return {IntegerMath::IRound(r.x), y, IntegerMath::IRound(r.z)};
}

Vector_3D GTPRRRotator::Transform(const Vector_3D& v) const {
    const Rotated r = Rotate(v.X, v.Y, v.Z, W);
    return {r.x, -r.y, r.z};
}

Point3D GTPRRRotator::ReverseTransform(const Point3D& p) const {
    const Rotated r = Rotate(p.X, p.Y, p.Z, -W);
    return {IntegerMath::IRound(r.x), IntegerMath::IRound(r.y), IntegerMath::IRound(r.z)};
}

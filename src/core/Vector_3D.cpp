/*
 * Implements a 3D vector whose constructor caches the Euclidean length; cross, dot, inverse, sum
 * and difference each build a new vector and so a fresh cache.
 */
#include "core/Vector_3D.h"

#include <cmath>

namespace {

constexpr double kDirectionlessLength = 1e-7;

double lengthOf(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

} // namespace

Vector_3D::Vector_3D(double x, double y, double z) : mLength(lengthOf(x, y, z)), X(x), Y(y), Z(z) {}

Vector_3D Vector_3D::Cross(const Vector_3D& other) const {
    // Right-handed cross product, e.g. (1,0,0) x (0,1,0) = (0,0,1).
    return Vector_3D(Y * other.Z - Z * other.Y, Z * other.X - X * other.Z, X * other.Y - Y * other.X);
}

double Vector_3D::Dot(const Vector_3D& other) const {
    return X * other.X + Y * other.Y + Z * other.Z;
}

Vector_3D Vector_3D::Inverse() const {
    return Vector_3D(-X, -Y, -Z);
}

void Vector_3D::SetLength(double L) {
    if (mLength > kDirectionlessLength) {
        // Multiply first, then divide, each by the old cached length.
        X = (L * X) / mLength;
        Y = (L * Y) / mLength;
        Z = (L * Z) / mLength;
        // The cache is recomputed from the components rather than set to L, so any rounding in the
        // division shows in Length(), and a negative L gives its absolute value.
        mLength = lengthOf(X, Y, Z);
    } else {
        mLength = X = Y = Z = 0.0;
    }
}

Vector_3D Vector_3D::operator+(const Vector_3D& other) const {
    return Vector_3D(X + other.X, Y + other.Y, Z + other.Z);
}

Vector_3D Vector_3D::operator-(const Vector_3D& other) const {
    return Vector_3D(X - other.X, Y - other.Y, Z - other.Z);
}

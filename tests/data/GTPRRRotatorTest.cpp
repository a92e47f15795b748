/*
 * Tests that a rotator built from three mounting axes maps a device reading into vehicle axes: x
 * is the reading's projection on forward, y the negated projection on right, and z the projection
 * on down. Each test sets the axes and then calls InitQuat before Transform or ReverseTransform.
 * The cases cover fixed mountings including half turns, the reverse mapping, a zeroed axis through
 * both setter kinds, and 2000 random rotations checked against direct dot products for both the
 * vector overload and the rounded point overload.
 */
#include "data/GTPRRRotator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace {

using Axis = std::array<int16_t, 3>;

// Sets all three axes as whole numbers, then InitQuat. The cases use axes of length 1024 and of
// length 1 and expect the same unscaled results from both.
GTPRRRotator mounted(const Axis& forward, const Axis& right, const Axis& down) {
    GTPRRRotator rotator;
    rotator.SetForward(forward[0], forward[1], forward[2]);
    rotator.SetRight(right[0], right[1], right[2]);
    rotator.SetDown(down[0], down[1], down[2]);
    rotator.InitQuat();
    return rotator;
}

// Flattens a point into an array so that EXPECT_EQ compares and prints all three components at
// once.
std::array<int32_t, 3> xyz(const Point3D& p) {
    return {p.X, p.Y, p.Z};
}

// Distinct components, so any swap or sign flip of an axis shows in the result.
const Point3D kReading(100, 200, 300);

} // namespace

TEST(GTPRRRotator, MountingsGiveForwardMinusRightAndDown) {
    struct Case {
        const char* name;
        Axis forward;
        Axis right;
        Axis down;
        std::array<int32_t, 3> vehicle;
    };
    for (const Case& c : {
             // Worked case "quarter turn": x = forward·p = 200, y = -(right·p) = -(-100) = 100, z
             // = down·p = 300, giving {200, 100, 300}.
             Case{"as the device", {1024, 0, 0}, {0, 1024, 0}, {0, 0, 1024}, {100, -200, 300}},
             Case{"quarter turn", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {200, 100, 300}},
             Case{"facing backwards", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-100, 200, 300}},
             Case{"upside down", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {100, 200, -300}},
             Case{"upside down, backwards", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-100, -200, -300}},
             // A half turn about the axis between x and y: the usual case choice has
             // nothing to divide by here.
             Case{"upside down, axes swapped", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {200, -100, -300}},
             Case{"upside down, axes swapped back", {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}, {-200, 100, -300}},
         }) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh rotator, so one case's state cannot leak into the next.
        EXPECT_EQ(xyz(mounted(c.forward, c.right, c.down).Transform(kReading)), c.vehicle);
    }
}

TEST(GTPRRRotator, ReverseTransformRotatesWithoutNegating) {
    // With the device's own axes, the reverse gives the reading back with y unchanged, whereas
    // Transform gives -200 for it.
    EXPECT_EQ(xyz(mounted({1024, 0, 0}, {0, 1024, 0}, {0, 0, 1024}).ReverseTransform(kReading)),
              (std::array<int32_t, 3>{100, 200, 300}));
    // The quarter turn the other way: forward . p becomes the device's y and so on.
    EXPECT_EQ(xyz(mounted({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}).ReverseTransform(kReading)),
              (std::array<int32_t, 3>{-200, 100, 300}));
}

TEST(GTPRRRotator, WithoutDirectionOrQuaternionNothingRotates) {
    // A rotator with no axes set and no InitQuat call maps this reading to zero.
    EXPECT_EQ(xyz(GTPRRRotator().Transform(kReading)), (std::array<int32_t, 3>{0, 0, 0}));

    // A zero direction zeroes its column and leaves the others: the matrix becomes
    // diag(1, 0, 1), whose quaternion scales every reading by 3/4.
    GTPRRRotator integer = mounted({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    integer.SetRight(0, 0, 0);
    integer.InitQuat();
    // 3/4 of (100, -200, 300), with y still negated, gives (75, -150, 225).
    EXPECT_EQ(xyz(integer.Transform(kReading)), (std::array<int32_t, 3>{75, -150, 225}));

    GTPRRRotator vector = mounted({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // The vector setter gives the same result as the whole-number setter.
    vector.SetRightVector(Vector_3D(0, 0, 0));
    vector.InitQuat();
    EXPECT_EQ(xyz(vector.Transform(kReading)), (std::array<int32_t, 3>{75, -150, 225}));
}

TEST(GTPRRRotator, RandomRotationsProjectOntoTheMountingAxes) {
    std::mt19937 random(20261212);
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> reading(-2048, 2048);
    for (int trial = 0; trial < 2000; ++trial) {
        // A random unit quaternion; every fourth one within a hair of a half turn.
        double w = normal(random);
        const double x = normal(random);
        const double y = normal(random);
        const double z = normal(random);
        if (trial % 4 == 0) {
            // On every eighth trial w is exactly 0, an exact half turn; on the other fourth trials
            // it is scaled by 1e-9, a near half turn.
            w = trial % 8 == 0 ? 0.0 : 1e-9 * w;
        }
        // Normalising four independent normal draws gives a uniformly distributed unit quaternion.
        const double n = std::sqrt(w * w + x * x + y * y + z * z);
        const double a = w / n, b = x / n, c = y / n, d = z / n;
        // Each inner array is a column of the rotation matrix of quaternion (a, b, c, d); the
        // columns serve as the forward, right and down axes.
        const std::array<std::array<double, 3>, 3> columns = {{
            {a * a + b * b - c * c - d * d, 2 * (b * c + a * d), 2 * (b * d - a * c)},
            {2 * (b * c - a * d), a * a - b * b + c * c - d * d, 2 * (c * d + a * b)},
            {2 * (b * d + a * c), 2 * (c * d - a * b), a * a - b * b - c * c + d * d},
        }};
        const auto& [forward, right, down] = columns;

        GTPRRRotator rotator;
        rotator.SetForwardVector(Vector_3D(forward[0], forward[1], forward[2]));
        rotator.SetRightVector(Vector_3D(right[0], right[1], right[2]));
        rotator.SetDownVector(Vector_3D(down[0], down[1], down[2]));
        rotator.InitQuat();

        // Readings lie in [-2048, 2048].
        const Point3D p(reading(random), reading(random), reading(random));
        const auto dot = [&p](const std::array<double, 3>& axis) {
            return axis[0] * p.X + axis[1] * p.Y + axis[2] * p.Z;
        };
        // The vector overload must match the dot products to 1e-6.
        const Vector_3D exact = rotator.Transform(Vector_3D(p.X, p.Y, p.Z));
        ASSERT_NEAR(exact.X, dot(forward), 1e-6) << trial;
        ASSERT_NEAR(exact.Y, -dot(right), 1e-6) << trial;
        ASSERT_NEAR(exact.Z, dot(down), 1e-6) << trial;
        // The point overload rounds, so each component may be off by at most half a unit, plus the
        // same tolerance.
        const Point3D rounded = rotator.Transform(p);
        ASSERT_LE(std::abs(rounded.X - dot(forward)), 0.5 + 1e-6) << trial;
        ASSERT_LE(std::abs(rounded.Y + dot(right)), 0.5 + 1e-6) << trial;
        ASSERT_LE(std::abs(rounded.Z - dot(down)), 0.5 + 1e-6) << trial;
    }
}

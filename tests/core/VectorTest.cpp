/*
 * Tests Vector2D, which holds a heading and a magnitude and derives X as magnitude times sine and
 * Y as magnitude times cosine, so headings run clockwise from north, and Vector_3D, which caches
 * its length. Construction, SetXY, rotation and difference all store headings reduced into [0,
 * 2π). A difference is held as components but must answer as its polar form does. For Vector_3D,
 * SetLength refreshes the cached length while a direct field write leaves it stale.
 */
#include "core/Vector2D.h"
#include "core/Vector_3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarterTurn = 1.570796326794897;
constexpr double kThreeQuarterTurn = 4.71238898038469;

// Whole turns added or taken away one at a time: the reduction stored headings got.
double steppedReduction(double x) {
    while (x < 0) {
        x += kTwoPi;
    }
    while (x >= kTwoPi) {
        x -= kTwoPi;
    }
    return x;
}
} // namespace

TEST(Vector2D, ConstructorNormalisesAngleAndSign) {
    // A negative magnitude becomes a positive one half a turn round: heading 0 and magnitude -2
    // store as π and 2, with components (0, -2).
    const Vector2D backwards(0, -2);
    EXPECT_EQ(backwards.Angle(), kPi);
    EXPECT_EQ(backwards.Magnitude(), 2);
    EXPECT_NEAR(backwards.X(), 0, 1e-15);
    EXPECT_NEAR(backwards.Y(), -2, 1e-15);

    EXPECT_NEAR(Vector2D(-kPi / 2, 1).Angle(), kThreeQuarterTurn, 1e-15);
    EXPECT_EQ(Vector2D(7.0, 1).Angle(), 7.0 - kTwoPi);
    EXPECT_EQ(Vector2D().Angle(), 0);
    EXPECT_EQ(Vector2D().Magnitude(), 0);
}

TEST(Vector2D, NormalizeAngleMatchesWholeTurnStepsForUsualAngles) {
    EXPECT_EQ(Vector2D::NormalizeAngle(kTwoPi), 0);
    EXPECT_EQ(Vector2D::NormalizeAngle(0), 0);
    EXPECT_EQ(Vector2D::NormalizeAngle(-kTwoPi), 0);
    // The results must match the stepped loop bit for bit, including small and negative inputs.
    for (double x : {0.1, -0.1, 3.5, -3.5, 7.0, -7.0, 40.123, -40.123, 99.9, -99.9, 1e-300, -1e-300}) {
        EXPECT_EQ(Vector2D::NormalizeAngle(x), steppedReduction(x)) << x;
    }
}

TEST(Vector2D, NormalizeAngleFinishesOnAnyInput) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Non-finite inputs reduce to 0. Huge finite ones, where stepping by 2π would change nothing
    // at that size, must still land in [0, 2π).
    for (double x : {std::nan(""), kInf, -kInf}) {
        EXPECT_EQ(Vector2D::NormalizeAngle(x), 0) << x;
    }
    for (double x : {1e300, -1e300, 1e17, -1e17, 12345678.9, -1e6, std::numeric_limits<double>::max()}) {
        const double reduced = Vector2D::NormalizeAngle(x);
        EXPECT_GE(reduced, 0) << x;
        EXPECT_LT(reduced, kTwoPi) << x;
    }
    // 1000 turns plus 1 must come back within 1e-9 of 1.0, so the reduction keeps precision for
    // moderate multiples.
    EXPECT_NEAR(Vector2D::NormalizeAngle(1000 * kTwoPi + 1.0), 1.0, 1e-9);

    const Vector2D fromNaN(std::nan(""), 1);
    EXPECT_EQ(fromNaN.Angle(), 0);
    // A NaN heading is stored as 0, and rotating that by infinity still ends at 0.
    EXPECT_EQ(fromNaN.RotatedBy(kInf).Angle(), 0);
}

TEST(Vector2D, SetXYFromComponents) {
    // When y is too small to give a direction, the heading is a quarter turn, or three quarters
    // for negative x, and the magnitude is x alone: (0, 1e-10) gives magnitude 0, (2, 1e-10) gives
    // 2.
    const struct {
        double x, y, angle, magnitude;
    } cases[] = {
        {1, 1, kPi / 4, std::sqrt(2.0)},
        {1, -1, 3 * kPi / 4, std::sqrt(2.0)},
        {-1, 0, kThreeQuarterTurn, 1},
        {0, 1e-10, kQuarterTurn, 0},
        {0, 0, kQuarterTurn, 0},
        {2, 1e-10, kQuarterTurn, 2},
        {-1, -1, 5 * kPi / 4, std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        Vector2D v;
        v.SetXY(c.x, c.y);
        EXPECT_DOUBLE_EQ(v.Angle(), c.angle) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(v.Magnitude(), c.magnitude) << c.x << "," << c.y;
    }
}

TEST(Vector2D, DifferenceAndRotation) {
    const Vector2D v(0.3, 5);
    // A zero difference gets heading 0 rather than one left from the operands.
    const Vector2D none = v - v;
    EXPECT_EQ(none.Angle(), 0);
    EXPECT_EQ(none.Magnitude(), 0);

    // 0.1 rotated by -0.2 is -0.1, which is stored as 2π - 0.1.
    EXPECT_EQ(Vector2D(0.1, 1).RotatedBy(-0.2).Angle(), kTwoPi - 0.1);

    // Heading due north at 10, then due east at 10: in the frame of the first,
    // the change is 10 to the right and 10 backwards.
    const Vector2D before(0, 10);
    const Vector2D after(kPi / 2, 10);
    // before.Angle() is 0, so both rotations leave the operands as they are: (10, 0) - (0, 10) =
    // (10, -10), heading 3π/4.
    const Vector2D change = after.RotatedBy(-before.Angle()) - before.RotatedBy(-before.Angle());
    EXPECT_NEAR(change.X(), 10, 1e-9);
    EXPECT_NEAR(change.Y(), -10, 1e-9);
    EXPECT_NEAR(change.Angle(), 3 * kPi / 4, 1e-12);

    // A north difference below 1e-9 still counts in the length.
    const Vector2D east = Vector2D(kQuarterTurn, 3) - Vector2D(kQuarterTurn, 1);
    EXPECT_EQ(east.Angle(), kQuarterTurn);
    EXPECT_NEAR(east.Magnitude(), 2, 1e-12);
}

// A difference is held in components; what it answers agrees with the polar form it stands for, and where
// the north component is too small to give a direction the polar rule decides its components too.
TEST(Vector2D, DifferenceAnswersAgreeWithItsPolarForm) {
    const Vector2D pairs[][2] = {
        {Vector2D(0.3, 5), Vector2D(0.1, 4)},
        {Vector2D(3.0, 20), Vector2D(6.0, 22)},
        {Vector2D(4.7, 0.5), Vector2D(1.2, 30)},
        {Vector2D(0.0, 1).RotatedBy(-2.0), Vector2D(2.0, 9).RotatedBy(-2.0)},
    };
    for (const auto& [a, b] : pairs) {
        const Vector2D change = a - b;
        EXPECT_NEAR(change.X(), change.Magnitude() * std::sin(change.Angle()), 1e-12);
        EXPECT_NEAR(change.Y(), change.Magnitude() * std::cos(change.Angle()), 1e-12);
        EXPECT_NEAR(change.X(), a.X() - b.X(), 1e-12);
        EXPECT_NEAR(change.Y(), a.Y() - b.Y(), 1e-12);
    }

    const Vector2D east = Vector2D(kQuarterTurn, 3) - Vector2D(kQuarterTurn, 1);
    // Exact equality: with a negligible north component the stored components come from the polar
    // rule, not from the subtraction.
    EXPECT_EQ(east.X(), east.Magnitude() * std::sin(kQuarterTurn));
    EXPECT_EQ(east.Y(), east.Magnitude() * std::cos(kQuarterTurn));
    const Vector2D west = Vector2D(kQuarterTurn, 1) - Vector2D(kQuarterTurn, 3);
    // Swapping the operands makes x equal to -2, so the quarter-turn rule gives three quarters
    // instead.
    EXPECT_EQ(west.Angle(), kThreeQuarterTurn);
    EXPECT_EQ(west.Y(), west.Magnitude() * std::cos(kThreeQuarterTurn));
}

TEST(Vector_3D, LengthIsCachedAndRescaled) {
    // (3, 4, 0) has length 5, and SetLength(10) scales each component by 10 / 5.
    Vector_3D v(3, 4, 0);
    EXPECT_EQ(v.Length(), 5);
    v.SetLength(10);
    EXPECT_EQ(v.X, 6);
    EXPECT_EQ(v.Y, 8);
    EXPECT_EQ(v.Z, 0);
    EXPECT_EQ(v.Length(), 10);

    v.X = 0; // a direct assignment leaves the cache stale
    EXPECT_EQ(v.Length(), 10);
    const Vector_3D copy(v);
    // The copy carries the cached length with it, stale value included.
    EXPECT_EQ(copy.Length(), 10);

    Vector_3D tiny(1e-8, 0, 0);
    // A vector this short is not scaled up; it becomes zero, with length 0.
    tiny.SetLength(5);
    EXPECT_EQ(tiny.X, 0);
    EXPECT_EQ(tiny.Length(), 0);
}

TEST(Vector_3D, Products) {
    const Vector_3D c = Vector_3D(1, 0, 0).Cross(Vector_3D(0, 1, 0));
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 0);
    EXPECT_EQ(c.Z, 1);
    EXPECT_EQ(Vector_3D(1, 2, 3).Dot(Vector_3D(4, 5, 6)), 32);
    // Subtracting the inverse adds (1, 1, 1): (5, 7, 9) becomes (6, 8, 10), whose length is √(36 +
    // 64 + 100).
    const Vector_3D sum = Vector_3D(1, 2, 3) + Vector_3D(4, 5, 6) - Vector_3D(1, 1, 1).Inverse();
    EXPECT_EQ(sum.X, 6);
    EXPECT_EQ(sum.Y, 8);
    EXPECT_EQ(sum.Z, 10);
    EXPECT_EQ(sum.Length(), std::sqrt(200.0));
}

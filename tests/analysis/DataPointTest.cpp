/*
 * Checks DataPoint's copying and interpolating constructors, its angle setter and its position
 * helpers. Both constructors take a scale and two offsets that act on X and Y only: they divide by
 * the scale and add the offset. Every other field is kept or interpolated. degAngle is whole
 * degrees; setAngle derives it, but the constructors carry or interpolate it without recomputing
 * it from the angle.
 */
#include "analysis/DataPoint.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Fills every field from one value so that copies and interpolations can be checked field by
// field.
DataPoint pointWith(double value, int32_t rpm, double angle, int32_t degAngle, double x, double y) {
    DataPoint p;
    p.acceleration = value;
    p.cornering = -value;
    p.vertical = value / 2;
    p.distance = value * 10;
    p.fps = value * 3;
    p.mph = value * 2;
    p.time = value / 10;
    p.rpm = rpm;
    p.setAngle(angle);
    p.degAngle = degAngle;
    p.X = x;
    p.Y = y;
    return p;
}

TEST(DataPoint, ScaledCopiesKeepTheValuesAndTheirOwnDegrees) {
    const DataPoint source = pointWith(1.5, 4200, 0.7, 40, 100, -40);
    // Scale 2 with offsets 20 gives X 100 / 2 + 20 = 70 and Y −40 / 2 + 20 = 0. mph stays 1.5 × 2
    // = 3 from pointWith, untouched by the scale.
    const DataPoint scaled(source, 2.0, 20.0, 20.0);
    EXPECT_EQ(scaled.acceleration, 1.5);
    EXPECT_EQ(scaled.cornering, -1.5);
    EXPECT_EQ(scaled.vertical, 0.75);
    EXPECT_EQ(scaled.distance, 15.0);
    EXPECT_EQ(scaled.fps, 4.5);
    EXPECT_EQ(scaled.time, 0.15);
    EXPECT_EQ(scaled.rpm, 4200);
    EXPECT_EQ(scaled.X, 70.0);
    EXPECT_EQ(scaled.Y, 0.0);
    EXPECT_EQ(scaled.angle(), 0.7);
    EXPECT_EQ(scaled.degAngle, 40); // the source's, not recomputed from the angle
    EXPECT_EQ(scaled.mph, 3.0);
}

TEST(DataPoint, InterpolatesRpmAndDegreesHalfUp) {
    struct Case {
        int32_t a, b;
        double f;
        int32_t expected;
    };
    for (const Case& c :
         {Case{2000, 3000, 0.25, 2250}, Case{3000, 2000, 0.25, 2750}, Case{3000, 2001, 0.5, 2501},
          Case{2000, 3000, 0.0, 2000}, Case{3000, 2000, 1.0, 2000}, Case{2000, 3000, 2.0, 4000}}) {
        const DataPoint a = pointWith(0, c.a, 0, c.a, 0, 0);
        const DataPoint b = pointWith(0, c.b, 0, c.b, 0, 0);
        // The arguments are the two points, the fraction, then the scale and the offsets. 3000 +
        // 0.5 × (2001 − 3000) = 2500.5 rounds half up to 2501, and a fraction of 2 extrapolates to
        // 4000.
        const DataPoint mid(a, b, c.f, 1.0, 0.0, 0.0);
        EXPECT_EQ(mid.rpm, c.expected) << c.a << "->" << c.b << " at " << c.f;
        EXPECT_EQ(mid.degAngle, c.expected) << c.a << "->" << c.b << " at " << c.f;
    }
}

TEST(DataPoint, InterpolatesHeadingsWithoutWrapping) {
    const DataPoint a = pointWith(0, 0, 6.2, 355, 0, 0);
    const DataPoint b = pointWith(0, 0, 0.1, 6, 0, 0);
    // The interpolation is linear in radians: 6.2 to 0.1 at one half is 3.15, across the circle
    // instead of the short way through 0.
    const DataPoint mid(a, b, 0.5, 1.0, 0.0, 0.0);
    // degAngle averages 355 and 6 to 180.5 and rounds up.
    EXPECT_DOUBLE_EQ(mid.angle(), 3.15);
    EXPECT_EQ(mid.degAngle, 181); // from the two degree values, although 3.15 rad rounds to 180
}

TEST(DataPoint, InterpolationEndsAndExtrapolation) {
    const DataPoint a = pointWith(1.0, 1000, 0.5, 29, 10, 20);
    const DataPoint b = pointWith(3.0, 2000, 1.5, 86, 30, -20);
    const DataPoint atA(a, b, 0.0, 1.0, 0.0, 0.0);
    const DataPoint atB(a, b, 1.0, 1.0, 0.0, 0.0);
    // At fraction 2, X extrapolates to 50 and Y to −60 before halving and adding 5. rpm reaches
    // 3000 and acceleration 5.
    const DataPoint beyond(a, b, 2.0, 2.0, 5.0, 5.0);
    EXPECT_EQ(atA.acceleration, 1.0);
    EXPECT_EQ(atA.X, 10.0);
    EXPECT_EQ(atB.mph, 6.0);
    EXPECT_EQ(atB.Y, -20.0);
    EXPECT_EQ(atB.degAngle, 86);
    EXPECT_EQ(beyond.acceleration, 5.0);
    EXPECT_EQ(beyond.rpm, 3000);
    EXPECT_EQ(beyond.X, 5.0 + 50.0 / 2.0);
    EXPECT_EQ(beyond.Y, 5.0 - 60.0 / 2.0);
}

TEST(DataPoint, AngleSetterRoundsToWholeDegreesWithoutWrapping) {
    struct Case {
        double radians;
        int32_t degrees;
    };
    for (const Case& c :
         {Case{std::numbers::pi, 180}, Case{-std::numbers::pi / 2, -90}, Case{7.0, 401}, Case{-0.5, -29}}) {
        DataPoint p;
        // 7 rad is 401.07° and −0.5 rad is −28.65°. Both round to nearest and are never reduced
        // into 0..360.
        p.setAngle(c.radians);
        EXPECT_EQ(p.degAngle, c.degrees) << c.radians;
        EXPECT_EQ(p.angle(), c.radians);
    }
}

TEST(DataPoint, AdjustPointMovesInPlaceAndAsPoint2DRounds) {
    DataPoint p;
    p.X = 10.5;
    p.Y = 2.25;
    // AdjustPoint shifts by the given amounts and returns the same object.
    DataPoint& moved = p.AdjustPoint(-5, 3);
    EXPECT_EQ(&moved, &p);
    EXPECT_EQ(p.X, 5.5);
    EXPECT_EQ(p.Y, 5.25);

    p.X = 10.4;
    p.Y = -3.6;
    // AsPoint2D rounds each coordinate to nearest, so −3.6 becomes −4, and it leaves X and Y as
    // they were.
    EXPECT_EQ(p.AsPoint2D(), Point2D(10, -4));
    EXPECT_EQ(p.X, 10.4);
}

} // namespace

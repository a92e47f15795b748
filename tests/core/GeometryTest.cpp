/*
 * Tests the value types IntRect, RealRect, Point2D, Point3D and InfoPoint, together with
 * FormatNumber. IntRect keeps left, top, width and height, derives right and bottom from them, and
 * hit-tests as half-open. RealRect offers integer views by flooring with clamping. Point2D orders
 * by X then Y, InfoPoint prints its data and time through two number patterns, and FormatNumber
 * applies digit, grouping, literal and sign rules from a pattern.
 */
#include "core/InfoPoint.h"
#include "core/IntRect.h"
#include "core/NumberFormat.h"
#include "core/Point2D.h"
#include "core/Point3D.h"
#include "core/RealRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

TEST(IntRect, HitTestIncludesLeftAndTopEdgesOnly) {
    const IntRect r(10, 20, 30, 40);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.width, 30);
    EXPECT_EQ(r.height, 40);
    EXPECT_EQ(r.right(), 40);
    EXPECT_EQ(r.bottom(), 60);
    const struct {
        int32_t x, y;
        bool inside;
    } cases[] = {
        {10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false}, {9, 20, false}, {10, 19, false},
    };
    // The hit test is half-open: with right 40 and bottom 60, x = 39 and y = 59 are inside, but 40
    // and 60 are not.
    for (const auto& c : cases) {
        EXPECT_EQ(r.ContainsXY(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(IntRect, AssigningRightOrBottomNeverMovesTheOrigin) {
    IntRect r(10, 20, 30, 40);
    // Width becomes 5 - 10 = -5, and a rectangle with negative width contains no point at all.
    r.setRight(5);
    EXPECT_EQ(r.width, -5);
    EXPECT_EQ(r.left, 10);
    EXPECT_FALSE(r.ContainsXY(7, 30));
    EXPECT_FALSE(r.ContainsXY(10, 30));
    r.setBottom(100);
    EXPECT_EQ(r.height, 80);
    EXPECT_EQ(r.top, 20);
    EXPECT_FALSE(IntRect().ContainsXY(0, 0));
}

TEST(IntRect, EdgesNearTheInt32EndsStaySound) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const IntRect r(kMax - 5, kMax - 5, 10, 10);
    // right() wraps to INT32_MIN + 4, yet kMax counts as inside, so containment cannot compare x
    // against right() directly.
    EXPECT_TRUE(r.ContainsXY(kMax, kMax));
    EXPECT_FALSE(r.ContainsXY(kMax - 6, kMax));
    EXPECT_EQ(r.right(), std::numeric_limits<int32_t>::min() + 4); // wraps like the 32-bit sum
}

TEST(RealRect, IntegerViewsTakeTheFloor) {
    RealRect fresh;
    EXPECT_EQ(fresh.left, 0.0);
    EXPECT_EQ(fresh.top, 0.0);
    EXPECT_EQ(fresh.width, 0.0);
    EXPECT_EQ(fresh.height, 0.0);

    RealRect r;
    r.left = -0.5;
    r.top = 2.999;
    r.width = -3.0;
    r.height = 0.0;
    EXPECT_EQ(r.iLeft(), -1);
    EXPECT_EQ(r.iTop(), 2);
    EXPECT_EQ(r.iWidth(), -3);
    EXPECT_EQ(r.iHeight(), 0);
    // right is left + width = -0.5 + -3.0.
    EXPECT_EQ(r.right(), -3.5);
    r.setBottom(1.0);
    EXPECT_DOUBLE_EQ(r.height, 1.0 - 2.999);

    r.left = std::nan("");
    r.width = 1e12;
    // NaN floors to 0, and 1e12 clamps to the int32 maximum instead of overflowing.
    EXPECT_EQ(r.iLeft(), 0);
    EXPECT_EQ(r.iWidth(), std::numeric_limits<int32_t>::max());
}

TEST(Point2D, ComparesByXThenYAndAbsentPointsFirst) {
    EXPECT_EQ(Point2D(1, 2), Point2D(1, 2));
    EXPECT_LT(Point2D(1, 2), Point2D(2, 1));
    EXPECT_GT(Point2D(2, 0), Point2D(1, 5));
    EXPECT_NE(Point2D(-1, -1), Point2D());

    const std::optional<Point2D> none;
    const std::optional<Point2D> some = Point2D(0, 0);
    EXPECT_NE(some, none);
    EXPECT_EQ(none, std::optional<Point2D>());
    // An empty optional sorts before any point, as std::optional comparison gives.
    EXPECT_LT(none, some);

    const Point3D p(1, 2, 3);
    EXPECT_EQ(p.X + p.Y * 10 + p.Z * 100, 321);
}

TEST(InfoPoint, TimeComesFirstAndPrintsValueAtTime) {
    const InfoPoint p(3.25, 0.512);
    EXPECT_EQ(p.time, 3.25);
    EXPECT_EQ(p.data, 0.512);
    EXPECT_EQ(p.AsString(u"0.000", u"0.00"), "0.512@3.25");
    // The first pattern formats data and the second formats time: 6500.4 through 0000 gives 6500,
    // and 12.3 through 0.00 gives 12.30.
    EXPECT_EQ(InfoPoint(12.3, 6500.4).AsString(u"0000", u"0.00"), "6500@12.30");
    EXPECT_EQ(InfoPoint(0.05, -1.2).AsString(u"0.000", u"0.00"), "-1.200@0.05");
}

TEST(NumberFormat, FollowsThePatternDigits) {
    const struct {
        double value;
        const char16_t* pattern;
        const char* expected;
    } cases[] = {
        {0.5, u"0.000", "0.500"},
        {42, u"0000", "0042"},
        {6500.6, u"0000", "6501"},
        {123456, u"0000", "123456"},
        {0, u"#", "0"},
        {7.6, u"#", "8"},
        {0.5, u"#.00", ".50"},
        {12.5, u"#0.00", "12.50"},
        {1234567, u"#,##0", "1,234,567"},
        {2.5, u"0.0#", "2.5"},
        {2.456, u"0.0#", "2.46"},
        {-0.001, u"0.00", "0.00"},
        {-1.5, u"0.00", "-1.50"},
        {3, u"0.0 MPH", "3.0 MPH"},
        {12.3456, u"#.000", "12.346"},
        {5, u"00", "05"},
    };
    // A # digit prints only when needed, so 0.5 under #.00 has no leading zero. A value that
    // rounds to zero loses its minus sign, and text after the digits is copied unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected)
            << QString::fromUtf16(c.pattern).toStdString();
    }
    EXPECT_EQ(FormatNumber(std::nan(""), u"0.00"), "nan");
}

TEST(NumberFormat, LeadingPlusShowsTheSignOfEveryNumber) {
    EXPECT_EQ(FormatNumber(-0.25, u"+0.000"), "-0.250"); // never "+-0.250"
    EXPECT_EQ(FormatNumber(0.25, u"+0.000"), "+0.250");
    EXPECT_EQ(FormatNumber(0, u"+0.000"), "+0.000");
    // -0.0001 rounds to zero at three places, and zero takes the plus.
    EXPECT_EQ(FormatNumber(-0.0001, u"+0.000"), "+0.000");
    EXPECT_EQ(FormatNumber(-3, u"dx +0 px"), "dx -3 px");
}

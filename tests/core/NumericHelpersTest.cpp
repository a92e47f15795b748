/*
 * Tests IntegerMath's double-to-int32 conversions and CInt, together with MathExtras' degree
 * tables and IsZero. The conversion cases pin rounding rules, saturation at the int32 limits and
 * NaN handling. The CInt cases pin how much leading text counts as a number. The table tests
 * compare stored sine and cosine entries bit for bit and check that any whole-degree angle is
 * reduced into one turn.
 */
#include "core/IntegerMath.h"
#include "core/MathExtras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace IntegerMath;
using namespace MathExtras;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// Used with exact equality below, so each digit matters as written.
constexpr double kDegree = 0.017453292519943;
} // namespace

TEST(IntegerMath, ConvertsFollowingEachRule) {
    const struct {
        const char* what;
        int32_t got;
        int32_t expected;
    } cases[] = {
        {"IAbs(-3.7)", IAbs(-3.7), 3},
        {"IFloor(-0.5)", IFloor(-0.5), -1},
        {"IFloor(2.999)", IFloor(2.999), 2},
        {"ITrunc(-0.5)", ITrunc(-0.5), 0},
        {"ITrunc(-2.7)", ITrunc(-2.7), -2},
        {"IMin(-2.5, 1)", IMin(-2.5, 1), -2},
        {"IMax(2.7, 2.5)", IMax(2.7, 2.5), 2},
        {"IMax(NaN, 5.9)", IMax(kNaN, 5.9), 5},
        {"IMax(5.9, NaN)", IMax(5.9, kNaN), 0},
        {"IMin(NaN, 5.9)", IMin(kNaN, 5.9), 5},
        {"IRound(2.5)", IRound(2.5), 3},
        {"IRound(-2.5)", IRound(-2.5), -3},
        {"IRound(2.49)", IRound(2.49), 2},
        {"IFloor(1e12)", IFloor(1e12), kMax},
        {"ITrunc(-1e12)", ITrunc(-1e12), kMin},
        {"IAbs(-inf)", IAbs(-HUGE_VAL), kMax},
        {"IRound(NaN)", IRound(kNaN), 0},
        {"IAbs(INT32_MIN)", IAbs(static_cast<double>(kMin)), kMax},
        {"IRound(0.49999999999999994)", IRound(0.49999999999999994), 0},
        {"IRound(-0.5)", IRound(-0.5), -1},
        {"IRound(2147483646.5)", IRound(2147483646.5), kMax},
        {"IRound(-2147483646.5)", IRound(-2147483646.5), kMin + 1},
        {"IRound(-2147483647.5)", IRound(-2147483647.5), kMin},
        {"IRound(1e300)", IRound(1e300), kMax},
    };
    // NaN compares false, so IMax and IMin then take the second argument, and a NaN result
    // converts to 0: IMax(5.9, NaN) gives 0. IRound rounds halves away from zero.
    // 0.49999999999999994 must give 0, which adding 0.5 and flooring would not.
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST(IntegerMath, CIntTakesTheLeadingNumber) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42}, {"12.7abc", 12}, {"  -3", -3},          {"-2.9", -2},     {"abc", 0},
        {"", 0},    {"1e3", 1000},   {"99999999999", kMax}, {"115,200", 115},
    };
    // Parsing stops at the first character that cannot continue a number: 115,200 gives 115, 1e3
    // gives 1000, and -2.9 truncates to -2. Overflow clamps to kMax.
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(QByteArrayView(c.text)), c.expected) << c.text;
        EXPECT_EQ(CInt(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(MathExtras, TablesHoldTheStoredDegreeValues) {
    EXPECT_EQ(sinTable(30), 0.49999999999999234);
    EXPECT_EQ(cosTable(90), std::cos(90 * kDegree));
    // The entry is not exactly zero, because it is the cosine of 90 times kDegree.
    EXPECT_NEAR(cosTable(90), 2.6e-14, 1e-15);
    EXPECT_EQ(sinTable(90), 1.0);
    EXPECT_EQ(cosTable(0), 1.0);
    for (int i = 0; i < 360; ++i) {
        ASSERT_EQ(sinTable(i), std::sin(i * kDegree)) << i;
        ASSERT_EQ(cosTable(i), std::cos(i * kDegree)) << i;
    }
}

TEST(MathExtras, LookupsReduceAnyAngleToOneTurn) {
    const struct {
        int32_t degrees;
        int32_t entry;
    } cases[] = {
        {-90, 270}, {360, 0}, {-1, 359}, {725, 5}, {-1440, 0}, {kMin, 232}, {kMax, 127},
    };
    // The reduction keeps the remainder in 0 to 359: 2147483647 = 360 × 5965232 + 127, and
    // -2147483648 + 360 × 5965233 = 232.
    for (const auto& c : cases) {
        EXPECT_EQ(sinTable(c.degrees), sinTable(c.entry)) << c.degrees;
        EXPECT_EQ(cosTable(c.degrees), cosTable(c.entry)) << c.degrees;
    }
}

TEST(MathExtras, IsZeroIsStrictlyBelowOneBillionth) {
    EXPECT_FALSE(IsZero(1e-9));
    EXPECT_FALSE(IsZero(-1e-9));
    EXPECT_TRUE(IsZero(9.9e-10));
    EXPECT_TRUE(IsZero(-9.9e-10));
    EXPECT_TRUE(IsZero(0.0));
    EXPECT_FALSE(IsZero(kNaN));
}

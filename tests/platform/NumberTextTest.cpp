#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberText, LeadingNumericPartOrZero) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5abc", 12.5}, {"  -3", -3},      {"abc", 0},          {"", 0},        {"+4.25", 4.25},
        {".5", 0.5},       {"5.", 5},         {"-.", 0},           {"1e3x", 1000}, {"1e", 1},
        {"2E-2", 0.02},    {"115,200", 115},  {"\t7\r", 7},        {"1e999", HUGE_VAL},
        {"-1e999", -HUGE_VAL}, {"1e-999", 0}, {"0x10", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingDouble(QByteArrayView(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(leadingDouble(QStringView(u"  42.0 mph")), 42.0);
}

TEST(NumberText, WholeTextMustBeANumber) {
    double value = -1;
    EXPECT_TRUE(parseWholeDouble(" 3.25 ", value));
    EXPECT_EQ(value, 3.25);
    EXPECT_FALSE(parseWholeDouble("3.25x", value));
    EXPECT_FALSE(parseWholeDouble("", value));
}

TEST(NumberText, ShortestTextRoundTrips) {
    for (double v : {0.1, 1.0 / 3.0, -2.5, 1e100, 5e-324, 123456789.125, -0.0}) {
        double back = 0;
        ASSERT_TRUE(parseWholeDouble(shortestDoubleText(v), back)) << v;
        EXPECT_EQ(back, v);
    }
    EXPECT_EQ(shortestDoubleText(0.1), "0.1");
    EXPECT_EQ(shortestDoubleText(2.0), "2");
    EXPECT_EQ(shortestDoubleText(std::nan("")), "nan");
}

TEST(IntegerConversion, TruncatesAndSaturates) {
    EXPECT_EQ(saturatingInt32(2.7), 2);
    EXPECT_EQ(saturatingInt32(-2.7), -2);
    EXPECT_EQ(saturatingInt32(std::nan("")), 0);
    EXPECT_EQ(saturatingInt32(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(saturatingInt32(-HUGE_VAL), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(saturatingInt32(2147483646.9), 2147483646);
    EXPECT_EQ(saturatingInt64(-1e300), std::numeric_limits<int64_t>::min());
}

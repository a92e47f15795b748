#include "platform/NumberText.h"
#include "platform/IntegerConversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <string>

TEST(NumberText, LeadingNumericPartOrZero) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5abc", 12.5}, {"  -3", -3},        {"abc", 0},
        {"", 0},           {"+4.25", 4.25},     {".5", 0.5},
        {"5.", 5},         {"-.", 0},           {"1e3x", 1000},
        {"1e", 1},         {"2E-2", 0.02},      {"115,200", 115},
        {"\t7\r", 7},      {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL},
        {"1e-999", 0},     {"0x10", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingDouble(QByteArrayView(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(leadingDouble(QStringView(u"  42.0 mph")), 42.0);
}

namespace {

// The C library's conversion in the "C" locale, whatever locale the process runs in:
// an independent, correctly rounded reading of the same grammar (blanks, a sign,
// digits, a point, an exponent, anything after it ignored) for texts without hex
// digits, "inf" or "nan".
double cLibraryValue(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A field as loggers and hand-edited files write them, with the parts that decide the
// conversion varied: blanks, signs, many or few digits on either side of the point,
// exponents small and large, and something after the number.
std::string randomField(std::mt19937& random) {
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    auto digits = [&](int most) {
        std::string d;
        for (int n = pick(most + 1); n > 0; --n) {
            d += char('0' + pick(10));
        }
        return d;
    };
    std::string field = std::string(size_t(pick(3)), ' ');
    field += std::string("+- ").substr(size_t(pick(3)), 1);
    field += digits(pick(4) == 0 ? 25 : 9);
    if (pick(3) != 0) {
        field += '.' + digits(pick(4) == 0 ? 25 : 9);
    }
    if (pick(4) == 0) {
        field += std::string("eE").substr(size_t(pick(2)), 1) + std::string("+-").substr(size_t(pick(3)), 1) +
                 std::to_string(pick(4) == 0 ? pick(300) : pick(30));
    }
    field += std::string(",\t x.e1").substr(size_t(pick(7)), size_t(pick(3)));
    return field;
}

} // namespace

TEST(NumberText, ReadsFieldsAsTheCLibraryDoesToTheLastBit) {
    const char* tricky[] = {
        "0.1",
        "-0.3",
        "0.30000000000000004",
        "-0",
        "-0.000",
        "  +.5e1",
        "9007199254740992",
        "9007199254740993",
        "9007199254740995",
        "18446744073709551616",
        "12345678901234567890123",
        "1e22",
        "1e23",
        "-4.5e-22",
        "3e-23",
        "123456789012345678e-5",
        "0.000000000000000000000000001",
        "1.0000000000000000000000001",
        "4.9406564584124654e-300",
        "1.7976931348623157e308",
        "2.2250738585072014e-308",
        "5e-1 ",
        "7.e2x",
        "1e+00000000000000000000000000002",
        "12.5.6",
        "1,5",
    };
    for (const char* text : tricky) {
        EXPECT_TRUE(sameBits(leadingDouble(QByteArrayView(text)), cLibraryValue(text))) << text;
    }
    std::mt19937 random(20261212);
    for (int i = 0; i < 200000; ++i) {
        const std::string field = randomField(random);
        const double expected = cLibraryValue(field);
        ASSERT_TRUE(sameBits(leadingDouble(QByteArrayView(field.data(), qsizetype(field.size()))), expected))
            << '"' << field << "\" expected " << expected;
    }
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

/*
 * Checks how SampleRate turns row times into a whole rate per second: Find over a table of cases,
 * SmallestStep on a cluster of near-equal steps, and Require's errors and result for a named file.
 */
#include "import/SampleRate.h"

#include "data/DataException.h"

#include "ImportFixtures.h"
#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

// The expected rate is nullopt where the times give none.
struct RateCase {
    std::vector<double> times;
    std::optional<int32_t> rate;
};

void PrintTo(const RateCase& rateCase, std::ostream* out) {
    *out << ImportFixtures::TimesText(rateCase.times);
}

class SampleRateRule : public ::testing::TestWithParam<RateCase> {};

TEST_P(SampleRateRule, FollowsTheSmallestDistinctStep) {
    EXPECT_EQ(SampleRate::Find(GetParam().times), GetParam().rate);
}

// A rare 0.05 s step among 0.1 s ones sets 20; a single 0.4 s step is 2.5 per second, giving 3; 3
// s steps, one time, no times, or times that never advance give no rate.
INSTANTIATE_TEST_SUITE_P(Cases, SampleRateRule,
                         ::testing::Values(RateCase{{0.0, 0.1, 0.2, 0.3}, 10},
                                           // 0.0995 and 0.1005 count as the 0.1 listed first.
                                           RateCase{{0.0, 0.1, 0.1995, 0.3}, 10},
                                           // The rare short step decides.
                                           RateCase{{0.0, 0.05, 0.15, 0.25}, 20},
                                           RateCase{{0.0, 0.1005, 0.2005}, 10},
                                           RateCase{{0.0, 0.1004, 0.2004, 0.3004}, 10},
                                           RateCase{{0.0, 0.5}, 2},
                                           // 2.5 per second: halves round away from zero.
                                           RateCase{{0.0, 0.4}, 3}, RateCase{{0.0, 3.0, 6.0}, std::nullopt},
                                           RateCase{{5.0}, std::nullopt}, RateCase{{}, std::nullopt},
                                           RateCase{{1.0, 1.0, 0.5}, std::nullopt}));

// The steps are 0.1005, 0.1 and 0.0996, one cluster reported as its first member 0.1005, not as
// their mean or least.
TEST(SampleRate, AClusterOfStepsIsRepresentedByItsFirstMember) {
    const std::optional<double> step = SampleRate::SmallestStep({0.0, 0.1005, 0.2005, 0.3001});
    ASSERT_TRUE(step);
    EXPECT_NEAR(*step, 0.1005, 1e-12);
}

// Require throws a DataException naming the file and the reason, and otherwise returns the rate:
// 0.02 s steps give 50.
TEST(SampleRate, RequireExplainsAMissingOrTooSlowRate) {
    try {
        SampleRate::Require({4.0}, "one.csv");
        FAIL() << "a single row has no rate";
    } catch (const DataException& error) {
        EXPECT_TRUE(error.message().contains("one.csv")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("two rows")) << error.message().toStdString();
    }
    try {
        SampleRate::Require({0.0, 3.0}, "slow.csv");
        FAIL() << "a rate below 1 is refused";
    } catch (const DataException& error) {
        EXPECT_TRUE(error.message().contains("at least one sample per second"))
            << error.message().toStdString();
    }
    EXPECT_EQ(SampleRate::Require({0.0, 0.02, 0.04}, "fast.csv"), 50);
}

} // namespace

/*
 * Tests EvenGrid. Places lays an even grid at a given rate over row times and, for each grid
 * sample, gives the rows before and after it, the fraction between them and the time from the
 * first row. It refuses grids past its limits, naming the file. LerpDegrees blends headings.
 */
#include "data/EvenGrid.h"
#include "data/DataException.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const EvenGrid::Limits kNoLimits{std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::infinity()};

TEST(EvenGrid, SamplesLieBetweenTheRowsOnEitherSideAndNoneBeyondTheLast) {
    // Rows at 10, 10.25 and 11 s on a 4 per second grid: samples at 10, 10.25, 10.5, 10.75 and 11 s.
    const std::vector<EvenGrid::Place> places = EvenGrid::Places({10.0, 10.25, 11.0}, 4, 8, kNoLimits, "f");
    // The rows span 1 s at 4 per second, giving 1 × 4 + 1 = 5 samples with both ends included.
    ASSERT_EQ(places.size(), 5u);
    // At 10.5 s the sample is 0.25 s into the 0.75 s gap from row 1 to row 2, so the fraction is
    // 1/3. The last sample sits on row 2, with before and after both 2.
    const struct {
        size_t before, after;
        double fraction, time;
    } expected[] = {
        {0, 1, 0.0, 0.0}, {1, 2, 0.0, 0.25}, {1, 2, 1.0 / 3, 0.5}, {1, 2, 2.0 / 3, 0.75}, {2, 2, 0.0, 1.0}};
    for (size_t j = 0; j < places.size(); ++j) {
        EXPECT_EQ(places[j].before, expected[j].before) << j;
        EXPECT_EQ(places[j].after, expected[j].after) << j;
        EXPECT_NEAR(places[j].fraction, expected[j].fraction, 1e-12) << j;
        EXPECT_DOUBLE_EQ(places[j].time, expected[j].time) << j;
    }
}

TEST(EvenGrid, GridsBeyondTheLimitsAreRefusedWithTheFilesName) {
    // 7200 s of rows goes past the first limit of 3600.
    EXPECT_THROW(EvenGrid::Places({0.0, 7200.0}, 1, 8, {3600.0, 1e12}, "long.csv"), DataException);
    try {
        // 100 s at 1000 per second is 100001 samples, counting both ends.
        EvenGrid::Places({0.0, 100.0}, 1000, 1000, {1e9, 1e6}, "big.csv");
        FAIL() << "100,001 samples of 1,000 bytes went past 1 MB";
    } catch (const DataException& error) {
        EXPECT_TRUE(error.message().contains("\"big.csv\" would need 100001 samples"))
            << error.message().toStdString();
    }
}

TEST(EvenGrid, HeadingsTurnTheShortWayRound) {
    // 350 to 10 is a 20° step across north, so the midpoint is 0. A quarter of the way from 10 to
    // 350 is 10 - 5 = 5.
    EXPECT_NEAR(EvenGrid::LerpDegrees(350, 10, 0.5), 0, 1e-12);
    EXPECT_NEAR(EvenGrid::LerpDegrees(10, 350, 0.25), 5, 1e-12);
    EXPECT_NEAR(EvenGrid::LerpDegrees(90, 180, 0.5), 135, 1e-12);
}

} // namespace

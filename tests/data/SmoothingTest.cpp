#include "support/FakeAccelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

std::vector<double> evenTimes(int count, double samplesPerSecond, double start = 0.0) {
    std::vector<double> times;
    for (int k = 0; k < count; ++k) {
        times.push_back(start + k / samplesPerSecond);
    }
    return times;
}

// A step from 0 to 1 at sample 24 of 40, at 32 samples per second.
std::vector<double> stepAt24() {
    std::vector<double> values(40, 0.0);
    std::fill(values.begin() + 24, values.end(), 1.0);
    return values;
}

} // namespace

TEST(Smoothing, StepResponseDipsThenOvershoots) {
    const std::vector<double> result = AccelDataBase::SmoothData(evenTimes(40, 32), stepAt24());
    ASSERT_EQ(result.size(), 40u);
    for (int k = 0; k <= 23; ++k) {
        EXPECT_EQ(result[static_cast<size_t>(k)], 0.0) << k;
    }
    // 1 minus the weights at 1/32 .. 7/32 s, which add up to 0.0919921875.
    EXPECT_DOUBLE_EQ(result[24], 0.9080078125);
    EXPECT_DOUBLE_EQ(result[25], 0.9080078125);
    const std::pair<size_t, double> golden[] = {
        {26, 0.921345}, {28, 0.961702}, {32, 1.022122}, {36, 1.045525}, {39, 1.037968}};
    for (const auto& [k, value] : golden) {
        EXPECT_NEAR(result[k], value, 5e-7) << k;
    }
}

TEST(Smoothing, CorrectionWeightFallsToZeroAtAQuarterSecond) {
    // A flat window at 0 and 0.125 s whose next sample comes at 0.75 s; one sample of
    // value 1 lies dt after that, so it ends at 1 - weight(dt).
    const std::pair<double, double> weights[] = {{0.0, 0.075},        {0.05, 0.03871875}, {0.1, 0.0024375},
                                                 {0.175, 0.00073125}, {0.25, 0.0},        {0.3, 0.0}};
    for (const auto& [dt, weight] : weights) {
        SCOPED_TRACE(dt);
        const std::vector<double> result =
            AccelDataBase::SmoothData({0, 0.125, 0.75, 0.75 + dt}, std::vector<double>{0, 0, 0, 1});
        EXPECT_NEAR(1.0 - result[3], weight, 1e-12);
    }
}

TEST(Smoothing, SeriesTheFilterLeavesAlone) {
    struct Case {
        const char* name;
        std::vector<double> times;
        std::vector<double> values;
    };
    std::vector<double> line;
    for (const double t : evenTimes(60, 25, 100.0)) {
        line.push_back(0.3 - 0.02 * t);
    }
    const std::vector<Case> cases = {
        {"straight line", evenTimes(60, 25, 100.0), line},
        {"constant", evenTimes(50, 32), std::vector<double>(50, 0.7)},
        {"one per second", evenTimes(8, 1), {0, 1, 0, 1, 5, -3, 0, 1}},
        {"four per second", evenTimes(8, 4), {0, 1, 0, 1, 5, -3, 0, 1}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> result = AccelDataBase::SmoothData(c.times, c.values);
        ASSERT_EQ(result.size(), c.values.size());
        for (size_t k = 0; k < result.size(); ++k) {
            EXPECT_NEAR(result[k], c.values[k], 1e-9) << k;
        }
    }
}

TEST(Smoothing, WindowsWithoutALineCorrectNothing) {
    // A lone sample, or samples sharing one time, fit no line; the samples just ahead of
    // such a window keep their values instead of becoming NaN.
    struct Case {
        const char* name;
        std::vector<double> times;
    };
    for (const Case& c :
         {Case{"lone samples", {0, 1, 2, 2.1, 2.2}}, Case{"shared time", {0, 0, 1, 1.1, 1.2}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = {0.1, 1, 0.2, 1, 0.3};
        EXPECT_EQ(AccelDataBase::SmoothData(c.times, values), values);
    }
}

TEST(Smoothing, WholeNumberSeriesRoundHalfUp) {
    std::vector<int32_t> values(40, 0);
    std::fill(values.begin() + 24, values.end(), 1000);
    const std::vector<int32_t> result = AccelDataBase::SmoothData(evenTimes(40, 32), values);
    ASSERT_EQ(result.size(), 40u);
    EXPECT_EQ(result[23], 0);
    EXPECT_EQ(result[24], 908);  // 908.0078125
    EXPECT_EQ(result[26], 921);  // 921.345
    EXPECT_EQ(result[36], 1046); // 1045.525

    // A flat window at 18 (or -18) pulls the last sample from -3 (or 3) by exactly a
    // half, a tie that rounds upwards on both sides of 0.
    const std::vector<double> times = {0, 0.01, 0.625, 0.6955467372134039};
    for (const auto& [sign, tie, rounded] : {std::tuple{1, -2.5, -2}, std::tuple{-1, 2.5, 3}}) {
        const std::vector<int32_t> ties = {18 * sign, 18 * sign, 0, -3 * sign};
        ASSERT_EQ(AccelDataBase::SmoothData(times, std::vector<double>(ties.begin(), ties.end()))[3], tie);
        EXPECT_EQ(AccelDataBase::SmoothData(times, ties)[3], rounded) << tie;
    }
}

TEST(Smoothing, SmoothEntriesRewritesEveryRawSample) {
    std::vector<FakeSample> samples(40);
    for (size_t k = 24; k < samples.size(); ++k) {
        samples[k] = {.longG = -1.0, .latG = 1.0, .vertG = 2.0};
    }
    FakeAccelData session;
    session.Fill(samples, {.samplesPerSecond = 32});
    session.RawSampleSetStart(30);
    session.RawSampleSetEnd(35);
    session.SmoothEntries();

    session.RawSampleSetStart(0);
    const AccelDataEntry& stepSample = session.GetSample(24);
    EXPECT_DOUBLE_EQ(stepSample.LatG(), 0.9080078125);
    EXPECT_DOUBLE_EQ(stepSample.LongG(), -0.9080078125);
    EXPECT_DOUBLE_EQ(stepSample.VertG(), 1.9080078125);
    EXPECT_EQ(session.GetSample(23).LatG(), 0.0);
}

// One sample without a finite value damages only the windows that hold it: the fit of
// such a window corrects nothing, and the windows after it are as if it never was.
TEST(Smoothing, ANonFiniteSampleStaysLocal) {
    for (const double bad :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        std::vector<double> values(200, 0.5);
        values[40] = bad;
        const std::vector<double> result = AccelDataBase::SmoothData(evenTimes(200, 32), values);
        for (size_t k = 0; k < result.size(); ++k) {
            if (k != 40) {
                EXPECT_DOUBLE_EQ(result[k], 0.5) << k;
            }
        }
    }
}

// Far from time 0 the window's sums of squares dwarf its spread; the fit must still be
// exact there (running sums drift over an hour at 100 samples per second).
TEST(Smoothing, ALongSessionKeepsItsStraightLine) {
    const std::vector<double> times = evenTimes(360000, 100);
    std::vector<double> line;
    for (const double t : times) {
        line.push_back(0.25 + 0.0001 * t);
    }
    const std::vector<double> result = AccelDataBase::SmoothData(times, line);
    double worst = 0;
    for (size_t k = 0; k < result.size(); ++k) {
        worst = std::max(worst, std::fabs(result[k] - line[k]));
    }
    EXPECT_LT(worst, 1e-9);
}

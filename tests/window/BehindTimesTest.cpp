#include "window/BehindTimes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A of 60 s and B of 65 s over the same 1000 ft course, at the given shares of their distance.
std::vector<BehindTimes::Session> runs(double timeA, double shareA, double timeB, double shareB) {
    return {{timeA, 1000.0 * shareA, 60.0, 1000.0}, {timeB, 1000.0 * shareB, 65.0, 1000.0}};
}

std::vector<double> behind(double time, const std::vector<BehindTimes::Session>& sessions) {
    std::vector<double> times;
    const double reference = BehindTimes::Calc(time, sessions, times);
    EXPECT_EQ(times.size(), sessions.size());
    for (double& value : times) {
        value -= reference;
    }
    return times;
}

} // namespace

TEST(BehindTimes, WorkedExamples) {
    struct Case {
        const char* name;
        double time;
        std::vector<BehindTimes::Session> sessions;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"at the start nothing is covered", 0.0, runs(0.0, 0.0, 0.0, 0.0), {0.0, 0.0}},
        {"mid-run, A leads", 30.0, runs(30.0, 0.55, 30.0, 0.5), {0.0, 1.0}},
        {"A finished, B still running", 62.0, runs(60.0, 1.0, 62.0, 0.98), {0.0, 3.0 * 0.98 + 2.0}},
        {"both finished: whole run times", 65.0, runs(60.0, 1.0, 65.0, 1.0), {0.0, 5.0}},
        {"one session", 10.0, {{10.0, 100.0, 60.0, 1000.0}}, {0.0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> values = behind(c.time, c.sessions);
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_NEAR(values[i], c.expected[i], 1e-9) << c.name << ", session " << i;
        }
    }
}

TEST(BehindTimes, EstimatesAboveTheStartingReferenceAreMeasuredFromIt) {
    std::vector<double> times;
    const double reference = BehindTimes::Calc(0.0, {{0.0, 500.0, 3000.0, 1000.0}}, times);
    EXPECT_DOUBLE_EQ(reference, 999.99);
    EXPECT_DOUBLE_EQ(times[0] - reference, 1500.0 - 999.99);
}

TEST(BehindTimes, ASessionThatNeverMovesKeepsEveryValueANumber) {
    std::vector<double> times;
    const double reference =
        BehindTimes::Calc(30.0, {{30.0, 0.0, 60.0, 0.0}, {30.0, 550.0, 60.0, 1000.0}}, times);
    EXPECT_FALSE(std::isnan(reference));
    EXPECT_DOUBLE_EQ(times[0], 0.0);
    EXPECT_DOUBLE_EQ(times[1] - reference, 16.5);
}

#include "support/FakeAccelData.h"

#include <gtest/gtest.h>

namespace {

std::vector<int32_t> beaconsOf(const std::vector<double>& latG, int32_t samplesPerSecond = 10) {
    FakeAccelData session;
    session.Fill(FakeAccelData::FromLatG(latG), {.samplesPerSecond = samplesPerSecond});
    session.UpdateBeacons();
    return session.GetBeaconIndexes();
}

std::vector<double> repeated(std::initializer_list<std::pair<double, int>> runs) {
    std::vector<double> series;
    for (const auto& [value, count] : runs) {
        series.insert(series.end(), static_cast<size_t>(count), value);
    }
    return series;
}

} // namespace

TEST(Beacons, StraightsAndDirectionChanges) {
    struct Case {
        const char* name;
        std::vector<double> latG;
        std::vector<int32_t> beacons;
    };
    const std::vector<Case> cases = {
        // The sample that ends a straight is no direction change; the straight 7..11 has its
        // middle 9 only 4 samples after 5; 14 changes direction and is the last sample.
        {"mixed",
         {0, 0, 0.3, 0.4, 0.3, -0.3, -0.4, 0.05, 0.0, -0.05, 0.02, 0.0, 0.3, 0.3, -0.2},
         {5, 14, 14}},
        {"two straights", repeated({{0.3, 3}, {0, 4}, {0.3, 3}, {0, 4}, {0.3, 2}}), {5, 12, 15}},
        {"direction change at the end", {0.2, 0.2, -0.2}, {2, 2}},
        {"one sample", {0.5}, {0}},
        {"all straight", {0, 0.05, -0.09, 0.099, 0}, {4}},
        // Exactly 0.1 is outside the band: 2 and 3 change direction, then a straight 4..6
        // ending at 7 has its middle 5, too close to 3 to count.
        {"band edges", {0, 0.1, -0.1, 0.1, 0, 0, 0, 0.1}, {2, 3, 7}},
        {"opening straight never counts", repeated({{0, 20}, {0.5, 5}}), {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(beaconsOf(c.latG), c.beacons);
    }
}

TEST(Beacons, MinimumSpacingIsHalfASecond) {
    // A straight 6..9 (ended by 10) after a change at 2 puts its middle at 8, six samples
    // on: enough at 10 per second (spacing 5), too close at 11 per second (spacing 6).
    const std::vector<double> latG = {0.3, 0.3, -0.3, -0.3, -0.3, -0.3, 0, 0, 0, 0, 0.3, 0.3};
    EXPECT_EQ(beaconsOf(latG, 10), (std::vector<int32_t>{2, 8, 11}));
    EXPECT_EQ(beaconsOf(latG, 11), (std::vector<int32_t>{2, 11}));
}

TEST(Beacons, BeaconsCountFromTheCropStart) {
    FakeAccelData session;
    session.Fill(FakeAccelData::FromLatG({0.9, 0.9, 0.9, 0.2, 0.2, -0.2}), {});
    session.RawSampleSetStart(3);
    session.UpdateBeacons();
    EXPECT_EQ(session.GetBeaconIndexes(), (std::vector<int32_t>{2, 2}));
}

TEST(Beacons, LookupsOnTheBeaconList) {
    FakeAccelData session;
    session.Fill(FakeAccelData::FromLatG(repeated({{0.3, 3}, {0, 4}, {0.3, 3}, {0, 4}, {0.3, 2}})), {});
    session.UpdateBeacons();
    ASSERT_EQ(session.GetBeaconIndexes(), (std::vector<int32_t>{5, 12, 15}));
    for (const int32_t index : {5, 12, 15}) {
        EXPECT_TRUE(session.IsAtBeacon(index)) << index;
    }
    for (const int32_t index : {0, 6, 16}) {
        EXPECT_FALSE(session.IsAtBeacon(index)) << index;
    }
    EXPECT_DOUBLE_EQ(session.GetNextBeaconTime(5), 1.2);
    EXPECT_DOUBLE_EQ(session.GetNextBeaconTime(12), 1.5);

    // With a single beacon none follows another: the answer is that beacon's time.
    FakeAccelData single;
    single.Fill(FakeAccelData::FromLatG({0, 0, 0}), {});
    single.UpdateBeacons();
    EXPECT_DOUBLE_EQ(single.GetNextBeaconTime(0), 0.2);
}

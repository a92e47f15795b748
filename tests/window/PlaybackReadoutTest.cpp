/*
 * Checks the playback readout against a made-up session whose values at each sample are known in
 * advance. A row taken at a time carries that sample's time, speed, g values and rpm. A time past
 * the end falls back to the last point in both PastTheEnd modes, and the map centre there is the
 * last point's position. Without beacons the segment time is the whole run.
 */
#include "window/PlaybackReadout.h"

#include "analysis/SessionFixtures.h"

#include <gtest/gtest.h>

namespace {

using Past = PlaybackReadout::PastTheEnd;

// Two seconds at 10 Hz with a speed channel: at rest at 0 s, then 0.3 g forward and 0.4 g to one side (0.5 g
// in all), the speed 10 mph and the rpm 100 more every sample.
std::unique_ptr<SessionEntry> steadySession() {
    // 21 samples cover 0 to 2.0 s at 10 per second, so sample i sits at i/10 s: 0.5 s is sample 5
    // and 2.0 s is sample 20.
    std::vector<FakeSample> samples(21);
    for (size_t i = 1; i < samples.size(); ++i) {
        samples[i].longG = 0.3;
        samples[i].latG = 0.4;
        samples[i].mph = 10.0 * static_cast<double>(i);
        samples[i].rpm = 1000 + 100 * static_cast<int32_t>(i);
    }
    // The loop starts at 1, so sample 0 keeps its at-rest g and speed; its rpm is set here to fit
    // the 1000 + 100 i pattern for i = 0.
    samples[0].rpm = 1000;
    return preparedEntry(makeSession(samples, {.samplesPerSecond = 10, .measuredSpeed = true, .rpm = true}));
}

TEST(PlaybackReadout, ARowHoldsThePointsValuesAtTheTime) {
    const std::unique_ptr<SessionEntry> entry = steadySession();
    struct Case {
        double time;
        PlaybackReadout::Row row;
    };
    // At 0.5 s, sample 5 gives 10 × 5 = 50 mph, 1000 + 100 × 5 = 1500 rpm and √(0.3² + 0.4²) = 0.5
    // g.
    const Case cases[] = {
        {0.0, {0.0, 0.0, 0.0, 0.0, 0.0, 1000}},
        {0.5, {0.5, 50.0, 0.3, 0.4, 0.5, 1500}},
        {2.0, {2.0, 200.0, 0.3, 0.4, 0.5, 3000}},
    };
    for (const Case& c : cases) {
        const std::optional<PlaybackReadout::Row> row = PlaybackReadout::RowAt(*entry, c.time, Past::NoPoint);
        ASSERT_TRUE(row) << c.time;
        EXPECT_NEAR(row->time, c.row.time, 1e-9) << c.time;
        EXPECT_NEAR(row->speed, c.row.speed, 1e-9) << c.time;
        EXPECT_NEAR(row->acceleration, c.row.acceleration, 1e-9) << c.time;
        // Only the size of the cornering g is checked, so the sign given to the side reading is
        // left open.
        EXPECT_NEAR(std::abs(row->cornering), c.row.cornering, 1e-9) << c.time;
        EXPECT_NEAR(row->totalG, c.row.totalG, 1e-9) << c.time;
        EXPECT_EQ(row->rpm, c.row.rpm) << c.time;
    }
}

TEST(PlaybackReadout, PastTheEndARowAndTheMapKeepTheLastPoint) {
    const std::unique_ptr<SessionEntry> entry = steadySession();
    // Even NoPoint gives a row at 7.5 s, which is 5.5 s beyond the last sample at 2.0 s.
    for (const Past past : {Past::HoldLastPoint, Past::NoPoint}) {
        const std::optional<PlaybackReadout::Row> held = PlaybackReadout::RowAt(*entry, 7.5, past);
        ASSERT_TRUE(held);
        EXPECT_NEAR(held->time, 2.0, 1e-9);
        EXPECT_EQ(held->rpm, 3000);
    }
    ASSERT_TRUE(PlaybackReadout::MapCentre(*entry, 7.5));
    EXPECT_EQ(*PlaybackReadout::MapCentre(*entry, 7.5), entry->GetLastPoint()->AsPoint2D());
}

TEST(PlaybackReadout, WithoutBeaconsTheSegmentIsTheWholeRun) {
    const std::unique_ptr<SessionEntry> entry = steadySession();
    // 2.0 s is the full run, 20 sample periods at 10 per second, even though playback is only at
    // 1.0 s.
    EXPECT_NEAR(PlaybackReadout::SegmentTime(*entry, 1.0), 2.0, 1e-9);
}

} // namespace

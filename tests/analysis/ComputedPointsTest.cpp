/*
 * Checks SessionEntry::CalcFullDataPoints, which turns a session's cropped samples into computed
 * points. The points carry speed, distance and heading integrated from the g values, a
 * dead-reckoned or GPS-scaled position, and recorded speed and rpm passed through. Each test
 * builds a FakeAccelData session through makeSession, sometimes re-crops it, and compares the
 * points with hand-traced numbers. The integration runs one sample behind the g values. Braking
 * from rest keeps the speed at zero, and the heading keeps adding up without wrapping.
 */
#include "SessionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

// Every test passes the same final argument of 100.0. gps selects GPS positions, and startAngle is
// the heading of the first point in radians.
ComputedPoints computed(const AccelData& session, bool gps = false, double startAngle = 0.0) {
    return SessionEntry::CalcFullDataPoints(&session, gps, startAngle, 100.0);
}

TEST(ComputedPoints, IntegrateSpeedAndDistanceWithOneSampleLag) {
    // 10 Hz, no recorded speed, referenced longitudinal g 0 at sample 0 and 0.5 after.
    const auto session = makeSession(FakeAccelData::FromLongG({0.2, 0.7, 0.7, 0.7, 0.7}));
    const ComputedPoints points = computed(*session);
    ASSERT_EQ(points.size(), 5u);
    // Speed is the mean of two g values over one 0.1 s step at 32.174 ft/s² and runs one sample
    // late. (0 + 0.5) / 2 × 32.174 × 0.1 = 0.80435 first shows at point 2, and each later step
    // adds 0.5 × 32.174 × 0.1 = 1.6087.
    const double fps[] = {0, 0, 0.80435, 2.41305, 4.02175};
    // mph is not fps converted, since 0.80435 ft/s would be 0.548 mph. It is the session's own
    // computed speed, as the next test asserts.
    const double mph[] = {0, 0, 0.466157, 1.398472, 2.330787};
    // Distance adds the previous point's speed over 0.1 s. Point 3 adds 0.080435, and point 4 adds
    // 0.241305 for a total of 0.32174.
    const double distance[] = {0, 0, 0, 0.080435, 0.32174};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i].fps, fps[i], 1e-9) << i;
        EXPECT_NEAR(points[i].mph, mph[i], 1e-6) << i;
        EXPECT_NEAR(points[i].distance, distance[i], 1e-9) << i;
        // The acceleration column is the referenced g itself: 0.7 minus the first sample's 0.2
        // gives 0.5, and point 0 has 0.
        EXPECT_NEAR(points[i].acceleration, i == 0 ? 0.0 : 0.5, 1e-12) << i;
        // Time counts from the first sample of the crop at 10 samples per second.
        EXPECT_DOUBLE_EQ(points[i].time, i / 10.0);
    }
}

TEST(ComputedPoints, MphEqualsTheSessionsComputedSpeedBitForBit) {
    // A fixed seed keeps the random g values, and so the exact comparison below, repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> g(-0.6, 0.9);
    std::vector<FakeSample> samples(400);
    for (FakeSample& sample : samples) {
        sample.longG = g(random);
        sample.latG = g(random) / 2;
    }
    const auto session = makeSession(samples, {.samplesPerSecond = 25});
    session->RawSampleSetStart(37);
    session->RawSampleSetEnd(390);
    session->UpdateMaximums();
    const ComputedPoints points = computed(*session);
    // The crop 37..390 includes both ends, so 390 − 37 + 1 = 354 points.
    ASSERT_EQ(points.size(), 354u);
    for (int32_t i = 0; i < static_cast<int32_t>(points.size()); ++i) {
        // GetSample(i) counts from the crop start, so point i pairs with sample i of the range.
        // ASSERT_EQ demands bit-identical doubles, not near values.
        ASSERT_EQ(points[i].mph, session->GetSample(i).MPH()) << i;
    }
}

TEST(ComputedPoints, RecordedSpeedAndRpmPassThrough) {
    std::vector<FakeSample> samples = FakeAccelData::FromLongG({0, 0.3, 0.3});
    samples[0].mph = 12.5;
    samples[2].mph = 14.25;
    samples[2].rpm = 4321;
    // With measuredSpeed the recorded mph values are used. Sample 1 is given none, and the points
    // below read it as 0.
    const auto session = makeSession(samples, {.measuredSpeed = true});
    const ComputedPoints points = computed(*session);
    EXPECT_EQ(points[0].mph, 12.5);
    EXPECT_EQ(points[2].mph, 14.25);
    EXPECT_EQ(points[2].rpm, 4321);
    // Speed and distance follow the recorded speed, one sample behind as the integration is.
    EXPECT_EQ(points[1].fps, 12.5 * 5280 / 3600);
    // Point 2 follows sample 1, whose speed was left unset. The speed falls to 0 instead of
    // integrating the 0.3 g.
    EXPECT_EQ(points[2].fps, 0.0);
    // Point 2's distance is point 1's 18.333 ft/s over 0.1 s, or 1.8333 ft.
    EXPECT_EQ(points[2].distance, 12.5 * 5280 / 3600 / 10);
}

TEST(ComputedPoints, EmptyAndSingleSampleSessions) {
    // A null session gives no points rather than failing.
    EXPECT_TRUE(SessionEntry::CalcFullDataPoints(nullptr, false, 0.0, 100.0).empty());

    std::vector<FakeSample> samples = FakeAccelData::FromLongG({0.4, 0.5, 0.6});
    samples[1].mph = 33.0;
    const auto session = makeSession(samples, {.measuredSpeed = true});
    // Cropping to sample 1 alone yields one point, and its time restarts at 0.
    session->RawSampleSetStart(1);
    session->RawSampleSetEnd(1);
    session->UpdateMaximums();
    const ComputedPoints points = computed(*session, false, 0.25);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].time, 0.0);
    EXPECT_EQ(points[0].fps, 33.0 * 5280 / 3600); // a recorded speed is where the integration starts
    EXPECT_EQ(points[0].X, 0.0);
    EXPECT_EQ(points[0].Y, 0.0);
    EXPECT_EQ(points[0].acceleration, 0.0);
    // The single point carries the start angle 0.25 unchanged.
    EXPECT_EQ(points[0].angle(), 0.25);
    EXPECT_EQ(points[0].mph, 33.0);
}

TEST(ComputedPoints, StandingStillAndBraking) {
    const auto still = makeSession(FakeAccelData::FromLatG({0.2, 0.2, 0.2, 0.2}));
    // This run has lateral g but no forward g. No point gains speed, so the heading keeps the
    // start angle 1.0 and the position stays at the origin.
    const ComputedPoints standing = computed(*still, false, 1.0);
    for (size_t i = 0; i < standing.size(); ++i) {
        const DataPoint point = standing[i];
        EXPECT_EQ(point.fps, 0.0);
        EXPECT_EQ(point.angle(), 1.0);
        EXPECT_EQ(point.X, 0.0);
        EXPECT_EQ(point.Y, 0.0);
    }

    // Braking from rest: speed and displayed speed stay at 0, and the heading does not turn
    // although there is lateral g.
    std::vector<FakeSample> braking = FakeAccelData::FromLongG({0, -0.4, -0.4, -0.4});
    for (size_t i = 1; i < braking.size(); ++i) {
        braking[i].latG = 0.3;
    }
    const ComputedPoints points = computed(*makeSession(braking));
    // Three samples of −0.4 g from rest would integrate to a negative speed, but the last point
    // shows 0.
    EXPECT_EQ(points.back().fps, 0.0);
    EXPECT_EQ(points.back().mph, 0.0);
    EXPECT_EQ(points.back().angle(), 0.0);
}

TEST(ComputedPoints, DeadReckoningFollowsTheStartAngle) {
    std::vector<FakeSample> samples = FakeAccelData::FromLongG(std::vector<double>(20, 0.4));
    // Sample 0 at 0 g makes the reference 0, so every later 0.4 g counts as forward acceleration.
    samples[0].longG = 0.0;
    const auto straight = makeSession(samples);

    const ComputedPoints north = computed(*straight, false, 0.0);
    // Heading 0 moves along +Y only, so X stays exactly 0 while Y keeps growing.
    EXPECT_EQ(north.back().X, 0.0);
    EXPECT_GT(north.back().Y, north[10].Y);
    const ComputedPoints east = computed(*straight, false, std::numbers::pi / 2);
    EXPECT_LT(east.back().X, 0.0); // the east axis is drawn negated
    // cos(π/2) in doubles is not exactly 0, so Y is checked only to within one unit.
    EXPECT_NEAR(east.back().Y, 0.0, 1.0);
}

TEST(ComputedPoints, HeadingTurnsByTheLateralOverTheForwardSpeedChange) {
    // 10 Hz, referenced longitudinal g 0.5 and lateral g 0.2 from sample 1 on: the speed
    // after samples 1, 2 and 3 is 0.80435, 2.41305 and 4.02175 ft/s, the lateral speed
    // change (mean of two g values) 0.32174 at sample 1 and 0.64348 after.
    std::vector<FakeSample> samples(5);
    for (size_t i = 1; i < samples.size(); ++i) {
        samples[i].longG = 0.5;
        samples[i].latG = 0.2;
    }
    const ComputedPoints points = computed(*makeSession(samples));
    // Each heading adds atan(lateral speed change / forward speed) of the sample before. The three
    // turns are 0.32174 / 0.80435 = 0.4, 0.64348 / 2.41305 = 4/15 and 0.64348 / 4.02175 = 0.16.
    const double headings[] = {0, 0, std::atan(0.4), std::atan(0.4) + std::atan(4.0 / 15),
                               std::atan(0.4) + std::atan(4.0 / 15) + std::atan(0.16)};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].angle(), headings[i], 1e-12) << i;
    }
    // Each position moves by the speed in mph along the heading the sample before left.
    EXPECT_EQ(points[2].X, -20); // 0.548 mph towards atan(0.4): x 0.2037, y 0.5092
    // The offsets 0.2037 and 0.5092 appear a hundredfold, in whole units and with X negated, as
    // −20 and 51.
    EXPECT_EQ(points[2].Y, 51);
    EXPECT_EQ(points[3].X, -119);
    EXPECT_EQ(points[3].Y, 183);
}

TEST(ComputedPoints, SteadyCorneringTurnsPastAFullCircle) {
    std::vector<FakeSample> samples(400);
    for (size_t i = 1; i < samples.size(); ++i) {
        samples[i].longG = i < 30 ? 0.5 : 0.0;
        samples[i].latG = 0.8;
    }
    const ComputedPoints points = computed(*makeSession(samples));
    // With 0.8 lateral g over 399 samples the heading passes 2π, and neither angle() nor degAngle
    // wraps back.
    EXPECT_GT(points.back().angle(), 2 * std::numbers::pi);
    EXPECT_GT(points.back().degAngle, 360);
}

std::vector<FakeSample> gpsTrack() {
    // Heading east from the westernmost point; east-west is the larger extent.
    std::vector<FakeSample> samples;
    // The track has eleven samples spread 0.01 east against a 0.0004 north zigzag, so east sets
    // the scale. Each has heading 90 and a constant 30 mph.
    for (int i = 0; i < 11; ++i) {
        samples.push_back({.longG = i == 0 ? 0.0 : 0.2,
                           .mph = 30,
                           .north = 50.0 + 0.0002 * (i % 3),
                           .east = 8.0 + 0.001 * i,
                           .headingDeg = 90});
    }
    return samples;
}

TEST(ComputedPoints, GpsPositionsScaleTheLargerExtentToOneHundredUnits) {
    const auto session = makeSession(gpsTrack(), {.position = true});
    const ComputedPoints points = computed(*session, true, 0.0);
    EXPECT_EQ(points[0].X, 0.0);
    EXPECT_EQ(points[0].Y, 0.0);
    EXPECT_EQ(points[0].angle(), 0.0); // the start angle, not the GPS heading
    // The east extent maps to −10000 at the last point, negated like the dead-reckoned east axis.
    EXPECT_EQ(points.back().X, -10000.0);
    // From point 1 on, the heading is the GPS 90 degrees converted to radians.
    EXPECT_NEAR(points[1].angle(), 90 * 0.017453292519943, 1e-15);
    EXPECT_GT(points.back().fps, 0.0); // speed and distance still come from the g values

    // A start angle adds to the headings only, and GPS positions do not rotate with it.
    const ComputedPoints turned = computed(*session, true, 0.5);
    EXPECT_EQ(turned.back().X, points.back().X);
    EXPECT_EQ(turned.back().Y, points.back().Y);
    EXPECT_NEAR(turned[1].angle(), points[1].angle() + 0.5, 1e-15);
}

TEST(ComputedPoints, GpsTrackThatNeverMovesStaysAtItsStart) {
    std::vector<FakeSample> samples = gpsTrack();
    for (FakeSample& sample : samples) {
        sample.north = 50.0;
        sample.east = 8.0;
    }
    // With zero extent every point stays at 0. A NaN from scaling would also fail these equality
    // checks.
    const ComputedPoints points = computed(*makeSession(samples, {.position = true}), true, 0.0);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].X, 0.0);
        EXPECT_EQ(points[i].Y, 0.0);
    }
}

} // namespace

// A damaged reading (a g that is not a finite number) holds the g before it: the run
// goes on as if the reading had repeated, instead of losing its track and speeds.
TEST(ComputedPoints, ANonFiniteGLeavesTheRestOfTheRunWhole) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // drive gives a moving run with beacons. The clean copy is the base for both the held and the
    // damaged run.
    const std::vector<FakeSample> clean = drive(300);
    std::vector<FakeSample> held = clean;
    std::vector<FakeSample> damaged = clean;
    // The indexes run in order, so held[61] copies held[60], which already holds sample 59. Two
    // damaged samples in a row therefore both repeat sample 59.
    for (const auto& [index, g] : {std::pair{60, kInf}, std::pair{61, kNaN}, std::pair{150, -kInf}}) {
        held[index].longG = held[index - 1].longG;
        held[index].latG = held[index - 1].latG;
        held[index].vertG = held[index - 1].vertG;
        damaged[index].longG = g;
        damaged[index].latG = g;
        damaged[index].vertG = g;
    }
    // A non-finite first sample has no reading before it, and the expected run treats it as 0 g.
    damaged[0].longG = kNaN;
    held[0].longG = 0.0;
    const auto expected = makeSession(held);
    const auto session = makeSession(damaged);
    const ComputedPoints want = computed(*expected);
    const ComputedPoints got = computed(*session);
    ASSERT_EQ(got.size(), want.size());
    // Positions and speeds must match the held run exactly, while cornering and vertical are only
    // checked to be finite.
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].X, want[i].X) << i;
        ASSERT_EQ(got[i].Y, want[i].Y) << i;
        ASSERT_DOUBLE_EQ(got[i].mph, want[i].mph) << i;
        ASSERT_DOUBLE_EQ(got[i].fps, want[i].fps) << i;
        ASSERT_DOUBLE_EQ(got[i].acceleration, want[i].acceleration) << i;
        ASSERT_TRUE(std::isfinite(got[i].cornering) && std::isfinite(got[i].vertical)) << i;
    }
    // Without this check, a track that collapsed to the origin in both runs would still pass.
    EXPECT_NE(got.back().X, 0);
}

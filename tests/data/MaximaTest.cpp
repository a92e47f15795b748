/*
 * Tests how UpdateMaximums rebuilds a FakeAccelData session's speeds, maxima and position extents
 * over the crop range. It checks the following: speed integrated from longitudinal g; the restart
 * at a new crop start; the clamp at standing still; measured speed kept as given; each maximum's
 * value and the time of its earliest sample; signed magnitudes for one-sided series; a one-sample
 * crop; extents limited to the crop; and the throw on an empty session. The helpers fill a session
 * and then rebuild its maxima, or read back every raw sample's speed.
 */
#include "core/InfoPoint.h"
#include "support/FakeAccelData.h"

#include <gtest/gtest.h>

namespace {

// A session filled without the closing step (crop range: all samples), with its maxima
// rebuilt.
void fillAndUpdate(FakeAccelData& session, const std::vector<FakeSample>& samples,
                   const FakeAccelData::Options& options = {}) {
    // Fill alone leaves the maxima unbuilt; UpdateMaximums must follow it.
    session.Fill(samples, options);
    session.UpdateMaximums();
}

std::vector<double> speeds(const FakeAccelData& session) {
    std::vector<double> result;
    for (int32_t i = 0; i < session.RawSampleCount(); ++i) {
        // GetSample counts from the crop start, so i - RawSampleStart() reaches raw sample i,
        // including samples before the start.
        result.push_back(session.GetSample(i - session.RawSampleStart()).MPH());
    }
    return result;
}

} // namespace

TEST(Maxima, SpeedIsIntegratedFromTheFirstCroppedSampleWithOneSampleLag) {
    // Longitudinal g 0, 0.1, 0.1, 0.1 relative to the first sample, at 10 per second.
    FakeAccelData session;
    // At 10 samples per second, sample 3 lies at 0.3 s; the test expects mph[3] to be three times
    // mph[2], and the first two samples to read 0.
    fillAndUpdate(session, FakeAccelData::FromLongG({0.2, 0.3, 0.3, 0.3}), {.samplesPerSecond = 10});
    const std::vector<double> mph = speeds(session);
    ASSERT_EQ(mph.size(), 4u);
    EXPECT_EQ(mph[0], 0.0);
    EXPECT_EQ(mph[1], 0.0);
    EXPECT_NEAR(mph[2], 0.0932315, 5e-8);
    EXPECT_NEAR(mph[3], 0.2796944, 5e-8);
    // The largest integrated speed is at the last sample, so the maximum's time is 3 / 10 = 0.3 s.
    EXPECT_NEAR(session.GetMaxSpeed()->data, 0.2796944, 5e-8);
    EXPECT_DOUBLE_EQ(session.GetMaxSpeed()->time, 0.3);
}

TEST(Maxima, SpeedRestartsAtANewCropStartAndLeavesEarlierSamplesAlone) {
    std::vector<double> longG(200, 0.3);
    longG[0] = 0.0;
    FakeAccelData session;
    fillAndUpdate(session, FakeAccelData::FromLongG(longG));
    const std::vector<double> before = speeds(session);

    // Moving the start to raw sample 100 must recompute speeds only from there onwards.
    session.RawSampleSetStart(100);
    session.UpdateMaximums();
    const std::vector<double> after = speeds(session);
    EXPECT_EQ(std::vector<double>(after.begin(), after.begin() + 100),
              std::vector<double>(before.begin(), before.begin() + 100));
    EXPECT_EQ(after[100], 0.0);
    EXPECT_EQ(after[101], 0.0) << "the g of the new first sample is the reference";
}

TEST(Maxima, SpeedStopsAtStandingStill) {
    // Braking from the start (a start set where the car already speeds up reads so) leaves the speed at 0;
    // speeding up again afterwards starts from 0.
    FakeAccelData session;
    // Samples 1 to 3 brake from 0 mph and must stay at 0 rather than going negative; sample 4 then
    // speeds up from 0.
    fillAndUpdate(session, FakeAccelData::FromLongG({0.0, -0.5, -0.5, -0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(session.GetSample(3).MPH(), 0.0);
    EXPECT_EQ(session.GetSample(4).MPH(), 0.0);
    EXPECT_GT(session.GetSample(6).MPH(), 0.0);
}

TEST(Maxima, MeasuredSpeedIsKept) {
    FakeAccelData session;
    // With measured speed, the stored mph values pass through untouched; the maximum of 30 is at
    // sample 1, time 0.1 s at the default spacing.
    fillAndUpdate(session, {{.longG = 0.5, .mph = 10}, {.longG = 0.5, .mph = 30}, {.longG = -0.5, .mph = 20}},
                  {.measuredSpeed = true});
    EXPECT_EQ(speeds(session), (std::vector<double>{10, 30, 20}));
    EXPECT_EQ(session.GetMaxSpeed()->data, 30.0);
    EXPECT_DOUBLE_EQ(session.GetMaxSpeed()->time, 0.1);
}

TEST(Maxima, EachMaximumHoldsItsValueAndTheTimeOfItsEarliestSample) {
    std::vector<FakeSample> samples(30);
    samples[10].longG = 0.5;
    samples[20].longG = 0.5;
    // Braking is reported as the positive 0.7 for a longitudinal g of -0.7.
    samples[5].longG = -0.7;
    samples[7].latG = 0.4;
    // Right is reported as 0.6 for a lateral g of -0.6, so right is the negative lateral side.
    samples[8].latG = -0.6;
    samples[12].vertG = 0.2;
    samples[15].vertG = 1.5;
    samples[25].rpm = 7200;
    FakeAccelData session;
    fillAndUpdate(session, samples);

    struct Expected {
        const char* name;
        AccelData::InfoPointPtr point;
        double data;
        double time;
    };
    for (const Expected& e : {
             // Accel is 0.5 at samples 10 and 20; the expected time 1.0 s is sample 10's, the
             // earlier one.
             Expected{"accel", session.MaxAccel(), 0.5, 1.0},
             Expected{"braking", session.MaxBraking(), 0.7, 0.5},
             Expected{"left", session.MaxLeft(), 0.4, 0.7},
             Expected{"right", session.MaxRight(), 0.6, 0.8},
             Expected{"vertical", session.MaxVertical(), 0.8, 1.2},
             Expected{"rpm", session.MaxRPM(), 7200, 2.5},
         }) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.point, nullptr);
        EXPECT_DOUBLE_EQ(e.point->data, e.data);
        EXPECT_DOUBLE_EQ(e.point->time, e.time);
    }
    // MaxAccel hands out the same stored pointer on each call, not a fresh copy.
    EXPECT_EQ(session.MaxAccel(), session.MaxAccel()) << "the stored object itself";
}

TEST(Maxima, OneSidedSeriesGiveNegativeMagnitudes) {
    FakeAccelData session;
    fillAndUpdate(session,
                  {{.longG = 0.3, .latG = 0.2}, {.longG = 0.1, .latG = 0.5}, {.longG = 0.6, .latG = 0.4}});
    // With no negative longitudinal g, braking is the smallest longitudinal g negated: -0.1 from
    // 0.1; right is likewise -0.2 from lateral 0.2.
    EXPECT_DOUBLE_EQ(session.MaxBraking()->data, -0.1);
    EXPECT_DOUBLE_EQ(session.MaxRight()->data, -0.2);
}

TEST(Maxima, OneSampleCropHoldsThatSample) {
    FakeAccelData session;
    session.Fill(
        {{}, {.longG = 0.4, .latG = -0.2, .vertG = 1.3, .rpm = 3000, .north = 51.5, .east = -0.1}, {}},
        {.position = true});
    session.RawSampleSetStart(1);
    // Start and end both at 1, so the crop holds only the middle sample; the bounds are inclusive.
    session.RawSampleSetEnd(1);
    session.UpdateMaximums();
    EXPECT_EQ(session.MaxAccel()->data, 0.4);
    EXPECT_EQ(session.MaxBraking()->data, -0.4);
    EXPECT_EQ(session.MaxRight()->data, 0.2);
    EXPECT_EQ(session.MaxRPM()->data, 3000.0);
    // Vertical reads 0 at time 0 despite the sample's vertical g of 1.3.
    EXPECT_EQ(session.MaxVertical()->data, 0.0);
    EXPECT_EQ(session.MaxVertical()->time, 0.0);
    EXPECT_EQ(session.NorthMin(), 51.5);
    EXPECT_EQ(session.NorthMax(), 51.5);
    EXPECT_EQ(session.EastMin(), -0.1);
    EXPECT_EQ(session.EastMax(), -0.1);
}

TEST(Maxima, ExtentsCoverOnlyTheCroppedSamples) {
    FakeAccelData session;
    session.Fill({{.north = 9, .east = 9},
                  {.north = 2, .east = 5},
                  {.north = 4, .east = 1},
                  {.north = 3, .east = 7},
                  {.north = -9, .east = -9}},
                 {.position = true});
    session.RawSampleSetStart(1);
    // The crop covers raw samples 1 to 3, which leaves out the ±9 outliers at both ends.
    session.RawSampleSetEnd(3);
    session.UpdateMaximums();
    EXPECT_EQ(session.NorthMin(), 2.0);
    EXPECT_EQ(session.NorthMax(), 4.0);
    EXPECT_EQ(session.EastMin(), 1.0);
    EXPECT_EQ(session.EastMax(), 7.0);
}

TEST(Maxima, EmptySessionThrowsAndChangesNothing) {
    FakeAccelData session;
    // UpdateMaximums throws on a session with no samples, and MaxAccel stays null afterwards.
    EXPECT_THROW(session.UpdateMaximums(), OutOfBoundsException);
    EXPECT_EQ(session.MaxAccel(), nullptr);
}

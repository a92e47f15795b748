#include "support/FakeAccelData.h"
#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const std::vector<double> kRunWithHardBraking = {0,    0,    0.02, 0.1,  0.3,  0.3,  0.3,  0.3, 0.1,
                                                 -0.1, -0.8, -0.8, -0.8, -0.8, -0.8, -0.1, 0};

const std::vector<double> kRunWithModerateBraking = {0,   0,    0.02, 0.1,  0.3,  0.3,  0.3,  0.3,
                                                     0.1, -0.1, -0.4, -0.4, -0.4, -0.1, -0.01};

std::vector<double> withLast(std::vector<double> series, double last) {
    series.back() = last;
    return series;
}

std::pair<int32_t, int32_t> autoCropped(const std::vector<double>& longG, int32_t samplesPerSecond) {
    FakeAccelData session;
    session.Load(FakeAccelData::FromLongG(longG), {.samplesPerSecond = samplesPerSecond});
    return {session.RawSampleStart(), session.RawSampleEnd()};
}

} // namespace

TEST(AutoCrop, FindsTheRunBetweenLaunchAndHardBraking) {
    struct Case {
        const char* name;
        std::vector<double> longG;
        int32_t samplesPerSecond;
        std::optional<double> threshold;
        std::pair<int32_t, int32_t> crop;
    };
    const std::vector<Case> cases = {
        // Start candidate 2 confirmed at 6; braking at 11, four samples before the end
        // candidate 15; walking back over 10 and 9 stops at 8.
        {"hard braking", kRunWithHardBraking, 2, std::nullopt, {1, 9}},
        // Ending below the baseline lets the first hard braking (14) count at once.
        {"ends below baseline", withLast(kRunWithHardBraking, -0.01), 2, std::nullopt, {1, 9}},
        {"flat", std::vector<double>(40, 0.25), 2, std::nullopt, {0, 39}},
        // The candidate at 1 is dropped at 2; 4 is too close to 5 and 6 is never examined.
        {"confirmation too late", {0, 0.02, 0, 0, 0.3, 0.3, 0.3}, 1, std::nullopt, {0, 6}},
        {"single sample", {0.4}, 10, std::nullopt, {0, 0}},
        {"lower threshold finds the braking", kRunWithModerateBraking, 2, 0.3, {1, 9}},
        {"default threshold does not", kRunWithModerateBraking, 2, std::nullopt, {1, 14}},
        // The candidate at 1 is dropped at 3; the one at 4 counts its quiet sample 7 from
        // nothing, so it survives and is confirmed at 8.
        {"a new start candidate counts quiet samples afresh",
         {0, 0.02, 0.02, 0, 0.05, 0.1, 0.1, 0, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3},
         2,
         std::nullopt,
         {3, 15}},
        // Scanning back: the candidate at 12 is dropped at 11, the one at 10 at 5 (two quiet
        // samples in all, 5 <= 4 x 2 away); so the hard braking at 4 holds no candidate and
        // only becomes one, which 3 drops again. No braking counts.
        {"the braking scan counts quiet samples across its candidates",
         {0, 0.1, 0.1, 0.1, -0.8, 0, -0.01, -0.01, -0.01, -0.01, -0.01, 0, -0.01, 0},
         2,
         std::nullopt,
         {0, 13}},
        // Ties at the comparison limits.
        {"confirmed exactly two seconds after the candidate",
         {0, 0, 0.02, 0.1, 0.1, 0.1, 0.3, 0, 0, 0, 0},
         2,
         std::nullopt,
         {1, 10}},
        // The hard braking ends at 11, exactly two seconds before the end candidate 15.
        {"braking exactly two seconds before the end candidate",
         {0, 0, 0.02, 0.1, 0.3, 0.3, 0.3, 0.3, 0.1, -0.1, -0.1, -0.8, -0.8, -0.8, -0.8, -0.1, 0},
         2,
         std::nullopt,
         {1, 9}},
        // A fall of exactly threshold x 0.0075 (0.00375 at 0.5) is an end candidate.
        {"a fall of exactly the candidate limit",
         {0, 0, 0.02, 0.1, 0.3, 0.3, 0.3, 0.3, 0.1, -0.1, -0.8, -0.01, -0.01, -0.01, -0.00375, 0},
         2,
         0.5,
         {1, 9}},
        {"a rise of exactly 0.015 is a candidate", {0, 0, 0.015, 0.3, 0.3, 0.3, 0}, 1, std::nullopt, {1, 6}},
        {"exactly 0.2 confirms nothing", {0, 0, 0.02, 0.2, 0.2, 0.2, 0.2, 0}, 1, std::nullopt, {0, 7}},
        {"exactly -threshold is no hard braking",
         {0, 0.3, 0.3, -0.65, -0.65, -0.01},
         1,
         std::nullopt,
         {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrefs prefs;
        if (c.threshold) {
            prefs.section("Application")->SetValue("AutocropThreshold", *c.threshold);
        }
        EXPECT_EQ(autoCropped(c.longG, c.samplesPerSecond), c.crop);
    }
}

TEST(AutoCrop, UnusableThresholdCountsAsTheDefault) {
    for (const Value& stored : {Value(QStringLiteral("soft")), Value(0.0), Value(-0.3), Value(true)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        ScopedPrefs prefs;
        prefs.section("Application")->SetValue("AutocropThreshold", stored);
        EXPECT_EQ(autoCropped(kRunWithHardBraking, 2), std::make_pair(1, 9));
        EXPECT_EQ(autoCropped(kRunWithModerateBraking, 2), std::make_pair(1, 14));
    }
    // A damaged preferences file whose "Application" entry is no dictionary at all.
    ScopedPrefs prefs;
    prefs.source().prefs()->SetValue("Application", Value(QStringLiteral("damaged")));
    EXPECT_EQ(autoCropped(kRunWithHardBraking, 2), std::make_pair(1, 9));
}

TEST(AutoCrop, ThresholdIsReadAgainAtEveryRun) {
    ScopedPrefs prefs;
    FakeAccelData session;
    session.Load(FakeAccelData::FromLongG(kRunWithModerateBraking), {.samplesPerSecond = 2});
    ASSERT_EQ(session.RawSampleEnd(), 14);
    prefs.section("Application")->SetValue("AutocropThreshold", 0.3);
    session.AutoCrop();
    EXPECT_EQ(session.RawSampleEnd(), 9);
}

TEST(AutoCrop, KeepsAnEarlierCropEndWhenNoBrakingIsFound) {
    ScopedPrefs prefs;
    // The launch is confirmed only at raw 6, after the end the user chose.
    FakeAccelData session;
    session.Load(FakeAccelData::FromLongG({0, 0, 0.02, 0.1, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}),
                 {.samplesPerSecond = 2});
    ASSERT_EQ(session.RawSampleStart(), 1);
    session.RawSampleSetEnd(5);
    session.AutoCrop();
    EXPECT_EQ(session.RawSampleStart(), 0);
    EXPECT_EQ(session.RawSampleEnd(), 5);
    EXPECT_EQ(session.GetBeaconIndexes().back(), 5) << "maxima and beacons follow the new range";
}

TEST(AutoCrop, RecropScansFromRawSampleZeroAndFromTheLastRawSample) {
    // Whatever the crop before it, the baseline is raw 0 and the braking scan starts at
    // the last raw sample; only the forward scan stops at the crop end.
    struct Case {
        const char* name;
        int32_t start, end;
        std::pair<int32_t, int32_t> crop;
    };
    for (const Case& c : {
             Case{"start moved later", 4, 16, {1, 9}},
             // The launch is confirmed only at raw 6, past the crop end, but the braking at
             // 11 lies beyond it too and is found all the same.
             Case{"end moved earlier", 0, 5, {0, 9}},
         }) {
        SCOPED_TRACE(c.name);
        ScopedPrefs prefs;
        FakeAccelData session;
        session.Fill(FakeAccelData::FromLongG(kRunWithHardBraking), {.samplesPerSecond = 2});
        session.RawSampleSetStart(c.start);
        session.RawSampleSetEnd(c.end);
        session.AutoCrop();
        EXPECT_EQ(std::make_pair(session.RawSampleStart(), session.RawSampleEnd()), c.crop);
    }
}

TEST(AutoCrop, EmptySessionThrowsAndKeepsTheCropRange) {
    FakeAccelData session;
    session.RawSampleSetEnd(3);
    EXPECT_THROW(session.AutoCrop(), OutOfBoundsException);
    EXPECT_EQ(session.RawSampleStart(), 0);
    EXPECT_EQ(session.RawSampleEnd(), 3);
}

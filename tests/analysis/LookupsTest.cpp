/*
 * Checks SessionEntry's lookups on its built cache: nearest and next time points, points by sample
 * index or distance, first and last points, segment boundaries between beacons, and the next
 * beacons. Readouts passed through from the session are checked too. Entries come from
 * preparedEntry, whose Resize starts the first build. An entry that never built answers every
 * lookup with nothing. Lookups hand out copies, so changing one leaves the cache as it was.
 */
#include "SessionFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Reduces a lookup result to its time, so that expected values can be written as optional doubles.
std::optional<double> timeOf(const std::optional<DataPoint>& point) {
    return point ? std::optional<double>(point->time) : std::nullopt;
}

TEST(Lookups, TimeSearchStopsWithinHalfASamplePeriod) {
    // Time points 0.0 .. 0.9 s at 10 samples per second.
    auto entry = preparedEntry(makeSession(FakeAccelData::FromLongG(std::vector<double>(10, 0.0))));
    // A search takes the point within half a period (0.05 s): 0.36 gives 0.4 and 0.33 gives 0.3.
    // Times before or after the run clamp to its first or last point.
    const std::pair<double, double> nearest[] = {{0.36, 0.4}, {0.33, 0.3}, {0.25, 0.2}, {-1, 0.0}, {5, 0.9}};
    for (const auto& [time, found] : nearest) {
        EXPECT_EQ(timeOf(entry->GetTimePoint(time)), found) << time;
    }
    // The next point follows the nearest one. 0.36 finds 0.4 and returns 0.5, and −1 clamps to 0.0
    // and returns 0.1. From the last point there is none.
    const std::pair<double, std::optional<double>> next[] = {
        {0.36, 0.5}, {0.9, std::nullopt}, {5, std::nullopt}, {-1, 0.1}};
    for (const auto& [time, found] : next) {
        EXPECT_EQ(timeOf(entry->GetNextTimePoint(time)), found) << time;
    }
    EXPECT_EQ(timeOf(entry->GetSampleTimePoint(9)), 0.9);

    // Exactly half a period away is not within the tolerance: at 4 per second the search
    // for 0.625 s passes over 0.5 and ends on 0.75.
    auto quarters = preparedEntry(
        makeSession(FakeAccelData::FromLongG(std::vector<double>(4, 0.0)), {.samplesPerSecond = 4}));
    EXPECT_EQ(timeOf(quarters->GetTimePoint(0.625)), 0.75);
    // Sample indexes outside 0..9 give nothing, unlike times, which clamp.
    EXPECT_EQ(entry->GetSampleTimePoint(10), std::nullopt);
    EXPECT_EQ(entry->GetSampleTimePoint(-1), std::nullopt);
}

TEST(Lookups, PointsAreCopiesWithTheDrawingMargin) {
    const auto session = makeSession(drive(300));
    auto entry = preparedEntry(session);
    auto first = entry->GetTimePoint(7.3);
    const auto again = entry->GetTimePoint(7.3);
    ASSERT_TRUE(first && again);
    // Moving first by −20 leaves again where it was, so the two now differ by exactly 20 in X.
    first->AdjustPoint(-20, -20);
    EXPECT_EQ(again->X - 20, first->X); // the copy moved, not the cache
    const auto distancePoint = entry->GetDistancePoint(again->distance);
    ASSERT_TRUE(distancePoint);
    // A distance lookup lands within a quarter foot of the asked distance, not necessarily on it.
    EXPECT_NEAR(distancePoint->distance, again->distance, 0.25);
}

TEST(Lookups, SinglePointAndNoPoints) {
    auto single = preparedEntry(makeSession(drive(1)));
    // With one point, any time gives that point, and there is no next point.
    EXPECT_EQ(timeOf(single->GetTimePoint(3.0)), 0.0);
    EXPECT_EQ(single->GetNextTimePoint(0.0), std::nullopt);

    // Before the first build nothing is cached, and nothing waits.
    SessionEntry unbuilt(makeSession(drive(20)));
    // Each getter answers nullopt or empty. The pointer getters return empty containers rather
    // than null.
    EXPECT_EQ(unbuilt.GetTimePoint(0.0), std::nullopt);
    EXPECT_EQ(unbuilt.GetNextTimePoint(0.0), std::nullopt);
    EXPECT_EQ(unbuilt.GetDistancePoint(0.0), std::nullopt);
    EXPECT_EQ(unbuilt.GetFirstPoint(), std::nullopt);
    EXPECT_EQ(unbuilt.GetLastPoint(), std::nullopt);
    EXPECT_EQ(unbuilt.Get60FootPoint(), std::nullopt);
    EXPECT_TRUE(unbuilt.GetPoints()->empty());
    EXPECT_TRUE(unbuilt.GetSamples()->empty());
    EXPECT_TRUE(unbuilt.GetSamplesNoWait()->empty());
    EXPECT_TRUE(unbuilt.FindSegmentBoundaryEntries(1.0).empty());
    EXPECT_TRUE(unbuilt.FindNextBeaconEntries(1.0, 3).empty());
    EXPECT_EQ(unbuilt.FindNextBeaconEntry(1.0), std::nullopt);
}

// Lateral g changing side at samples 10 and 25 of 41 (10 Hz): beacons at 1.0, 2.5 and
// 4.0 s, the last one the last sample.
std::unique_ptr<SessionEntry> entryWithBeacons() {
    // There are 41 samples so that the last, at 4.0 s, is sample 40, which also counts as a
    // beacon.
    std::vector<FakeSample> samples(41);
    for (size_t i = 1; i < samples.size(); ++i) {
        samples[i].longG = 0.3;
        samples[i].latG = (i >= 10 && i < 25) ? -0.3 : 0.3;
    }
    const auto session = makeSession(samples);
    // This uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function, and
    // this one returns the entry.
    EXPECT_EQ(session->GetBeaconIndexes(), (std::vector<int32_t>{10, 25, 40}));
    return preparedEntry(session);
}

TEST(Lookups, SegmentBoundaries) {
    auto entry = entryWithBeacons();
    const DataPoint first = *entry->GetFirstPoint();
    const DataPoint last = *entry->GetLastPoint();
    struct Case {
        double time;
        double start;
        double end;
    };
    // A beacon time opens the segment it starts. At or after the last beacon, which is also the
    // last sample, the segment stays 2.5 to the end.
    for (const Case& c : {Case{0.5, first.time, 1.0}, Case{1.0, 1.0, 2.5}, Case{3.0, 2.5, 4.0},
                          Case{4.0, 2.5, last.time}, Case{9.0, 2.5, last.time}}) {
        const auto segment = entry->FindSegmentBoundaryEntries(c.time);
        ASSERT_EQ(segment.size(), 2u) << c.time;
        EXPECT_DOUBLE_EQ(segment[0].time, c.start) << c.time;
        EXPECT_DOUBLE_EQ(segment[1].time, c.end) << c.time;
    }
    const auto segment = entry->FindSegmentBoundaryEntries(0.5);
    // The run start used as a boundary carries the first point's position as well as its time.
    EXPECT_EQ(segment[0].X, first.X);
    EXPECT_EQ(segment[0].Y, first.Y);
}

TEST(Lookups, NextBeaconsArePaddedWithTheLastPoint) {
    auto entry = entryWithBeacons();
    const DataPoint last = *entry->GetLastPoint();
    // Only the beacons at 2.5 and 4.0 follow 2.0, so the last two of the four slots repeat the
    // last point.
    const auto next = entry->FindNextBeaconEntries(2.0, 4);
    ASSERT_EQ(next.size(), 4u);
    EXPECT_DOUBLE_EQ(next[0].time, 2.5);
    EXPECT_DOUBLE_EQ(next[1].time, 4.0);
    EXPECT_EQ(next[2].X, last.X);
    EXPECT_EQ(next[3].X, last.X);
    // Past the last beacon the list starts again at the first one.
    EXPECT_DOUBLE_EQ(entry->FindNextBeaconEntry(4.0)->time, 1.0);
    // A count of 0 still returns one entry.
    EXPECT_EQ(entry->FindNextBeaconEntries(0.0, 0).size(), 1u);
}

TEST(Lookups, SegmentWithFewerThanTwoBeaconsIsTheWholeRun) {
    // Straight ahead from rest: the only beacon is the last sample.
    std::vector<double> longG(30, 0.4);
    longG[0] = 0.0;
    const auto session = makeSession(FakeAccelData::FromLongG(longG));
    // The only beacon is sample 29, which leaves no pair of beacons to bound a segment.
    ASSERT_EQ(session->GetBeaconIndexes(), std::vector<int32_t>{29});
    auto entry = preparedEntry(session);
    const DataPoint last = *entry->GetLastPoint();
    EXPECT_DOUBLE_EQ(last.time, 2.9);
    const auto segment = entry->FindSegmentBoundaryEntries(5.0);
    ASSERT_EQ(segment.size(), 2u);
    EXPECT_EQ(segment[0].time, 0.0);
    EXPECT_EQ(segment[1].time, last.time);
}

TEST(Lookups, ReadoutsComeFromTheSession) {
    // These options give the fake session RPM data, its maximum and a title.
    const auto session = makeSession(drive(100), {.rpm = true, .maxRPM = 8000, .title = "Run 3"});
    SessionEntry entry(session);
    EXPECT_EQ(entry.GetMaxRPM(), 8000);
    EXPECT_TRUE(entry.HasRPMData());
    EXPECT_FALSE(entry.HasLocationData());
    EXPECT_EQ(entry.MaxAccel(), session->MaxAccel());
    EXPECT_EQ(entry.MaxRPM(), session->MaxRPM());
    EXPECT_EQ(entry.SampleCount(), 100);
    EXPECT_EQ(entry.SamplesPerSecond(), 10.0);
    entry.SetTitle("Renamed");
    // The title is written through to the shared session rather than kept in the entry.
    EXPECT_EQ(session->Title(), "Renamed");

    SessionEntry empty(nullptr);
    EXPECT_EQ(empty.GetAccelData(), nullptr);
    // A null session still constructs: GetAccelData returns null, while SampleCount throws
    // NilObjectException.
    EXPECT_THROW(empty.SampleCount(), NilObjectException);
}

} // namespace

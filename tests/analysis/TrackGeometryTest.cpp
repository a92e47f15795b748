#include "SessionFixtures.h"

#include <gtest/gtest.h>

namespace {

void expectRect(const RealRect& rect, double left, double top, double width, double height) {
    EXPECT_DOUBLE_EQ(rect.left, left);
    EXPECT_DOUBLE_EQ(rect.top, top);
    EXPECT_DOUBLE_EQ(rect.width, width);
    EXPECT_DOUBLE_EQ(rect.height, height);
}

// A GPS session whose computed points run from X 0 to 50000 and Y -10000 to 10000: the
// extents are those of its first two samples (one position unit is 100 track units),
// while the crop takes in all of them.
std::shared_ptr<FakeAccelData> wideTrack() {
    std::vector<FakeSample> samples;
    const double east[] = {0, -1, -2.5, -5, -2.5};
    const double north[] = {0, 0.5, -1, 1, 0};
    for (int i = 0; i < 5; ++i) {
        samples.push_back({.north = north[i], .east = east[i]});
    }
    auto session = std::make_shared<FakeAccelData>();
    session->Fill(samples, {.position = true});
    session->RawSampleSetEnd(1);
    session->UpdateMaximums();
    session->RawSampleSetEnd(4);
    session->UpdateBeacons();
    return session;
}

TEST(TrackGeometry, ResizeFitsTheTrackIntoTheDrawingArea) {
    SessionEntry entry(wideTrack());
    entry.SetUseLocationData(true, 540, 440);
    entry.Resize(540, 440);
    expectRect(entry.Area(), 0, 0, 540, 240);
    entry.Resize(1040, 240); // now the height limits the fit: the same scale
    expectRect(entry.Area(), 0, 0, 540, 240);
    entry.Resize(540, 440);
    entry.SetZoom(200);
    expectRect(entry.Area(), 0, 0, 1040, 440);

    // Built at zoom 200, the point at (25000, 0) is drawn at (520, 220): fit scale 1,
    // offsets (0, 100).
    entry.Prepared(true);
    entry.Recalculate();
    const auto point = entry.GetSampleTimePoint(4);
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->X, 520);
    EXPECT_DOUBLE_EQ(point->Y, 220);
}

TEST(TrackGeometry, RefitRescalesTheDrawnPoints) {
    // A GPS track in the plot's first quadrant, so that a refit changes the scale but not
    // the offsets.
    std::vector<FakeSample> samples;
    for (int i = 0; i < 3; ++i) {
        samples.push_back({.north = 0.5 * i, .east = -1.0 * i});
    }
    auto entry = std::make_unique<SessionEntry>(makeSession(samples, {.position = true}));
    entry->SetUseLocationData(true, 540, 440);
    entry->Prepared(true);
    entry->Resize(140, 140); // extents 100 x 50 track units: scale 1
    EXPECT_DOUBLE_EQ(entry->GetSampleTimePoint(2)->X, 20 + 100);
    entry->Resize(240, 240); // scale 2
    EXPECT_DOUBLE_EQ(entry->GetSampleTimePoint(2)->X, 20 + 200);
    EXPECT_DOUBLE_EQ(entry->GetSampleTimePoint(2)->Y, 20 + 100);
}

TEST(TrackGeometry, ResizeKeepsTheZoom) {
    SessionEntry entry(wideTrack());
    entry.SetUseLocationData(true, 540, 440);
    entry.SetZoom(300);
    entry.Resize(540, 440);
    EXPECT_EQ(entry.Zoom(), 300);
    expectRect(entry.Area(), 0, 0, 1540, 640);
}

// Narrower than the fit margin, the fit scale turns negative and mirrors the track: the area
// is still the extent of the mirrored points (500 x 200 track units at -0.04 per unit).
TEST(TrackGeometry, FitNarrowerThanTheMarginMirrorsTheTrack) {
    SessionEntry entry(wideTrack());
    entry.SetUseLocationData(true, 540, 440);
    entry.Resize(20, 440);
    expectRect(entry.Area(), 0, 0, 20 + 40, 8 + 40);
    entry.Resize(540, 440);
    expectRect(entry.Area(), 0, 0, 540, 240);
}

TEST(TrackGeometry, UnfittedEntryAndThresholds) {
    SessionEntry entry(makeSession(drive(50)));
    expectRect(entry.Area(), 0, 0, 40, 40);

    entry.Prepared(true);
    const uint64_t builds = entry.CacheBuildsStarted();
    entry.SetZoom(100.25);
    entry.SetStartAngle(1e-8);
    entry.SetUseLocationData(true, 540, 440); // no GPS positions in this session
    entry.SetScale(100);
    EXPECT_EQ(entry.Zoom(), 100);
    EXPECT_EQ(entry.StartAngle(), 0);
    EXPECT_FALSE(entry.UseLocationData());
    EXPECT_EQ(entry.CacheBuildsStarted(), builds);

    entry.SetZoom(100.3);
    EXPECT_EQ(entry.Zoom(), 100.3);
    entry.SetStartAngle(2e-8);
    EXPECT_EQ(entry.StartAngle(), 2e-8);
    EXPECT_EQ(entry.CacheBuildsStarted(), builds + 2);
}

TEST(TrackGeometry, ScaleMultipliesAreaAndOffsets) {
    SessionEntry entry(wideTrack());
    entry.SetUseLocationData(true, 540, 440);
    entry.Move(10, -5);
    entry.SetScale(200);
    expectRect(entry.Area(), 20, -10, 1040, 440);
    entry.SetScale(200);
    expectRect(entry.Area(), 20, -10, 1040, 440);
    entry.SetScale(50); // a quarter of 200
    expectRect(entry.Area(), 5, -2.5, 290, 140);
    entry.AutoPosition();
    expectRect(entry.Area(), 0, 0, 290, 140);
}

TEST(TrackGeometry, AutoPositionMovesTheTurnedTrackBackToTheOrigin) {
    auto entry = preparedEntry(makeSession(drive(400), {.samplesPerSecond = 20}));
    entry->SetStartAngle(2.0); // turned at the old fit scale, without a refit
    const RealRect turned = entry->Area();
    ASSERT_NE(turned.left, 0.0);
    ASSERT_NE(turned.top, 0.0);
    const DataPoint before = *entry->GetSampleTimePoint(100);

    entry->AutoPosition();
    expectRect(entry->Area(), 0, 0, turned.width, turned.height);
    const DataPoint after = *entry->GetSampleTimePoint(100);
    EXPECT_NEAR(after.X, before.X - turned.left, 1e-9);
    EXPECT_NEAR(after.Y, before.Y - turned.top, 1e-9);
}

TEST(TrackGeometry, CropRangeIsKeptWithinTheSamples) {
    const auto session = makeSession(drive(120));
    SessionEntry entry(session);
    struct Case {
        int32_t start, end;
        int32_t keptStart, keptEnd;
    };
    for (const Case& c :
         {Case{-5, 130, 0, 119}, Case{150, 160, 119, 119}, Case{60, 20, 60, 60}, Case{10, 90, 10, 90}}) {
        entry.RawSampleSetStartEnd(c.start, c.end);
        EXPECT_EQ(entry.RawSampleStart(), c.keptStart) << c.start << ".." << c.end;
        EXPECT_EQ(entry.RawSampleEnd(), c.keptEnd) << c.start << ".." << c.end;
        EXPECT_FALSE(entry.AutoCropped());
    }
    entry.AutoCrop(false);
    EXPECT_TRUE(entry.AutoCropped());
}

TEST(TrackGeometry, CropChangeRebuildsFromTheNewFirstSample) {
    const auto session = makeSession(drive(200));
    auto entry = preparedEntry(session);
    entry->RawSampleSetStartEnd(50, 149);
    const auto samples = entry->GetSamples();
    ASSERT_EQ(samples->size(), 100u);
    EXPECT_EQ(samples->front().time, 0.0);
    EXPECT_EQ(samples->front().fps, 0.0);
    EXPECT_EQ(samples->front().rpm, session->GetSample(0).RPM());
    EXPECT_EQ(session->GetSample(0).RPM(), 2000 + 10 * 50);
}

TEST(TrackGeometry, TracksWithoutExtentStayFinite) {
    // One sample, and a car that never moves: every position finite, the area usable.
    for (const auto& samples : {drive(1), FakeAccelData::FromLatG({0, 0.2, 0.2, 0.1})}) {
        auto entry = preparedEntry(makeSession(samples));
        const RealRect area = entry->Area();
        EXPECT_EQ(area.width, 40);
        EXPECT_EQ(area.height, 40);
        for (const DataPoint& point : *entry->GetPoints()) {
            EXPECT_EQ(point.X, 20);
            EXPECT_EQ(point.Y, 20);
        }
    }
}

TEST(TrackGeometry, EntryFittedAtConstructionBuildsAtOnce) {
    SessionEntry entry(wideTrack(), 540, 440, true);
    EXPECT_TRUE(entry.UseLocationData());
    expectRect(entry.Area(), 0, -100, 540, 240); // fitted, not yet moved to the origin
    EXPECT_EQ(entry.GetSamples()->size(), 5u);
}

TEST(TrackGeometry, CopiedEntryStartsAtTheOrigin) {
    SessionEntry original(wideTrack());
    original.SetUseLocationData(true, 540, 440);
    original.Move(10, -5);
    SessionEntry copy(original);
    expectRect(copy.Area(), 0, 0, 540, 240);
    EXPECT_FALSE(copy.UseLocationData());
    EXPECT_EQ(copy.GetAccelData(), original.GetAccelData());
}

} // namespace

#include "SessionFixtures.h"
#include "analysis/HelperThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <thread>

namespace {

using State = CacheUpdateHandshake::State;

// What every completed build gives: one chart sample and one speed per computed point,
// the last beacon on the last sample, drawing points on their time points plus 20.
void expectOneCompleteBuild(SessionEntry& entry) {
    const auto samples = entry.GetSamples();
    const int32_t count = entry.SampleCount();
    ASSERT_EQ(static_cast<int32_t>(samples->size()), count);
    ASSERT_EQ(entry.GetMPHEntries()->size(), samples->size());
    const auto last = entry.GetSampleTimePoint(count - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(entry.GetSampleTimePoint(count), std::nullopt);
    const auto segment = entry.FindSegmentBoundaryEntries(1e9);
    ASSERT_EQ(segment.size(), 2u);
    const auto lastDrawn = entry.GetLastPoint();
    const auto drawnAsTimePoint = entry.GetSampleTimePoint(
        static_cast<int32_t>(std::lround(lastDrawn->time * entry.SamplesPerSecond())));
    EXPECT_EQ(lastDrawn->X, drawnAsTimePoint->X);
    EXPECT_EQ(lastDrawn->Y, drawnAsTimePoint->Y);
    EXPECT_EQ(entry.CacheState(), State::Idle);
}

TEST(CacheBuild, NotPreparedEntryStartsNothingAndDropsCachedItems) {
    SessionEntry entry(makeSession(drive(100)));
    entry.CachedItemSave("key", 42);
    EXPECT_EQ(entry.CachedItemGet("key").toInt32(), 42);
    entry.Recalculate();
    EXPECT_TRUE(entry.CachedItemGet("key").isNil());
    entry.Prepared(true);
    EXPECT_EQ(entry.CacheBuildsStarted(), 0u);
    EXPECT_EQ(entry.CacheState(), State::Idle);
    entry.CachedItemSave("key", 1);
    entry.SetZoom(150);
    EXPECT_TRUE(entry.CachedItemGet("key").isNil());
    EXPECT_EQ(entry.CacheBuildsStarted(), 1u);
    expectOneCompleteBuild(entry);
}

TEST(CacheBuild, AChangeDuringABuildCancelsItAndTheNextBuildInstalls) {
    const auto session = makeSession(drive(10000), {.samplesPerSecond = 100});
    auto entry = preparedEntry(session); // the first build starts here
    entry->SetZoom(300);                 // and is cancelled here, most likely mid-way
    entry->Recalculate();
    entry->Recalculate();
    EXPECT_EQ(entry->CacheBuildsStarted(), 4u);
    expectOneCompleteBuild(*entry);
    const DataPoint first = *entry->GetFirstPoint();
    const DataPoint firstTime = *entry->GetSampleTimePoint(0);
    EXPECT_EQ(first.X, firstTime.X);
}

TEST(CacheBuild, NoWaitReadersSeeWholeArraysDuringBuilds) {
    const auto session = makeSession(drive(2000), {.samplesPerSecond = 50});
    auto entry = preparedEntry(session);
    // The crop ranges below (the end 2000 is kept to the last sample, 1999): every array
    // read must be one of them, or the empty one.
    auto isWhole = [](size_t size) { return size == 0 || size == 2000 || size == 1000 || size == 301; };
    std::atomic<bool> done{false};
    auto reader = std::async(std::launch::async, [&] {
        int checks = 0;
        while (!done) {
            const auto samples = entry->GetSamplesNoWait();
            EXPECT_TRUE(isWhole(samples->size())) << samples->size();
            EXPECT_TRUE(isWhole(entry->GetMPHEntries()->size()));
            EXPECT_TRUE(entry->GetGearChanges()->empty());
            if (!samples->empty()) {
                EXPECT_EQ(samples->back().time, static_cast<double>(samples->size() - 1) / 50);
            }
            ++checks;
        }
        return checks;
    });
    for (int round = 0; round < 3; ++round) {
        entry->RawSampleSetStartEnd(1000, 2000);
        entry->SetZoom(150 + round);
        entry->RawSampleSetStartEnd(0, 300);
        entry->RawSampleSetStartEnd(0, 1999);
        EXPECT_EQ(entry->GetSamples()->size(), 2000u);
    }
    done = true;
    EXPECT_GT(reader.get(), 0);
    expectOneCompleteBuild(*entry);
}

// Keeps every shared helper thread busy until released, so that a cache build that
// hands a side job to them waits, mid-build, for as long as a test needs.
class BusyHelpers {
public:
    explicit BusyHelpers(int count) {
        for (int i = 0; i < count; ++i) {
            HelperThreads::Shared().Run([this] {
                std::unique_lock lock(mMutex);
                mReleased.wait(lock, [this] { return mRelease; });
            });
        }
    }
    ~BusyHelpers() { Release(); }
    void Release() {
        std::lock_guard lock(mMutex);
        mRelease = true;
        mReleased.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
};

// An entry destroyed while its build runs asks the build to stop and waits for it, and
// nothing of it stays behind: the session is held by nobody else afterwards.
TEST(CacheBuild, DestroyingAnEntryDuringItsBuildCancelsAndJoinsTheWorker) {
    constexpr int kSharedHelperThreads = 3;
    const auto session = makeSession(drive(8000), {.samplesPerSecond = 100});
    BusyHelpers helpers(kSharedHelperThreads);
    auto entry = preparedEntry(session);
    ASSERT_EQ(entry->CacheState(), State::Building);
    // Time for the worker to reach its side job and park there (the points before it
    // take well under a millisecond); a worker stopped before it would end at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SessionEntry* const dying = entry.get();
    std::atomic<bool> cancelledMidBuild = false;
    std::thread releaser([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!cancelledMidBuild && std::chrono::steady_clock::now() < giveUp) {
            cancelledMidBuild = dying->CacheState() == State::Cancelling;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        helpers.Release();
    });
    entry.reset();
    releaser.join();
    EXPECT_TRUE(cancelledMidBuild) << "the build was not asked to stop while it ran";
    EXPECT_EQ(session.use_count(), 1) << "the destroyed entry's build still holds the session";

    // The session is untouched and can be shown again.
    auto again = preparedEntry(session);
    expectOneCompleteBuild(*again);
}

TEST(CacheBuild, AChangeThatFailsLeavesTheEntryUsable) {
    SessionEntry entry(nullptr);
    entry.Prepared(true);
    EXPECT_THROW(entry.AutoCrop(false), NilObjectException);
    EXPECT_EQ(entry.CacheState(), State::Idle);
    auto change = std::async(std::launch::async, [&] {
        entry.SetZoom(200);
        return entry.Area().width;
    });
    ASSERT_EQ(change.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(change.get(), 40.0);
}

TEST(CacheBuild, RandomChangesInterleavedWithLookups) {
    const auto session = makeSession(drive(3000), {.samplesPerSecond = 25});
    auto entry = preparedEntry(session);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> action(0, 6);
    std::uniform_int_distribution<int> index(0, 2999);
    for (int step = 0; step < 60; ++step) {
        switch (action(random)) {
        case 0:
            entry->SetZoom(50 + index(random) / 10.0);
            break;
        case 1: {
            const int a = index(random);
            const int b = index(random);
            entry->RawSampleSetStartEnd(std::min(a, b), std::max(a, b));
            break;
        }
        case 2:
            entry->SetStartAngle(index(random) / 500.0);
            break;
        case 3:
            entry->Resize(200 + index(random) / 5, 150 + index(random) / 7);
            break;
        case 4:
            EXPECT_GE(entry->Area().width, 40.0);
            break;
        case 5:
            if (const auto point = entry->GetTimePoint(index(random) / 25.0)) {
                EXPECT_LE(point->time, (entry->SampleCount() - 1) / 25.0);
            }
            break;
        default:
            expectOneCompleteBuild(*entry);
            break;
        }
    }
    expectOneCompleteBuild(*entry);
}

} // namespace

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
    std::atomic<int> checks{0};
    auto reader = std::async(std::launch::async, [&] {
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
    });
    // Every change goes on only once the reader has read again, so reads fall between and
    // during the builds however the two threads are scheduled (on a loaded machine the
    // reader could otherwise first run after the last change).
    auto afterAnotherRead = [&](auto change) {
        const int seen = checks;
        change();
        while (checks == seen) {
            std::this_thread::yield();
        }
    };
    for (int round = 0; round < 3; ++round) {
        afterAnotherRead([&] { entry->RawSampleSetStartEnd(1000, 2000); });
        afterAnotherRead([&] { entry->SetZoom(150 + round); });
        afterAnotherRead([&] { entry->RawSampleSetStartEnd(0, 300); });
        afterAnotherRead([&] { entry->RawSampleSetStartEnd(0, 1999); });
        EXPECT_EQ(entry->GetSamples()->size(), 2000u);
    }
    done = true;
    reader.get();
    expectOneCompleteBuild(*entry);
}

// Keeps every shared helper thread busy until released, so that a cache build that
// hands a side job to them waits, mid-build, for as long as a test needs. Once made,
// every helper runs one of its jobs, so the helpers' queue holds only later jobs.
class BusyHelpers {
public:
    explicit BusyHelpers(int count) {
        for (int i = 0; i < count; ++i) {
            HelperThreads::Shared().Run([this] {
                std::unique_lock lock(mMutex);
                ++mStarted;
                mReleased.notify_all();
                mReleased.wait(lock, [this] { return mRelease; });
            });
        }
        std::unique_lock lock(mMutex);
        mReleased.wait(lock, [&] { return mStarted == count; });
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
    int mStarted = 0;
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
    // The worker parks once it has handed its side job to the busy helpers; a worker
    // stopped before that would end at once. Wait for the job, not for a time, so that a
    // slow or loaded machine changes nothing.
    const auto giveUpWaiting = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (HelperThreads::Shared().QueuedJobs() == 0 && std::chrono::steady_clock::now() < giveUpWaiting) {
        std::this_thread::yield();
    }
    if (HelperThreads::Shared().QueuedJobs() == 0) {
        helpers.Release(); // lets the entry's destructor finish the build
        FAIL() << "the build never handed a side job to the helpers";
    }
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

// A build cancelled after it filled its drawing points leaves their memory to the build
// that replaces it. The memory comes from a large plot, so only it has room for many more
// points than the later builds make.
TEST(CacheBuild, ACancelledBuildLeavesItsDrawingMemoryToTheNext) {
    constexpr int kSharedHelperThreads = 3;
    auto entry = preparedEntry(makeSession(drive(600), {.samplesPerSecond = 20}));
    entry->Resize(5000, 5000);
    auto large = entry->GetPoints();
    const size_t room = large->capacity();
    entry->Resize(200, 200);
    ASSERT_LT(entry->GetPoints()->size() * 2, room);
    large.reset(); // its memory waits for the next build

    BusyHelpers helpers(kSharedHelperThreads);
    entry->SetZoom(300); // the build hands its drawing points to a helper and waits for it
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (HelperThreads::Shared().QueuedJobs() == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    SessionEntry* const changing = entry.get();
    std::atomic<bool> cancelledMidBuild = false;
    std::thread releaser([&] {
        // Once the change below has asked the build to stop, the helper fills the points
        // into the waiting memory and the build ends without installing them.
        while (!cancelledMidBuild && std::chrono::steady_clock::now() < giveUp) {
            cancelledMidBuild = changing->CacheState() == State::Cancelling;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        helpers.Release();
    });
    entry->SetZoom(400);
    releaser.join();
    EXPECT_TRUE(cancelledMidBuild) << "the build was not asked to stop while it waited";
    EXPECT_EQ(entry->GetPoints()->capacity(), room);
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

// The chart samples are the computed points' own values: a change of the plot alone keeps
// the very array, a change of the data makes a new one. The speeds are those of the
// samples of the last build.
TEST(CacheBuild, ChartSamplesLastUntilTheDataChanges) {
    const auto expectSpeedsOf = [](const SessionEntry::SampleArray& samples,
                                   const std::vector<double>& speeds) {
        ASSERT_EQ(speeds.size(), samples.size());
        for (size_t i = 0; i < speeds.size(); ++i) {
            ASSERT_EQ(speeds[i], samples[i].mph) << i;
        }
    };
    auto entry = preparedEntry(makeSession(drive(600), {.samplesPerSecond = 20}));
    const auto samples = entry->GetSamples();
    expectSpeedsOf(*samples, *entry->GetMPHEntries());
    entry->SetZoom(300);
    entry->Resize(333, 222);
    entry->Move(5, 5);
    EXPECT_EQ(entry->GetSamples(), samples);
    entry->SetStartAngle(1.0);
    const auto turned = entry->GetSamples();
    EXPECT_NE(turned, samples);
    ASSERT_EQ(turned->size(), samples->size());
    EXPECT_EQ(turned->back().distance, samples->back().distance);
    entry->RawSampleSetStartEnd(100, 400);
    const auto cropped = entry->GetSamples(); // waits for the build; the speeds never wait
    EXPECT_EQ(cropped->size(), 301u);
    expectSpeedsOf(*cropped, *entry->GetMPHEntries());
}

// A zoom or refit writes its drawing points into the memory of an earlier build's points
// that nobody reads any more, instead of allocating fresh memory each time. The first
// points are many (a large plot), the later few: only the first array's memory has room
// for many more points than the later builds make.
TEST(CacheBuild, DrawingPointsReuseTheMemoryOfPointsNoLongerRead) {
    auto entry = preparedEntry(makeSession(drive(600), {.samplesPerSecond = 20}));
    entry->Resize(5000, 5000);
    auto large = entry->GetPoints();
    const DataPoint* memory = large->data();
    const size_t room = large->capacity();
    EXPECT_EQ(room, large->size()) << "fresh memory is sized to the points, not grown to more";
    entry->Resize(200, 200); // the large points are still read here, so this build needs new memory
    const auto small = entry->GetPoints();
    ASSERT_LT(small->size() * 2, room);
    EXPECT_NE(small->data(), memory);
    large.reset();
    entry->SetZoom(300);
    const auto zoomed = entry->GetPoints();
    EXPECT_EQ(zoomed->data(), memory);
    EXPECT_EQ(zoomed->capacity(), room);
    ASSERT_EQ(zoomed->size(), small->size());
    EXPECT_NEAR(zoomed->back().X - 20, (small->back().X - 20) * 3, 1e-9);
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

/*
 * Tests the handshake between a cache change and its background build. Begin claims the cache,
 * cancelling and waiting out any running build. End hands the work to a worker, whose Complete
 * call installs results. Wait blocks until the build is over. GatedBuild holds a build at a known
 * point until the test releases it or a cancel arrives.
 */
#include "analysis/CacheUpdateHandshake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

namespace {

using State = CacheUpdateHandshake::State;

// A build that waits for the test's go-ahead (or a cancel), then installs.
struct GatedBuild {
    // Set once, when the worker starts. Each GatedBuild serves only one run.
    std::promise<void> started;
    std::mutex mutex;
    std::condition_variable_any goAhead;
    bool released = false;
    std::atomic<int> installs{0};
    std::atomic<bool> sawCancel{false};

    void release() {
        std::lock_guard lock(mutex);
        released = true;
        goAhead.notify_all();
    }

    CacheUpdateHandshake::Work work(CacheUpdateHandshake& handshake) {
        return [this, &handshake](std::stop_token stop) {
            started.set_value();
            std::unique_lock lock(mutex);
            // The wait ends on release or on a stop request. sawCancel records which one ended it.
            goAhead.wait(lock, stop, [this] { return released; });
            sawCancel = stop.stop_requested();
            lock.unlock();
            // Complete is called even after a cancel. The tests expect no install then.
            handshake.Complete([this] { ++installs; });
        };
    }
};

TEST(CacheUpdateHandshake, ABuildRunsFromClaimToInstall) {
    CacheUpdateHandshake handshake;
    EXPECT_EQ(handshake.state(), State::Idle);
    handshake.Begin();
    EXPECT_EQ(handshake.state(), State::Claimed);
    GatedBuild build;
    handshake.End(build.work(handshake));
    build.started.get_future().wait();
    EXPECT_EQ(handshake.state(), State::Building);

    auto reader = std::async(std::launch::async, [&] {
        handshake.Wait();
        return build.installs.load();
    });
    // The reader must still be blocked while the build is held.
    EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    build.release();
    EXPECT_EQ(reader.get(), 1); // the reader saw the build's results, installed
    EXPECT_EQ(handshake.state(), State::Idle);
    EXPECT_EQ(handshake.buildsStarted(), 1u);
}

TEST(CacheUpdateHandshake, AChangeCancelsTheRunningBuildAndWaitsForIt) {
    CacheUpdateHandshake handshake;
    handshake.Begin();
    GatedBuild first;
    handshake.End(first.work(handshake));
    first.started.get_future().wait();

    // The cancelled worker reached Complete without installing.
    handshake.Begin(); // returns only once the first worker has stopped
    EXPECT_EQ(handshake.state(), State::Claimed);
    EXPECT_TRUE(first.sawCancel);
    EXPECT_EQ(first.installs, 0);

    GatedBuild second;
    second.release();
    handshake.End(second.work(handshake));
    handshake.Wait();
    EXPECT_EQ(second.installs, 1);
    EXPECT_EQ(handshake.state(), State::Idle);
}

TEST(CacheUpdateHandshake, ReleaseAndFailedBuildsEndIdle) {
    CacheUpdateHandshake handshake;
    handshake.Begin();
    handshake.Release(); // the change failed before End
    EXPECT_EQ(handshake.state(), State::Idle);
    handshake.Wait(); // does not block

    handshake.Begin();
    // A throwing build still leaves the handshake Idle, and Wait returns.
    handshake.End([](std::stop_token) { throw std::runtime_error("calculation failed"); });
    handshake.Wait();
    EXPECT_EQ(handshake.state(), State::Idle);

    handshake.Begin(); // later changes still work
    handshake.End([&handshake](std::stop_token) { handshake.Complete([] {}); });
    handshake.Wait();
    EXPECT_EQ(handshake.state(), State::Idle);
}

TEST(CacheUpdateHandshake, TheWorkerItselfDoesNotWait) {
    CacheUpdateHandshake handshake;
    handshake.Begin();
    std::promise<bool> waited;
    handshake.End([&](std::stop_token) {
        // Wait called on the worker's own thread must return at once rather than deadlock.
        handshake.Wait();
        waited.set_value(true);
        handshake.Complete([] {});
    });
    EXPECT_TRUE(waited.get_future().get());
}

TEST(CacheUpdateHandshake, DestroyingDuringABuildStopsAndJoinsIt) {
    GatedBuild build;
    {
        CacheUpdateHandshake handshake;
        handshake.Begin();
        handshake.End(build.work(handshake));
        build.started.get_future().wait();
    }
    EXPECT_TRUE(build.sawCancel);
    EXPECT_EQ(build.installs, 0);
}

} // namespace

#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

// Keeps changes, background cache builds and cache readers of one session apart.
//
// A change calls Begin, makes its change, and calls End, which starts a new build on a
// worker thread. Begin cancels a running build and returns only once its worker has
// ended, so a change never races a build. A reader calls Wait and so sees only the
// results of a completed build. The worker installs its results through Complete, which
// does so and ends the build in one step under the lock; a cancelled worker installs
// nothing.
class CacheUpdateHandshake {
public:
    enum class State {
        Idle,      // no build and no change under way
        Claimed,   // a change owns the caches; no worker runs
        Building,  // a worker runs
        Cancelling // a worker runs and has been asked to stop
    };
    // The build; it watches the token and calls Complete to install what it made.
    using Work = std::function<void(std::stop_token)>;

    CacheUpdateHandshake() = default;
    CacheUpdateHandshake(const CacheUpdateHandshake&) = delete;
    CacheUpdateHandshake& operator=(const CacheUpdateHandshake&) = delete;
    ~CacheUpdateHandshake();

    // Cancels a running build, waits until its worker has ended, and claims the caches.
    void Begin();
    // Starts `work` on a new worker thread; the caches must be claimed.
    void End(Work work);
    // Gives the claim up without a build (nothing to rebuild, or the change failed).
    void Release();
    // Waits until no build runs; returns at once on the worker's own thread.
    void Wait();
    // Called by the worker: runs `install` and ends the build, both under the lock,
    // unless the build was cancelled. Answers whether it installed.
    bool Complete(const std::function<void()>& install);
    // Cancels a running build and waits for its worker; for the owner's destructor.
    void Shutdown();

    State state() const;
    // How many builds have been started.
    uint64_t buildsStarted() const;

private:
    void runWorker(const Work& work, std::stop_token token);
    void stopWorker(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    State mState = State::Idle;
    std::jthread mWorker;
    std::thread::id mWorkerId;
    uint64_t mBuildsStarted = 0;
};

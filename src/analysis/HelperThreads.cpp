/*
 * Runs queued jobs first in, first out on a fixed set of threads; each thread loops in Serve until
 * it is stopped and the queue is empty.
 */
#include "analysis/HelperThreads.h"

HelperThreads::HelperThreads(int count) {
    for (int i = 0; i < count; ++i) {
        mThreads.emplace_back([this](std::stop_token stop) { Serve(stop); });
    }
}

HelperThreads::~HelperThreads() {
    for (std::jthread& thread : mThreads) {
        thread.request_stop();
    }
    // Destroying each jthread joins it; every stop has already been requested above.
    mThreads.clear(); // joins
}

void HelperThreads::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    // The notify comes after the lock is released, so the woken thread does not block on it.
    mJobAdded.notify_one();
}

size_t HelperThreads::QueuedJobs() const {
    std::lock_guard lock(mMutex);
    return mJobs.size();
}

HelperThreads& HelperThreads::Shared() {
    // One helper per build that can run at once: three sessions shown side by side.
    static HelperThreads shared(3);
    return shared;
}

void HelperThreads::Serve(std::stop_token stop) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mMutex);
            // Wakes on a new job or on a stop request. After a stop, a thread keeps taking jobs
            // while any are queued, which is how the destructor drains the queue.
            mJobAdded.wait(lock, stop, [this] { return !mJobs.empty(); });
            if (mJobs.empty()) {
                return; // stopping, nothing left to do
            }
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        job();
    }
}

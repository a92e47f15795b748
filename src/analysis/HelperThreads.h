#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few long-lived threads that run the side jobs of cache builds. Starting a thread
// costs about as much as a whole build of a short session, and every change of a plot
// starts a build. Jobs run in the order given; a job must not wait for another job.
class HelperThreads {
public:
    explicit HelperThreads(int count);
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;
    // Finishes the queued jobs, then joins the threads.
    ~HelperThreads();

    void Run(std::function<void()> job);
    // The jobs given and not yet started: tests use it to know that a build waits for a helper.
    size_t QueuedJobs() const;

    // The threads that all session entries share.
    static HelperThreads& Shared();

private:
    void Serve(std::stop_token stop);

    mutable std::mutex mMutex;
    std::condition_variable_any mJobAdded;
    std::deque<std::function<void()>> mJobs;
    std::vector<std::jthread> mThreads;
};

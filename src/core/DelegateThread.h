#pragma once

#include "platform/Value.h"

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A thread that runs one delegate, with or without a stored parameter, so that any object can run one of
// its methods on a worker thread. Start it with start(); a procedure with a parameter receives the
// parameter as it is when the thread begins. An exception that leaves the procedure is raised again on the
// main thread's event loop. Long procedures should return soon after isInterruptionRequested() turns true:
// the destructor requests interruption and then waits for the procedure to end, so a worker never outlives
// its owner.
//
// The worker is a std::thread rather than a QThread: waiting joins it, which the thread sanitizer can see
// (Qt's own waiting is invisible to it, since the system's Qt is not built for it).
class DelegateThread {
public:
    using ThreadProc = std::function<void()>;
    using ThreadParamProc = std::function<void(const Value&)>;

    DelegateThread(ThreadParamProc procedure, const Value& param);
    explicit DelegateThread(ThreadProc procedure);
    ~DelegateThread();
    DelegateThread(const DelegateThread&) = delete;
    DelegateThread& operator=(const DelegateThread&) = delete;

    // Replaces the parameter; the procedures stay as they are.
    void SetParam(const Value& param);

    // Runs the procedure once on a new thread; raises ThreadAlreadyRunningException while an earlier run
    // has not ended.
    void start();
    // Waits until the procedure has returned; returns at once when the thread was never started.
    void wait();
    void requestInterruption() { mInterruptionRequested = true; }
    bool isInterruptionRequested() const { return mInterruptionRequested; }

private:
    void run();
    void runProcedure();
    static void rethrowOnMainThread(std::exception_ptr error);

    std::mutex mParamLock;
    Value param;
    const ThreadProc toRunNoParam;
    const ThreadParamProc toRunParam;
    std::atomic<bool> mInterruptionRequested{false};
    std::atomic<bool> mRunning{false};
    std::thread mThread;
};

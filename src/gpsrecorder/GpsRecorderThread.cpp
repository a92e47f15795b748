/*
 * Takes samples from any thread into a locked queue, and one worker hands them to the recorder in
 * batches. The worker wakes every pass period or on Stop and swaps the queue out under the lock.
 * It calls OnBatch without holding the lock, with mBusy marking the pass, so WaitUntilTaken can
 * wait for both an empty queue and a finished pass.
 */
#include "gpsrecorder/GpsRecorderThread.h"

#include <chrono>

GpsRecorderThread::GpsRecorderThread(GpsRecorder& recorder, MicrosecondClock clock, double timeAtStart)
    : mRecorder(recorder), mClock(std::move(clock)), mTimeAtStart(timeAtStart), mThread([this] { run(); }) {}

GpsRecorderThread::~GpsRecorderThread() {
    Stop();
}

void GpsRecorderThread::Start() {
    mThread.start();
}

void GpsRecorderThread::Enqueue(const NMEAEntry& sample) {
    const std::lock_guard lock(mLock);
    mQueue.push_back(sample);
    ++mSamplesQueued;
    // Trimming under the lock bounds the queue when the worker falls behind.
    DropSamplesBeyondKeptSpan(mQueue);
}

void GpsRecorderThread::Stop() {
    {
        const std::lock_guard lock(mLock);
        mKill = true;
    }
    mWake.notify_all();
    mTaken.notify_all();
    mThread.wait();
}

long GpsRecorderThread::SamplesQueued() {
    const std::lock_guard lock(mLock);
    return mSamplesQueued;
}

void GpsRecorderThread::WaitUntilTaken() {
    std::unique_lock lock(mLock);
    mTaken.wait(lock, [this] { return (mQueue.empty() && !mBusy) || mKill; });
}

std::vector<NMEAEntry> GpsRecorderThread::takeQueue() {
    std::vector<NMEAEntry> batch;
    batch.swap(mQueue);
    return batch;
}

void GpsRecorderThread::run() {
    std::unique_lock lock(mLock);
    while (!mKill) {
        mWake.wait_for(lock, std::chrono::milliseconds(kPassPeriodMs), [this] { return mKill; });
        const std::vector<NMEAEntry> batch = takeQueue();
        // Read under the same lock as the swap, so the batch taken when the kill is first seen is
        // the one flagged closing.
        const bool closing = mKill;
        mBusy = true;
        lock.unlock();
        mRecorder.OnBatch(batch, Now(), closing);
        lock.lock();
        mBusy = false;
        mTaken.notify_all();
    }
    // Samples queued while the last batch was written still belong to the recording.
    const std::vector<NMEAEntry> rest = takeQueue();
    lock.unlock();
    mRecorder.OnBatch(rest, Now(), true);
    // When the rest is empty, OnBatch returns at once, so this call ends any recording still open.
    mRecorder.Finish();
    mTaken.notify_all();
}

#pragma once

#include "core/DelegateThread.h"
#include "gpsrecorder/GpsRecorder.h"
#include "gpsrecorder/MicrosecondClock.h"
#include "gpsrecorder/NMEAEntry.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// Runs a GpsRecorder on a thread of its own, so that writing a recording never holds up the window: the
// window queues each sample, and every 25 ms the thread hands what was queued to the recorder as one batch.
// A queue the thread cannot keep up with keeps only the last 60 s of samples (and at least two).
class GpsRecorderThread {
public:
    static constexpr int kPassPeriodMs = 25;

    // `timeAtStart`: the clock reading that sample times count from.
    GpsRecorderThread(GpsRecorder& recorder, MicrosecondClock clock, double timeAtStart);
    ~GpsRecorderThread();
    GpsRecorderThread(const GpsRecorderThread&) = delete;
    GpsRecorderThread& operator=(const GpsRecorderThread&) = delete;

    void Start();
    // Any thread.
    void Enqueue(const NMEAEntry& sample);
    // Ends the thread: the samples still queued are written to an open recording, which then ends.
    void Stop();
    // How many samples were queued so far.
    long SamplesQueued();
    // Waits until every sample queued so far has been handed to the recorder and its pass has returned.
    void WaitUntilTaken();
    // Seconds on the samples' clock.
    double Now() const { return (mClock() - mTimeAtStart) / 1e6; }

private:
    void run();
    std::vector<NMEAEntry> takeQueue();

    GpsRecorder& mRecorder;
    MicrosecondClock mClock;
    double mTimeAtStart;
    std::mutex mLock;
    std::condition_variable mWake;
    std::condition_variable mTaken;
    std::vector<NMEAEntry> mQueue;
    bool mKill = false;
    bool mBusy = false; // a pass is handing a batch to the recorder
    long mSamplesQueued = 0;
    DelegateThread mThread;
};

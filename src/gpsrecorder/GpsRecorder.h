#pragma once

#include "gpslog/NMEA_XMLDataFile.h"
#include "gpsrecorder/NMEAEntry.h"
#include "platform/FolderItem.h"

#include <QDateTime>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Records every drive to a recorded-GPS file of its own, without the user's help. It is fed the samples
// of the live receiver in batches (one per pass of its thread) and decides from their speeds:
// - while no recording is open, the samples since the last standing one (below 1 ft/s) are kept, within
//   60 s of the newest; a batch that ends at 20 ft/s or more starts a recording with them, so that it
//   begins at the standing sample (time 0 there) however few samples each batch holds, or at the oldest
//   kept sample of a drive already moving; the file is named after the local time of the start;
// - every later batch is added and the whole recording written again (the write only appends);
// - a written sample at 5 ft/s or less arms a stop 30 s later, a faster one cancels it; a stop that is due,
//   a stop the user asked for, a failed write or the window closing end the recording after that batch.
// A recording's file declares the rate at which the receiver delivered its recent fixes, so a 1 Hz
// receiver's drive reads back with its true duration and g.
//
// A plain class: its thread (GpsRecorderThread) calls OnBatch; the window reads the state for its
// indicator and asks for a stop from the main thread.
class GpsRecorder {
public:
    static constexpr double kStartSpeed = 20;   // ft/s, at least
    static constexpr double kStandingSpeed = 1; // ft/s, below
    static constexpr double kLowSpeed = 5;      // ft/s, at most
    static constexpr double kStopDelay = 30;    // s
    static constexpr int kRecentFixes = 21;     // fixes whose intervals give the recording's rate
    static constexpr int32_t kUnknownRate = 20; // samples per second while no interval is known

    // Writes the data file to the target; false when it failed. The default writes incrementally.
    using FileWriter = std::function<bool(NMEA_XMLDataFile& file, const FolderItem& target)>;
    using LocalClock = std::function<QDateTime()>;

    explicit GpsRecorder(LocalClock localNow = &QDateTime::currentDateTime, FileWriter writer = {});

    // Where recordings go, and whether into year and month folders; may change while recording (for the
    // next recording). Called from the main thread.
    void SetSaveFolder(const FolderItem& folder, bool keepFilesOrganized);

    // One batch, oldest first, at `now` (seconds on the samples' clock). While `closing`, no recording
    // starts and an open one ends after this batch.
    void OnBatch(const std::vector<NMEAEntry>& batch, double now, bool closing);
    // Ends an open recording as it stands.
    void Finish();

    // The user's stop: the recording ends after the next batch. Any thread.
    void RequestStop() { mStopRequested = true; }
    bool IsRecording() const { return mIsRecording; }
    // When the speed fell to 5 ft/s or less (samples' clock), 0 while no stop is pending.
    double SavedEndRecording() const { return mSavedEndRecording; }
    // The file of the open recording, or of the last one; nil before the first.
    FolderItem RecordingFile() const;
    // The rate a recording started now would declare.
    int32_t RecentSamplesPerSecond() const;

private:
    void rememberTimes(const std::vector<NMEAEntry>& batch);
    void keepSinceStanding(const std::vector<NMEAEntry>& batch);
    void start();
    void carryOn(const std::vector<NMEAEntry>& batch, double now, bool closing);
    FolderItem newRecordingFile(const QDateTime& started) const;
    void add(const NMEAEntry& sample);

    LocalClock mLocalNow;
    FileWriter mWriter;
    mutable std::mutex mLock; // guards the folder settings and the target, shared with the main thread
    FolderItem mSaveFolder;
    bool mKeepFilesOrganized = false;
    FolderItem mTarget;
    std::unique_ptr<NMEA_XMLDataFile> mFile;
    double mTimeOrigin = 0;
    double mLastWritten = 0;
    std::deque<NMEAEntry> mKept; // while no recording is open: the samples a recording would begin with
    std::deque<double> mRecentTimes;
    std::atomic<bool> mIsRecording{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<double> mSavedEndRecording{0};
};

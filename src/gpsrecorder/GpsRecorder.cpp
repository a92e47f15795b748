/*
 * Decides from each batch's speeds when a drive starts and stops, and writes each drive to a file
 * of its own. While idle, OnBatch keeps the samples since the last standing fix in mKept, and
 * start opens a file once the newest sample is fast enough. While recording, carryOn adds the
 * unseen samples, tracks a pending stop in mSavedEndRecording and rewrites the file through
 * mWriter after every batch. mLock guards only the folder settings and mTarget, which the main
 * thread shares; the atomics carry the state that other threads read.
 */
#include "gpsrecorder/GpsRecorder.h"

#include "core/FolderItemUtils.h"
#include "core/MathExtras.h"
#include "gpslog/NMEAFileType.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

QString recordingExtension() {
    // Takes the first of the file type's ';'-separated extensions and adds a leading dot when it
    // lacks one.
    QString extension = NMEAFileType::NMEA_XMLDataFile().Extensions.section(QLatin1Char(';'), 0, 0);
    if (!extension.startsWith(QLatin1Char('.'))) {
        extension.prepend(QLatin1Char('.'));
    }
    return extension;
}

} // namespace

GpsRecorder::GpsRecorder(LocalClock localNow, FileWriter writer)
    : mLocalNow(std::move(localNow)), mWriter(std::move(writer)) {
    if (!mWriter) {
        // Passing false lets each write after the first append only the new entries.
        mWriter = [](NMEA_XMLDataFile& file, const FolderItem& target) {
            return file.WriteDataToFile(target, false);
        };
    }
}

void GpsRecorder::SetSaveFolder(const FolderItem& folder, bool keepFilesOrganized) {
    const std::lock_guard lock(mLock);
    mSaveFolder = folder;
    mKeepFilesOrganized = keepFilesOrganized;
}

FolderItem GpsRecorder::RecordingFile() const {
    const std::lock_guard lock(mLock);
    return mTarget;
}

void GpsRecorder::OnBatch(const std::vector<NMEAEntry>& batch, double now, bool closing) {
    if (batch.empty()) {
        return;
    }
    // A closing batch never starts a recording.
    if (mFile) {
        carryOn(batch, now, closing);
    } else if (!closing) {
        keepSinceStanding(batch);
        start();
    }
    // Times are remembered in every state, so the rate is known when a recording starts.
    rememberTimes(batch);
}

void GpsRecorder::rememberTimes(const std::vector<NMEAEntry>& batch) {
    for (const NMEAEntry& sample : batch) {
        mRecentTimes.push_back(sample.time);
    }
    // Keeps the last 21 times, which give 20 intervals.
    while (mRecentTimes.size() > size_t(kRecentFixes)) {
        mRecentTimes.pop_front();
    }
}

// The median interval resists a late or doubled fix; a rate below 1 would make the file unreadable.
int32_t GpsRecorder::RecentSamplesPerSecond() const {
    std::vector<double> intervals;
    for (size_t i = 1; i < mRecentTimes.size(); ++i) {
        const double interval = mRecentTimes[i] - mRecentTimes[i - 1];
        // Zero or negative intervals, from repeated or out-of-order times, are skipped.
        if (interval > 0) {
            intervals.push_back(interval);
        }
    }
    if (intervals.empty()) {
        return kUnknownRate;
    }
    const auto middle = intervals.begin() + std::ptrdiff_t(intervals.size() / 2);
    std::nth_element(intervals.begin(), middle, intervals.end());
    double median = *middle;
    if (intervals.size() % 2 == 0) {
        // After nth_element, the largest value below the middle is the other middle value. For
        // example, intervals 0.1, 0.1, 0.2 and 0.2 give 0.2 and 0.1, so the median is 0.15.
        median = (median + *std::max_element(intervals.begin(), middle)) / 2;
    }
    // The median 0.15 gives round(6.67) = 7. A median above 2 s rounds to 0, which is raised to 1.
    return std::max<int32_t>(1, int32_t(std::lround(1 / median)));
}

FolderItem GpsRecorder::newRecordingFile(const QDateTime& started) const {
    const std::lock_guard lock(mLock);
    // Without a folder there is no file, so start stays idle.
    if (mSaveFolder.IsNull()) {
        return {};
    }
    QString folder = mSaveFolder.AbsolutePath();
    if (mKeepFilesOrganized) {
        folder =
            QDir(folder).filePath(QString::number(started.date().year()) + QLatin1Char('/') +
                                  QStringLiteral("%1").arg(started.date().month(), 2, 10, QLatin1Char('0')));
    }
    if (!QDir().mkpath(folder)) {
        return {};
    }
    QString name = started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Colons and the space become hyphens, giving names of the form NMEA-yyyy-MM-dd-HH-mm-ss plus
    // the extension.
    name.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char(' '), QLatin1Char('-'));
    // Names carry the start to the second: a recording that follows a very short one, or a clock set back,
    // must not overwrite an earlier file.
    return FolderItemUtils::MakeUnique(
        FolderItem(QDir(folder).filePath("NMEA-" + name + recordingExtension())));
}

void GpsRecorder::add(const NMEAEntry& sample) {
    // Times are stored relative to mTimeOrigin, so a recording that begins standing has time 0 at
    // that sample.
    mFile->AddEntry(sample.time - mTimeOrigin, sample.longitude, sample.latitude, sample.altitude,
                    sample.heading, sample.velocity);
}

// A receiver's batches hold one fix each at 1-10 Hz: the launch is only found among the fixes kept from
// earlier batches.
void GpsRecorder::keepSinceStanding(const std::vector<NMEAEntry>& batch) {
    mKept.insert(mKept.end(), batch.begin(), batch.end());
    // The newest sample below standing speed is searched from the back.
    const auto standing = std::find_if(mKept.rbegin(), mKept.rend(),
                                       [](const NMEAEntry& s) { return s.velocity < kStandingSpeed; });
    if (standing != mKept.rend()) {
        // std::prev(standing.base()) is that sample's forward position, so it stays and only older
        // samples go.
        mKept.erase(mKept.begin(), std::prev(standing.base()));
    }
    DropSamplesBeyondKeptSpan(mKept);
}

void GpsRecorder::start() {
    // Only the newest speed decides; a slower batch leaves mKept for the next call.
    if (mKept.back().velocity < kStartSpeed) {
        return;
    }
    const QDateTime started = mLocalNow();
    const FolderItem target = newRecordingFile(started);
    if (target.IsNull()) {
        return;
    }
    mFile = std::make_unique<NMEA_XMLDataFile>();
    mFile->Title(started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    mFile->SessionDate(started);
    mFile->SamplesPerSecond(RecentSamplesPerSecond());
    // carryOn skips samples at or before this time, so the kept samples are never added twice.
    mLastWritten = mKept.back().time;
    // The drive counts from its standing sample; one already moving keeps the window's clock.
    mTimeOrigin = mKept.front().velocity < kStandingSpeed ? mKept.front().time : 0;
    std::for_each(mKept.begin(), mKept.end(), [this](const NMEAEntry& s) { add(s); });
    if (!mWriter(*mFile, target)) {
        QFile::remove(
            target.AbsolutePath()); // whatever part of a first write reached the disk reads as nothing
        // Back to idle with mKept still filled, so the next batch can try again.
        mFile.reset();
        mTimeOrigin = 0;
        mLastWritten = 0;
        return;
    }
    // Cleared only after the first write succeeded.
    mKept.clear();
    {
        const std::lock_guard lock(mLock);
        mTarget = target;
    }
    // A stop requested while idle is dropped here and does not end the new recording.
    mStopRequested = false;
    mSavedEndRecording = 0;
    mIsRecording = true;
}

void GpsRecorder::carryOn(const std::vector<NMEAEntry>& batch, double now, bool closing) {
    const double savedEnd = mSavedEndRecording;
    // Judged from the state before this batch, so the batch that makes a stop due is still added
    // and written before Finish. For example, with a stop armed at 100, a batch at now 131 is
    // written and then ends the recording.
    const bool stopDue = mStopRequested || (!MathExtras::IsZero(savedEnd) && now >= savedEnd + kStopDelay);
    for (const NMEAEntry& sample : batch) {
        if (sample.time <= mLastWritten) {
            continue; // written already
        }
        add(sample);
        mLastWritten = sample.time;
        const bool stopPending = !MathExtras::IsZero(mSavedEndRecording);
        // Only the first slow sample arms the stop, and it stores the batch's `now`, not the
        // sample's time. Any faster sample disarms it.
        if (!stopPending && sample.velocity <= kLowSpeed) {
            mSavedEndRecording = now;
        } else if (stopPending && sample.velocity > kLowSpeed) {
            mSavedEndRecording = 0;
        }
    }
    const bool written = mWriter(*mFile, mTarget);
    if (!written || stopDue || closing) {
        Finish();
    }
}

void GpsRecorder::Finish() {
    // mTarget is left as it is, so RecordingFile still names the last recording.
    mFile.reset();
    mTimeOrigin = 0;
    mLastWritten = 0;
    mStopRequested = false;
    mSavedEndRecording = 0;
    mIsRecording = false;
}

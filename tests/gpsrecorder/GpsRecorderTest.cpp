#include "gpsrecorder/GpsRecorder.h"
#include "gpsrecorder/GpsRecorderThread.h"

#include "gpslog/NMEA_XMLDataFile.h"
#include "support/FileSizeLimit.h"
#include "support/GTestPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

NMEAEntry sample(double time, double velocity) {
    return {time, -122.25, 47.5, 100, 90, velocity};
}

// The times of the entries of a recording's file, as read back.
std::vector<double> writtenTimes(const GpsRecorder& recorder) {
    const NMEA_XMLDataFile file(recorder.RecordingFile());
    std::vector<double> times;
    for (int32_t i = 0; i < file.NumPoints(); ++i) {
        times.push_back(file.Entry(i, {"timeFromStart"})->Value("timeFromStart").toDouble());
    }
    return times;
}

class GpsRecorderTest : public ::testing::Test {
protected:
    GpsRecorderTest()
        : recorder([this] { return localNow; },
                   [this](NMEA_XMLDataFile& file, const FolderItem& to) {
                       return failWrites ? false : file.WriteDataToFile(to, false);
                   }) {
        recorder.SetSaveFolder(FolderItem(dir.path()), false);
    }

    QTemporaryDir dir;
    QDateTime localNow{QDate(2008, 5, 17), QTime(14, 3, 22)};
    bool failWrites = false;
    GpsRecorder recorder;
};

} // namespace

// Fixes arrive in batches of any size (a 1-10 Hz receiver gives one fix per batch): a recording begins at the
// last standing fix before the batch that ended fast, its time 0 there; a drive already moving when the
// recorder first saw it begins at its oldest fix within 60 s, timed from the window's start.
TEST_F(GpsRecorderTest, StartsWhenABatchEndsFastFromTheLastStandingFix) {
    using Batches = std::vector<std::vector<NMEAEntry>>;
    const auto onePerBatch = [](const std::vector<std::pair<double, double>>& fixes) {
        Batches batches;
        for (const auto& [time, velocity] : fixes) {
            batches.push_back({sample(time, velocity)});
        }
        return batches;
    };
    // Standing at 0 s, rolling at 3 ft/s for 71 s, then fast: the standing fix is beyond the 60 s kept.
    std::vector<std::pair<double, double>> longRoll{{0, 0}};
    std::vector<double> longRollWritten;
    for (int t = 1; t <= 72; ++t) {
        longRoll.emplace_back(t, t < 72 ? 3 : 25);
        if (t >= 13) {
            longRollWritten.push_back(t);
        }
    }
    struct Case {
        const char* name;
        Batches batches;
        std::vector<double> written; // empty: no recording
    };
    const std::vector<Case> cases = {
        {"last below 20", {{sample(1, 30), sample(2, 19.9)}}, {}},
        {"exactly 20", {{sample(1, 20)}}, {1}},
        {"standing first", {{sample(1, 0.5), sample(2, 10), sample(3, 25)}}, {0, 1, 2}},
        {"standing between", {{sample(1, 10), sample(2, 0.5), sample(3, 25)}}, {0, 1}},
        {"exactly 1 is moving", {{sample(1, 1), sample(2, 25)}}, {1, 2}},
        {"one sample", {{sample(12.5, 25)}}, {12.5}},
        {"one fix per batch from standing",
         onePerBatch({{1, 0}, {2, 0}, {3, 0.5}, {4, 5}, {5, 12}, {6, 21}}),
         {0, 1, 2, 3}},
        {"one fix per batch, moving from the first", onePerBatch({{1, 5}, {2, 12}, {3, 25}}), {1, 2, 3}},
        {"standing longer ago than 60 s", onePerBatch(longRoll), longRollWritten},
        {"standing 100 s before, nothing between", onePerBatch({{1, 0}, {101, 25}}), {0, 100}},
    };
    for (const Case& c : cases) {
        GpsRecorder fresh([this] { return localNow; });
        QTemporaryDir folder;
        fresh.SetSaveFolder(FolderItem(folder.path()), false);
        for (const std::vector<NMEAEntry>& batch : c.batches) {
            fresh.OnBatch(batch, batch.back().time + 0.5, false);
        }
        EXPECT_EQ(fresh.IsRecording(), !c.written.empty()) << c.name;
        if (c.written.empty()) {
            EXPECT_TRUE(QDir(folder.path()).isEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(writtenTimes(fresh), c.written) << c.name;
    }
}

TEST_F(GpsRecorderTest, NamesTheFileAfterItsStartAndNeverOverwritesAnEarlierOne) {
    recorder.SetSaveFolder(FolderItem(dir.path()), true);
    recorder.OnBatch({sample(1, 25)}, 1, false);
    const QString first = dir.path() + "/2008/05/NMEA-2008-05-17-14-03-22.gps";
    EXPECT_EQ(recorder.RecordingFile().AbsolutePath(), first);
    EXPECT_EQ(NMEA_XMLDataFile(recorder.RecordingFile()).Title(), QString("2008-05-17 14:03:22"));
    // Stopped within the same second, and a new drive begins at once.
    recorder.RequestStop();
    recorder.OnBatch({sample(2, 25)}, 2, false);
    EXPECT_FALSE(recorder.IsRecording());
    recorder.OnBatch({sample(3, 25), sample(4, 26)}, 4, false);
    EXPECT_NE(recorder.RecordingFile().AbsolutePath(), first);
    EXPECT_TRUE(recorder.RecordingFile().Exists());
    EXPECT_EQ(NMEA_XMLDataFile(FolderItem(first)).NumPoints(), 2);
}

TEST_F(GpsRecorderTest, EndsThirtySecondsAfterTheSpeedFellToFive) {
    recorder.OnBatch({sample(1, 0.5), sample(2, 25)}, 2, false);
    EXPECT_DOUBLE_EQ(recorder.SavedEndRecording(),
                     0); // the samples that start a recording never arm the stop
    recorder.OnBatch({sample(10, 5)}, 10, false);
    EXPECT_DOUBLE_EQ(recorder.SavedEndRecording(), 10);
    recorder.OnBatch({sample(39, 0)}, 39.9, false);
    EXPECT_TRUE(recorder.IsRecording());
    // Once the stop is due, a faster sample no longer saves the recording: it is written, then it ends.
    recorder.OnBatch({sample(40, 30), sample(40, 31)}, 40, false);
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(writtenTimes(recorder), (std::vector<double>{0, 1, 9, 38, 39}));
}

TEST_F(GpsRecorderTest, SpeedingUpCancelsThePendingStop) {
    recorder.OnBatch({sample(1, 25)}, 1, false);
    recorder.OnBatch({sample(5, 3)}, 5, false);
    recorder.OnBatch({sample(20, 5.1)}, 20, false);
    EXPECT_DOUBLE_EQ(recorder.SavedEndRecording(), 0);
    recorder.OnBatch({sample(50, 30)}, 50, false);
    EXPECT_TRUE(recorder.IsRecording());
}

TEST_F(GpsRecorderTest, TheUserStopAndTheWindowClosingEndTheRecordingAfterTheNextBatch) {
    recorder.OnBatch({sample(1, 25)}, 1, false);
    recorder.RequestStop();
    recorder.OnBatch({sample(2, 40)}, 2, false);
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(writtenTimes(recorder), (std::vector<double>{1, 2}));

    recorder.OnBatch({sample(3, 40)}, 3, false);
    EXPECT_TRUE(recorder.IsRecording());
    recorder.OnBatch({sample(3, 40), sample(4, 41)}, 4, true); // the sample at 3 is written already
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(writtenTimes(recorder), (std::vector<double>{3, 4}));
    // A window that closes while idle starts nothing.
    recorder.OnBatch({sample(5, 40)}, 5, true);
    EXPECT_FALSE(recorder.IsRecording());
}

// The retry still begins at the standing fix: nothing of the launch is lost to the failed write.
TEST_F(GpsRecorderTest, AFailedFirstWriteStartsNothingAndTheNextFastBatchTriesAgain) {
    recorder.OnBatch({sample(1, 0)}, 1, false);
    failWrites = true;
    recorder.OnBatch({sample(2, 25)}, 2, false);
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    failWrites = false;
    recorder.OnBatch({sample(3, 26)}, 3, false);
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_EQ(writtenTimes(recorder), (std::vector<double>{0, 1, 2}));
}

// On a full disk the recording ends, and its file still reads back with everything written before.
TEST_F(GpsRecorderTest, AFullDiskEndsTheRecordingAndKeepsWhatWasWritten) {
    recorder.OnBatch({sample(1, 25), sample(2, 26)}, 2, false);
    const qint64 size = QFileInfo(recorder.RecordingFile().AbsolutePath()).size();
    std::vector<NMEAEntry> many;
    for (int i = 0; i < 200; ++i) {
        many.push_back(sample(3 + i * 0.1, 30));
    }
    {
        const FileSizeLimit full(rlim_t(size + 300));
        recorder.OnBatch(many, 25, false);
    }
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(NMEA_XMLDataFile::CheckFile(recorder.RecordingFile()));
    EXPECT_EQ(writtenTimes(recorder), (std::vector<double>{1, 2}));
}

TEST_F(GpsRecorderTest, DeclaresTheRateAtWhichFixesArrived) {
    struct Case {
        std::vector<double> times;
        int32_t rate;
    };
    const Case cases[] = {
        {{7}, 20},                        // no interval known yet
        {{1, 2, 3, 4}, 1},                // a 1 Hz receiver
        {{1, 1.1, 1.2, 1.3, 1.4}, 10},    // 10 Hz
        {{1, 2, 2.98, 4.01, 6, 7, 8}, 1}, // late and missed fixes
        {{1, 1, 1}, 20},                  // no interval
        {{0, 3, 6, 9}, 1},                // slower than 1 Hz is still 1
    };
    for (const Case& c : cases) {
        GpsRecorder fresh([this] { return localNow; });
        QTemporaryDir folder;
        fresh.SetSaveFolder(FolderItem(folder.path()), false);
        std::vector<NMEAEntry> batch;
        for (const double t : c.times) {
            batch.push_back(sample(t, 2));
        }
        fresh.OnBatch(batch, batch.back().time, false);
        fresh.OnBatch({sample(100, 25)}, 100, false);
        ASSERT_TRUE(fresh.IsRecording());
        EXPECT_EQ(NMEA_XMLDataFile(fresh.RecordingFile()).SamplesPerSecond(), c.rate) << c.times.size();
    }
}

namespace {

// A thread whose clock stands at its start, in front of a recorder whose first pass has opened a recording.
struct RecorderThreadFixture {
    explicit RecorderThreadFixture(GpsRecorder::FileWriter writer = {})
        : recorder([] { return QDateTime(QDate(2008, 5, 17), QTime(14, 3, 22)); }, std::move(writer)) {
        recorder.SetSaveFolder(FolderItem(dir.path()), false);
        recorder.OnBatch({sample(0, 25)}, 0, false);
    }

    QTemporaryDir dir;
    GpsRecorder recorder;
    GpsRecorderThread thread{recorder, [] { return 0.0; }, 0};
};

constexpr auto kPatience = std::chrono::seconds(5);

} // namespace

TEST(GpsRecorderThread, AQueueTheThreadCannotTakeKeepsOnlyTheLastSixtySeconds) {
    RecorderThreadFixture f;
    ASSERT_TRUE(f.recorder.IsRecording());
    std::vector<double> kept{0};
    for (int t = 1; t <= 100; ++t) {
        f.thread.Enqueue(sample(t, 30));
        if (100 - t < 60) {
            kept.push_back(t);
        }
    }
    f.thread.Start();
    f.thread.WaitUntilTaken();
    f.thread.Stop();
    EXPECT_EQ(writtenTimes(f.recorder), kept);
}

// The window closes while the thread writes a batch: what was queued meanwhile still reaches the recording.
TEST(GpsRecorderThread, WritesTheSamplesStillQueuedWhenItStops) {
    std::mutex lock;
    std::condition_variable changed;
    int writes = 0;
    bool released = false;
    RecorderThreadFixture f([&](NMEA_XMLDataFile& file, const FolderItem& to) {
        std::unique_lock held(lock);
        if (++writes == 2) { // the thread's first pass
            changed.notify_all();
            changed.wait_for(held, kPatience, [&] { return released; });
        }
        return file.WriteDataToFile(to, false);
    });
    f.thread.Start();
    f.thread.Enqueue(sample(1, 30));
    {
        std::unique_lock held(lock);
        ASSERT_TRUE(changed.wait_for(held, kPatience, [&] { return writes == 2; }));
    }
    f.thread.Enqueue(sample(2, 31));
    std::thread closing([&] { f.thread.Stop(); });
    f.thread.WaitUntilTaken(); // returns once the stop is asked for: the sample at 2 is still queued
    {
        const std::lock_guard held(lock);
        released = true;
    }
    changed.notify_all();
    closing.join();
    EXPECT_FALSE(f.recorder.IsRecording());
    EXPECT_EQ(writtenTimes(f.recorder), (std::vector<double>{0, 1, 2}));
}

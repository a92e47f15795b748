#include "data/AccelDataEntry.h"
#include "import/CSVData.h"
#include "import/ClockTimes.h"
#include "platform/RuntimeException.h"

#include "ImportFixtures.h"
#include "ScriptedImportPrompter.h"
#include "support/GTestPrinters.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// How the import places a file's rows in time: rows that carry no time of their own, rows at one instant,
// times that run backwards, rows of uneven steps, times of day written as hhmmss.sss, and files that hold no
// text.
namespace {

// Reads a file through the reader's own test and load, the dialog scripted: columns time, lateral g,
// longitudinal g, and (when mph >= 0) speed.
struct Import {
    explicit Import(const QByteArray& bytes, int32_t mph = -1)
        : importer(ScriptedImportPrompter::Accelerometer(1, 0, 1, 2, -1, mph)) {
        const FolderItem file = ImportFixtures::Write(folder, "drive.csv", bytes);
        claimed = source.IsMyFile(file, cancelled);
        if (!claimed) {
            return;
        }
        try {
            source.ReadFile(file);
        } catch (const RuntimeException& error) {
            // As the reader search shows it.
            readError = error.message();
            claimed = false;
            return;
        }
        // Every sample, not the automatic crop's range.
        source.RawSampleSetStart(0);
        source.RawSampleSetEnd(source.RawSampleCount() - 1);
    }
    QTemporaryDir folder;
    ScopedPrefs prefs;
    ScriptedPrompter messages;
    ScriptedImportPrompter importer;
    CSVData source;
    bool cancelled = false;
    bool claimed = false;
    QString readError;
};

void ExpectSameSamples(const CSVData& a, const CSVData& b) {
    ASSERT_EQ(a.RawSampleCount(), b.RawSampleCount());
    EXPECT_EQ(a.SamplesPerSecond(), b.SamplesPerSecond());
    for (int32_t i = 0; i < a.RawSampleCount(); ++i) {
        EXPECT_EQ(a.GetSample(i).LatG(), b.GetSample(i).LatG()) << "sample " << i;
        EXPECT_EQ(a.GetSample(i).LongG(), b.GetSample(i).LongG()) << "sample " << i;
    }
}

const QByteArray kClean = "Time,Lat,Long\n"
                          "0.0,0.1,0.5\n"
                          "0.1,0.2,0.4\n"
                          "0.2,0.3,0.3\n"
                          "0.3,0.4,0.2\n"
                          "0.4,0.5,0.1\n";

TEST(RowTimes, RepeatedRowsMarkerRowsBlankTimesAndCommentsAreLeftOut) {
    const Import clean(kClean);
    ASSERT_TRUE(clean.claimed) << clean.messages.messages().join('\n').toStdString();
    const Import dirty("Time,Lat,Long\n"
                       "0.0,0.1,0.5\n"
                       "0.0,0.1,0.5\n" // the same sample written twice
                       "0.1,9.9,9.9\n" // a lap-crossing row at a sample's instant ...
                       "0.1,0.2,0.4\n" // ... written before the sample: the later row holds
                       ",7.0,7.0\n"    // a faster channel's row without a time
                       "0.2,0.3,0.3\n"
                       "# Lap 1: 00:07:24.553\n"
                       "0.3,0.4,0.2\n"
                       "0.4,0.5,0.1\n");
    ASSERT_TRUE(dirty.claimed) << dirty.messages.messages().join('\n').toStdString();
    EXPECT_TRUE(dirty.messages.messages().isEmpty());
    ExpectSameSamples(clean.source, dirty.source);
}

TEST(RowTimes, ATimeThatRunsBackwardsIsRefusedNamingTheFilesLines) {
    const Import backwards("Time,Lat,Long\n"
                           "0.0,0,0\n"
                           ",1,1\n"
                           "0.2,0,0\n"
                           "0.1,0,0\n");
    EXPECT_FALSE(backwards.claimed);
    ASSERT_EQ(backwards.messages.messages().size(), 1);
    EXPECT_TRUE(backwards.messages.messages()[0].contains("0.1 follows 0.2 (lines 4 and 5)"))
        << backwards.messages.messages()[0].toStdString();
}

// The speed of the merged file below, mph: a smooth drive between 20 and 60 mph.
double mphAt(double t) {
    return 40.0 + 20.0 * std::sin(t / 6.0);
}

TEST(RowTimes, RowsOfUnevenStepsArePlacedAtTheirOwnTimes) {
    // GPS, OBD and accelerometer channels merged: steps from 1 ms to 50 ms, cycling, over 60 s.
    QByteArray text = "Time,Lat,Long,MPH\n";
    const double steps[] = {0.001, 0.05, 0.013, 0.029, 0.002, 0.04, 0.007, 0.033};
    double t = 0.0;
    for (size_t i = 0; t <= 60.0; t += steps[i++ % std::size(steps)]) {
        text += QByteArray::number(t, 'f', 3) + ",0,0," + QByteArray::number(mphAt(t), 'f', 4) + '\n';
    }
    const Import merged(text, 3);
    ASSERT_TRUE(merged.claimed) << merged.messages.messages().join('\n').toStdString();
    const CSVData& session = merged.source;
    EXPECT_EQ(session.SamplesPerSecond(), 1000);
    // 60 s at 1000 samples per second, the last row's time on the grid's last sample.
    EXPECT_NEAR((session.RawSampleCount() - 1) / 1000.0, 60.0, 0.05);
    for (int32_t i = 0; i < session.RawSampleCount(); i += 997) {
        const double time = i / 1000.0;
        EXPECT_NEAR(session.GetSample(i).MPH(), mphAt(time), 0.01 * mphAt(time)) << "at " << time << " s";
    }
}

TEST(RowTimes, EvenRowsGiveOneSampleEachAndUnevenOnesFillTheGrid) {
    const Import even(kClean);
    EXPECT_EQ(even.source.RawSampleCount(), 5);
    // Steps of 0.05 and 0.1 s: 20 samples per second from 0 to 0.25 s, the row values in between.
    const Import uneven("Time,Lat,Long\n0,0,0\n0.05,0,1\n0.15,0,3\n0.25,0,5\n");
    ASSERT_TRUE(uneven.claimed);
    EXPECT_EQ(uneven.source.SamplesPerSecond(), 20);
    ASSERT_EQ(uneven.source.RawSampleCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(uneven.source.GetSample(i).LongG(), i, 1e-9) << "sample " << i;
    }
}

TEST(RowTimes, AGridOverFourHoursIsRefusedWithTheReason) {
    // 1 ms steps set 1000 samples per second; five hours of them would be 18 million samples.
    const Import tooLong("Time,Lat,Long\n0,0,0\n0.001,0,0\n1,0,0\n18000,0,0\n");
    EXPECT_FALSE(tooLong.claimed);
    EXPECT_EQ(tooLong.readError,
              "The times of \"drive.csv\" span 5.0 hours; Velmora shows such a session for at most 4 hours.");
}

// A time of day written as one number: 5:59:10.3 is 55910.3.
QByteArray clockText(double secondsOfDay) {
    const int whole = static_cast<int>(secondsOfDay);
    const double written = whole / 3600 * 10000 + whole / 60 % 60 * 100 + whole % 60 + (secondsOfDay - whole);
    return QByteArray::number(written, 'f', 3);
}

TEST(RowTimes, TimesOfDayWrittenAsOneNumberAreReadAsClockTimes) {
    // 150 s at 10 rows a second from 5:59:10, over two minute boundaries and the hour: read as seconds, each
    // minute boundary would be a 40 s jump and the hour one of 4040 s.
    constexpr double kStart = 5 * 3600 + 59 * 60 + 10;
    QByteArray text = "Time,Lat,Long,MPH\n";
    for (int i = 0; i <= 1500; ++i) {
        const double t = i / 10.0;
        text += clockText(kStart + t) + ",0,0," + QByteArray::number(mphAt(t), 'f', 4) + '\n';
    }
    const Import clock(text, 3);
    ASSERT_TRUE(clock.claimed) << clock.messages.messages().join('\n').toStdString();
    EXPECT_EQ(clock.source.SamplesPerSecond(), 10);
    ASSERT_EQ(clock.source.RawSampleCount(), 1501);
    for (int32_t i = 0; i <= 1500; i += 97) {
        EXPECT_NEAR(clock.source.GetSample(i).MPH(), mphAt(i / 10.0), 1e-3) << "sample " << i;
    }
}

TEST(RowTimes, OnlySeriesThatCanOnlyBeClockTimesAreReadAsSuch) {
    auto steps = [](double from, double to, double step) {
        std::vector<double> times;
        for (int i = 0; from + i * step <= to + 1e-9; ++i) {
            times.push_back(from + i * step);
        }
        return times;
    };
    struct Case {
        const char* name;
        std::vector<double> written;
        std::vector<double> read; // empty when the times stay as written
    };
    const Case cases[] = {
        {"a minute boundary", {159.8, 159.9, 200.0, 200.1}, {119.8, 119.9, 120.0, 120.1}},
        {"an hour boundary", {55959.9, 60000.0}, {21599.9, 21600.0}},
        {"a gap over minutes, then a boundary",
         {50726.3, 50810.0, 50859.9, 50900.0},
         {18446.3, 18490.0, 18539.9, 18540.0}},
        {"seconds over 200 s", steps(0.0, 200.0, 0.1), {}},
        {"seconds under a minute", steps(0.0, 59.9, 0.1), {}},
        {"clock times within one minute", {50726.3, 50726.4, 50759.9}, {}},
        {"a clock passing midnight", {235959.8, 235959.9, 0.0, 0.1}, {}},
        {"a clock running backwards", {159.9, 200.0, 159.8}, {}},
        {"hours past the day", {245959.9, 250000.0}, {}},
        {"a negative time", {-1.0, 59.9, 100.0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Times before the first of this read belong to another file's rows and stay as they are.
        std::vector<double> times{7.5};
        times.insert(times.end(), c.written.begin(), c.written.end());
        EXPECT_EQ(ClockTimes::ReadAsSecondsOfDay(times, 1), !c.read.empty());
        const std::vector<double>& expected = c.read.empty() ? c.written : c.read;
        ASSERT_EQ(times.size(), expected.size() + 1);
        EXPECT_EQ(times[0], 7.5);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(times[i + 1], expected[i], 1e-9) << "time " << i;
        }
    }
}

TEST(RowTimes, FilesThatHoldNoTextAreNotOfferedTheDialog) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("PK\x03\x04\x00\x00" "binary", 12)}) {
        const Import notText(bytes);
        EXPECT_FALSE(notText.claimed);
        EXPECT_FALSE(notText.cancelled); // so the search says "not supported"
        EXPECT_EQ(notText.importer.runs(), 0);
        EXPECT_TRUE(notText.messages.messages().isEmpty());
    }
}

TEST(RowTimes, AUtf16FileImportsLikeItsUtf8Twin) {
    const Import utf8(kClean);
    for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(QString::fromLatin1(kClean));
        const Import utf16(bytes);
        ASSERT_TRUE(utf16.claimed) << utf16.messages.messages().join('\n').toStdString();
        ExpectSameSamples(utf8.source, utf16.source);
    }
}

} // namespace

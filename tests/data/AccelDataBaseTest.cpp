/*
 * Tests the session base, mostly through FakeAccelData and a local stream reader. A session keeps
 * every raw sample plus a crop range. Sample indexes, times and beacon indexes count from the crop
 * start, while maxima and beacons change only when UpdateMaximums or UpdateBeacons run. Load
 * refuses unusable input and ends cropped, with maxima and beacons built. A reader's own LoadData
 * ends with FinishLoad, after which the crop covers the samples read. Reset restores the defaults
 * but keeps the north and east extents.
 */
#include "core/InfoPoint.h"
#include "data/DataException.h"
#include "platform/FolderItem.h"
#include "support/FakeAccelData.h"

#include <QIODevice>
#include <gtest/gtest.h>

namespace {

// Samples told apart by their RPM, which equals their raw index.
std::vector<FakeSample> numberedSamples(int count) {
    std::vector<FakeSample> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<size_t>(i)].rpm = i;
    }
    return samples;
}

} // namespace

TEST(AccelDataBase, NewSessionIsEmptyWithDefaults) {
    const QDateTime before = QDateTime::currentDateTime();
    FakeAccelData session;
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_EQ(session.RawSampleCount(), 0);
    // SampleCount is crop end minus start plus one, so an empty session still reports 1.
    EXPECT_EQ(session.SampleCount(), 1);
    EXPECT_EQ(session.SamplesPerSecond(), 1.0);
    // 7000 is the default RPM scale, not an observed value.
    EXPECT_EQ(session.GetMaxRPM(), 7000);
    EXPECT_TRUE(session.Title().isEmpty());
    EXPECT_TRUE(session.GetBeaconIndexes().empty());
    for (const auto& maximum :
         {session.MaxAccel(), session.MaxBraking(), session.MaxLeft(), session.MaxRight(), session.MaxRPM(),
          session.MaxVertical(), session.GetMaxSpeed()}) {
        EXPECT_EQ(maximum, nullptr);
    }
    EXPECT_EQ(session.NorthMax(), 0.0);
    EXPECT_EQ(session.EastMin(), 0.0);
    // The date is taken when the session is built, so it falls between the two clock readings.
    EXPECT_GE(session.SessionDate(), before);
    EXPECT_LE(session.SessionDate(), after);
}

TEST(AccelDataBase, SamplesAndTimesCountFromTheCropStart) {
    FakeAccelData session;
    session.Fill(numberedSamples(60), {.samplesPerSecond = 25});
    session.RawSampleSetStart(40);
    session.RawSampleSetEnd(50);

    // Indexes are offset by the crop start: 0 is raw 40 and 5 is raw 45, and 40..50 counted
    // inclusively gives 11.
    EXPECT_EQ(session.GetSample(0).RPM(), 40);
    EXPECT_EQ(session.GetSample(5).RPM(), 45);
    EXPECT_EQ(session.SampleCount(), 11);
    EXPECT_EQ(session.RawSampleCount(), 60);
    // The crop range does not limit access; the stored samples do.
    EXPECT_EQ(session.GetSample(19).RPM(), 59);
    // Index 20 is raw 60, one past the 60 stored, and -41 is raw -1. The int32 maximum must throw
    // as well once the start is added.
    EXPECT_THROW(session.GetSample(20), OutOfBoundsException);
    EXPECT_THROW(session.GetSample(-41), OutOfBoundsException);
    EXPECT_THROW(session.GetSample(std::numeric_limits<int32_t>::max()), OutOfBoundsException);

    EXPECT_EQ(session.GetSampleTime(0), 0.0);
    // Times are index over rate: 25 / 25 = 1 s and -5 / 25 = -0.2 s, so samples before the crop
    // start get negative times.
    EXPECT_EQ(session.GetSampleTime(25), 1.0);
    EXPECT_DOUBLE_EQ(session.GetSampleTime(-5), -0.2);

    session.RawSampleSetEnd(40);
    EXPECT_EQ(session.SampleCount(), 1);
}

TEST(AccelDataBase, CropChangesApplyToSamplesBeforeMaximaAreRebuilt) {
    FakeAccelData session;
    auto samples = numberedSamples(30);
    samples[3].longG = 0.9;
    session.Fill(samples, {});
    // Maxima are built over all 30 samples, where raw 3 holds the 0.9 peak.
    session.UpdateMaximums();
    session.UpdateBeacons();
    const auto maxAccel = session.MaxAccel();

    session.RawSampleSetStart(10);
    EXPECT_EQ(session.GetSample(0).RPM(), 10);
    // Cropping moves sample indexes at once, but the maximum stays the old one until it is
    // rebuilt.
    EXPECT_EQ(session.MaxAccel(), maxAccel);

    session.UpdateMaximums();
    EXPECT_NE(session.MaxAccel(), maxAccel);
    EXPECT_EQ(maxAccel->data, 0.9) << "a maximum handed out keeps its values";
    // Raw 3 now lies outside the crop, and every remaining longG is 0.
    EXPECT_EQ(session.MaxAccel()->data, 0.0);
}

TEST(AccelDataBase, BeaconIndexesAreHandedOutAsACopy) {
    FakeAccelData session;
    session.Load(numberedSamples(5));
    auto beacons = session.GetBeaconIndexes();
    // Five samples with no lateral g form one straight, so the last sample, 4, is the only beacon.
    ASSERT_EQ(beacons, std::vector<int32_t>{4});
    beacons[0] = 99;
    EXPECT_EQ(session.GetBeaconIndexes(), std::vector<int32_t>{4});
}

TEST(AccelDataBase, ResetReturnsToNewButKeepsTheExtents) {
    FakeAccelData session;
    // Two positions give north 1..3 and east -2..5.
    session.Load({{.north = 1.0, .east = -2.0}, {.north = 3.0, .east = 5.0}},
                 {.samplesPerSecond = 10, .position = true, .maxRPM = 8000});
    ASSERT_EQ(session.NorthMax(), 3.0);

    session.Reset();
    EXPECT_EQ(session.RawSampleCount(), 0);
    EXPECT_EQ(session.SampleCount(), 1);
    EXPECT_TRUE(session.Title().isEmpty());
    EXPECT_EQ(session.GetMaxRPM(), 7000);
    EXPECT_EQ(session.SamplesPerSecond(), 1.0);
    EXPECT_EQ(session.MaxAccel(), nullptr);
    EXPECT_TRUE(session.GetBeaconIndexes().empty());
    // Only the extents survive Reset; everything else is back to its default.
    EXPECT_EQ(session.NorthMax(), 3.0);
    EXPECT_EQ(session.NorthMin(), 1.0);
    EXPECT_EQ(session.EastMax(), 5.0);
    EXPECT_EQ(session.EastMin(), -2.0);
}

TEST(AccelDataBase, ObservedRPMMaximumIsNotTheRPMScale) {
    FakeAccelData session;
    session.Load({{.rpm = 3000}, {.rpm = 6500}, {.rpm = 5000}}, {.rpm = true, .maxRPM = 8000});
    // GetMaxRPM is the configured scale, while MaxRPM() is the sample with the highest observed
    // RPM.
    EXPECT_EQ(session.GetMaxRPM(), 8000);
    EXPECT_EQ(session.MaxRPM()->data, 6500.0);
    EXPECT_TRUE(session.HasRPMData());
}

TEST(AccelDataBase, LoadRefusesSessionsThatCannotBeShown) {
    struct Case {
        const char* name;
        int samples;
        int32_t rate;
    };
    // An empty session and a rate of zero or below are both refused.
    for (const Case& c : {Case{"no samples", 0, 10}, Case{"rate 0", 5, 0}, Case{"negative rate", 5, -3}}) {
        SCOPED_TRACE(c.name);
        FakeAccelData session;
        try {
            session.Load(numberedSamples(c.samples), {.samplesPerSecond = c.rate});
            ADD_FAILURE() << "no exception";
        } catch (const DataException& e) {
            // Errors from Load carry number -1 and the class name as text.
            EXPECT_EQ(e.errorNumber(), -1);
            EXPECT_EQ(e.className(), "DataException");
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST(AccelDataBase, LoadEndsCroppedWithMaximaAndBeacons) {
    FakeAccelData session;
    session.Load(FakeAccelData::FromLongG(
                     {0, 0, 0.02, 0.1, 0.3, 0.3, 0.3, 0.3, 0.1, -0.1, -0.8, -0.8, -0.8, -0.8, -0.8, -0.1, 0}),
                 {.samplesPerSecond = 2});
    // The run found is raw 1..9, so the last beacon, at the crop's last sample, is 9 - 1 = 8.
    EXPECT_EQ(session.RawSampleStart(), 1);
    EXPECT_EQ(session.RawSampleEnd(), 9);
    ASSERT_NE(session.MaxAccel(), nullptr);
    EXPECT_EQ(session.MaxAccel()->data, 0.3);
    EXPECT_EQ(session.GetBeaconIndexes().back(), 8);
}

namespace {

// A reader of in-memory data whose format is a big-endian magic number, then a sample
// count; a count of 0 is recognised but unusable.
class StreamReader : public AccelDataOf<AccelDataEntryBase> {
public:
    // acceptsData switches in-memory support off, and loads counts LoadData calls so a test can
    // see it was never reached.
    bool acceptsData = true;
    int loads = 0;

protected:
    bool SupportsBinaryStream() const override { return acceptsData; }

    // Reads only the leading magic number; a different value, or empty data, means the data is not
    // for this reader.
    bool TestData(QDataStream& stream) override {
        quint32 magic = 0;
        stream >> magic;
        return magic == kMagic;
    }

    void LoadData(const QString& name, QDataStream& stream) override {
        ++loads;
        quint32 magic = 0;
        quint32 count = 0;
        // The magic is read again, so LoadData expects the stream from the start of the data.
        stream >> magic >> count;
        if (count == 0) {
            throw DataException(QStringLiteral("No samples in %1").arg(name));
        }
        // Title, entries and rate are set before FinishLoad, which works on them.
        mTitle = name;
        mEntries.resize(count);
        mSamplesPerSecond = 10;
        FinishLoad();
    }

private:
    static constexpr quint32 kMagic = 0x47525252;
};

QByteArray streamData(quint32 magic, quint32 count) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // QDataStream writes both values as 32-bit big-endian by default.
    out << magic << count;
    return data;
}

} // namespace

TEST(AccelDataBase, InMemoryDataIsTestedAndLoadedThroughTheStreamHooks) {
    StreamReader reader;
    EXPECT_TRUE(reader.IsMyData(streamData(0x47525252, 3)));
    EXPECT_FALSE(reader.IsMyData(streamData(0x12345678, 3)));
    EXPECT_FALSE(reader.IsMyData({}));

    reader.ReadData(QStringLiteral("Run 1"), streamData(0x47525252, 3));
    EXPECT_EQ(reader.Title(), "Run 1");
    EXPECT_EQ(reader.RawSampleCount(), 3);
    EXPECT_EQ(reader.SampleCount(), 3) << "the closing step crops from all the samples read";

    StreamReader unusable;
    try {
        unusable.ReadData(QStringLiteral("Run 2"), streamData(0x47525252, 0));
        ADD_FAILURE() << "no exception";
    } catch (const DataException& e) {
        // The reader's own exception reaches the caller of ReadData with its message unchanged.
        EXPECT_EQ(e.message(), "No samples in Run 2");
    }
}

TEST(AccelDataBase, ReadersWithoutInMemoryDataIgnoreIt) {
    StreamReader reader;
    reader.acceptsData = false;
    // With the stream hook off, IsMyData answers no and ReadData leaves the session as it was.
    EXPECT_FALSE(reader.IsMyData(streamData(0x47525252, 3)));
    reader.ReadData(QStringLiteral("Run"), streamData(0x47525252, 3));
    EXPECT_EQ(reader.loads, 0);
    EXPECT_EQ(reader.RawSampleCount(), 0);
    EXPECT_TRUE(reader.Title().isEmpty());
}

TEST(AccelDataBase, UnimplementedHooksAnswerNo) {
    StreamReader reader;
    for (const bool flag : {false, true}) {
        bool cancelled = flag;
        // The base IsMyFile answers no and leaves the cancel flag as it was, whether it was set or
        // not.
        EXPECT_FALSE(reader.IsMyFile(FolderItem(QStringLiteral("/tmp/x.grr")), cancelled));
        EXPECT_EQ(cancelled, flag);
    }
    EXPECT_FALSE(reader.HasTrueMPH());
    EXPECT_FALSE(reader.HasTruePosition());
    EXPECT_FALSE(reader.HasRPMData());
}

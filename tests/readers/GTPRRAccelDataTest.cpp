/*
 * Exercises the reader of the binary session datafile on bytes built by the fixture: recognition,
 * the header fields, turning each sample into vehicle-axis g, and handling of damaged, truncated
 * or overlong input. Each test builds a GrrSession and turns it into file bytes with fileBytes().
 * Where needed it patches those bytes, then loads them through a temporary file or through
 * ReadData. Loading asks IsMyFile first, so a null result means the bytes were not recognised. A
 * recognised file that cannot give samples must throw DataException instead.
 */
#include "ReaderTestSupport.h"

#include "data/DataException.h"
#include "fixtures/GrrFixture.h"
#include "readers/gtechpro/GTPRRAccelData.h"

#include <gtest/gtest.h>

namespace {

// Wraps a sample list in a session whose other fields keep the fixture's defaults.
GrrSession sessionOf(std::vector<GrrSample> samples) {
    GrrSession s;
    s.samples = std::move(samples);
    return s;
}

// Gives count distinct samples so that two reads can be compared sample by sample: x cycles
// through 0 to 399, y through 0 to -299 and RPM counts up from 1000, so sample 450 has x 50, y
// -150 and RPM 1450.
GrrSession drive(int count) {
    std::vector<GrrSample> samples;
    for (int i = 0; i < count; ++i) {
        samples.push_back({int16_t(i % 400), int16_t(-(i % 300)), 1000, int16_t(1000 + i)});
    }
    return sessionOf(samples);
}

// Names the file "Run 7.grr" so that Title() can be checked against the file name; the result is
// null when IsMyFile refuses the bytes.
std::unique_ptr<Exposed<GTPRRAccelData>> load(const QByteArray& bytes) {
    TempFile file(bytes, QStringLiteral("Run 7.grr"));
    return loadFile<GTPRRAccelData>(file);
}

// One change a recogniser must refuse: bytes replaces the file's bytes from offset on, and
// resealHeader asks for the header block's checksum to be recomputed after the change.
struct Patch {
    const char* what;
    int offset;
    QByteArray bytes;
    bool resealHeader;
};

} // namespace

TEST(GTPRRAccelData, RecognisesDatafilesByTheirBytesAlone) {
    // The unpatched three-sample file must pass first, or refusing the near misses below would
    // prove nothing.
    const QByteArray good = drive(3).fileBytes();
    EXPECT_TRUE(recognises<GTPRRAccelData>(good));
    const QList<Patch> nearMisses{
        {"start length 4", 3, QByteArray("\x04", 1), false},
        {"start block number 2", 5, QByteArray("\x02", 1), false},
        {"start word 255", 7, QByteArray("\xFF", 1), false},
        {"start check 0x54", 8, QByteArray("\x54", 1), false},
        {"header length 275", kGrrHeaderLengthOffset + 3, QByteArray("\x13", 1), false},
        {"header block number 3", kGrrHeaderOffset + 1, QByteArray("\x03", 1), true},
        {"header checksum off by one", kGrrHeaderOffset + 258,
         QByteArray(1, char(good[kGrrHeaderOffset + 258] + 1)), false},
        {"version text in other case", kGrrHeaderOffset + 259, "pass", false},
        {"version 2.1", kGrrHeaderOffset + 270, "1", false},
    };
    for (const Patch& p : nearMisses) {
        QByteArray bytes = good;
        bytes.replace(p.offset, p.bytes.size(), p.bytes);
        // Without resealing, a changed block number would also break the header checksum, and the
        // test could not tell which check refused the file; resealing the header's 259 bytes
        // leaves the block number as the only fault.
        if (p.resealHeader) {
            grrResealBlock(bytes, kGrrHeaderOffset, 259);
        }
        EXPECT_FALSE(recognises<GTPRRAccelData>(bytes)) << p.what;
    }
    // Empty input, three zero bytes and another logger's text header must not be taken either.
    for (const QByteArray& other :
         {QByteArray(), QByteArray("\0\0\0", 3), QByteArray("Format, Traqmate CSV\n")}) {
        EXPECT_FALSE(recognises<GTPRRAccelData>(other));
    }
}

TEST(GTPRRAccelData, ReadsTheSessionHeader) {
    GrrSession s = drive(100);
    s.name = "Quarter mile";
    s.samplesPerSecond = 40;
    s.rpmScale = 8000;
    s.pitchFactor = 9;
    // The session's date is left at the fixture's default, hence the expected 2004-08-15 15:04:05;
    // the duration is 100 samples at 40 a second, 2.5 s.
    auto data = load(s.fileBytes());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Title(), "Run 7.grr");
    EXPECT_EQ(data->mInternalTitle, "Quarter mile");
    EXPECT_EQ(data->SamplesPerSecond(), 40.0);
    EXPECT_EQ(data->GetMaxRPM(), 8000);
    EXPECT_EQ(data->PitchFactor(), 9);
    EXPECT_DOUBLE_EQ(data->mDurationInSeconds, 2.5);
    EXPECT_EQ(data->RawSampleCount(), 100);
    EXPECT_EQ(data->SessionDate(), QDateTime(QDate(2004, 8, 15), QTime(15, 4, 5), Qt::LocalTime));
    EXPECT_TRUE(data->HasRPMData());
    EXPECT_FALSE(data->HasTrueMPH());
    EXPECT_FALSE(data->HasTruePosition());
}

TEST(GTPRRAccelData, TurnsReadingsIntoVehicleAxesAndScalesThemToG) {
    struct Case {
        const char* mounting;
        std::array<int16_t, 3> forward, right, down;
        uint16_t longRange, latRange;
        GrrSample reading;
        double longG, latG, vertG;
    };
    // After the mounting vectors turn a reading into vehicle axes, each value scales as reading ×
    // 2 / range: in the first case 500 × 2 / 2000 gives 0.5 longitudinal and 250 gives 0.25
    // lateral, negated to -0.25; in the second, the vertical 1000 over the longitudinal range of
    // 4000 gives 0.5.
    const Case cases[] = {
        {"identity: y is negated",
         {1000, 0, 0},
         {0, 1000, 0},
         {0, 0, 1000},
         2000,
         2000,
         {500, 250, 1000, 0},
         0.5,
         -0.25,
         1.0},
        {"vertical uses the longitudinal range",
         {1000, 0, 0},
         {0, 1000, 0},
         {0, 0, 1000},
         4000,
         2000,
         {1000, -1000, 1000, 0},
         0.5,
         1.0,
         0.5},
        {"turned a quarter",
         {0, 1000, 0},
         {-1000, 0, 0},
         {0, 0, 1000},
         2000,
         2000,
         {100, 300, 1000, 0},
         0.3,
         0.1,
         1.0},
    };
    for (const Case& c : cases) {
        GrrSession s = sessionOf({c.reading, {0, 0, 1000, 0}});
        s.forward = c.forward;
        s.right = c.right;
        s.down = c.down;
        s.longitudinalRange = c.longRange;
        s.lateralRange = c.latRange;
        auto data = load(s.fileBytes());
        ASSERT_TRUE(data) << c.mounting;
        const AccelDataEntry& first = rawSample(*data, 0);
        EXPECT_NEAR(first.LongG(), c.longG, 1e-12) << c.mounting;
        EXPECT_NEAR(first.LatG(), c.latG, 1e-12) << c.mounting;
        EXPECT_NEAR(first.VertG(), c.vertG, 1e-12) << c.mounting;
    }
}

TEST(GTPRRAccelData, RpmIsSignedAndUnscaled) {
    // 0x8000 cast to int16_t is -32768, so a reader that took RPM as unsigned would show 32768
    // instead.
    auto data = load(sessionOf({{0, 0, 1000, 3250}, {0, 0, 1000, int16_t(0x8000)}}).fileBytes());
    ASSERT_TRUE(data);
    EXPECT_EQ(rawSample(*data, 0).RPM(), 3250);
    EXPECT_EQ(rawSample(*data, 1).RPM(), -32768);
}

TEST(GTPRRAccelData, ADamagedSampleBlockEndsTheSamples) {
    QByteArray bytes = drive(1000).fileBytes();
    // Flips a bit in byte 4 + 12 of record 500, the 501st sample; reading keeps the 500 samples
    // before it, while the expected duration of 1000 / 50 = 20 s still counts the whole session,
    // not the 500 kept.
    const int checksum = kGrrFirstSampleOffset + 500 * kGrrSampleRecordSize + 4 + 12;
    bytes[checksum] = char(bytes[checksum] ^ 1);
    auto data = load(bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->RawSampleCount(), 500);
    EXPECT_DOUBLE_EQ(data->mDurationInSeconds, 1000 / 50.0);
}

TEST(GTPRRAccelData, AFileThatCannotGiveSamplesIsRefusedWithAMessage) {
    // Five ways to fail: an info count of 9 against 10 samples, a flipped info byte, an info
    // length of 1, no samples at all and a zero sample rate. Each must be recognised and then
    // throw, since a null load would throw nothing and fail EXPECT_THROW.
    GrrSession mismatched = drive(10);
    mismatched.infoSampleCount = 9;
    QByteArray badInfo = drive(10).fileBytes();
    badInfo[kGrrInfoOffset + 10] = char(badInfo[kGrrInfoOffset + 10] ^ 1);
    QByteArray shortInfo = drive(10).fileBytes();
    putInt32(shortInfo, kGrrInfoLengthOffset, 1);
    GrrSession noRate = drive(10);
    noRate.samplesPerSecond = 0;
    for (const QByteArray& bytes :
         {mismatched.fileBytes(), badInfo, shortInfo, drive(0).fileBytes(), noRate.fileBytes()}) {
        EXPECT_THROW(load(bytes), DataException);
    }
}

TEST(GTPRRAccelData, InMemoryDataReadsLikeTheFileButTakesTheGivenName) {
    const QByteArray bytes = drive(50).fileBytes();
    auto fromFile = load(bytes);
    // Reading from memory skips the file: IsMyData and ReadData take the bytes directly, and the
    // name given to ReadData becomes the Title.
    GTPRRAccelData fromMemory;
    ASSERT_TRUE(fromMemory.IsMyData(bytes));
    fromMemory.ReadData("Advanced Review Tutorial", bytes);
    EXPECT_EQ(fromMemory.Title(), "Advanced Review Tutorial");
    ASSERT_EQ(fromMemory.RawSampleCount(), fromFile->RawSampleCount());
    for (int i = 0; i < fromMemory.RawSampleCount(); ++i) {
        EXPECT_EQ(rawSample(fromMemory, i).LongG(), rawSample(*fromFile, i).LongG());
        EXPECT_EQ(rawSample(fromMemory, i).RPM(), rawSample(*fromFile, i).RPM());
    }
    EXPECT_FALSE(GTPRRAccelData().IsMyData(QByteArray("not a datafile")));
}

TEST(GTPRRAccelData, EveryTruncatedFileIsRefusedOrReadWithoutACrash) {
    const QByteArray bytes = drive(20).fileBytes();
    // Tries every prefix, from empty to one byte short; a recognised prefix may throw
    // DataException or be read, but never with more than the 20 samples written, and any other
    // exception fails the test.
    for (int length = 0; length < bytes.size(); ++length) {
        GTPRRAccelData reader;
        const QByteArray prefix = bytes.left(length);
        if (reader.IsMyData(prefix)) {
            try {
                reader.ReadData("cut", prefix);
                EXPECT_LE(reader.RawSampleCount(), 20);
            } catch (const DataException&) {
            }
        }
    }
}

TEST(GTPRRAccelData, LengthsBeyondTheDataAreNotBelieved) {
    // Both -1 and the largest int32 point past the data: a bad header length makes the file
    // unrecognised, a bad info length throws, and a bad length in record 5 ends the samples there,
    // keeping records 0 to 4.
    for (int32_t length : {-1, 0x7FFFFFFF}) {
        QByteArray header = drive(20).fileBytes();
        putInt32(header, kGrrHeaderLengthOffset, length);
        EXPECT_FALSE(GTPRRAccelData().IsMyData(header));
        QByteArray info = drive(20).fileBytes();
        putInt32(info, kGrrInfoLengthOffset, length);
        EXPECT_THROW(GTPRRAccelData().ReadData("x", info), DataException);
        QByteArray sample = drive(20).fileBytes();
        putInt32(sample, kGrrFirstSampleOffset + 5 * kGrrSampleRecordSize, length);
        GTPRRAccelData reader;
        reader.ReadData("x", sample);
        EXPECT_EQ(reader.RawSampleCount(), 5);
    }
}

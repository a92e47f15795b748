/*
 * Tests the reader for two related text logs. The plain CSV gives velocity as east and north
 * components in ft/s, and the Trackvision variant gives speed in mph and a heading on each line.
 * For both, the tests cover recognition by header, the shared header fields, and above all how g
 * is derived. Each sample's g is its change from the previous velocity, resolved along and across
 * the previous direction of travel, times the sample rate, divided by kG. Further tests pin where
 * the maxima land when the first sample borrows the second's change, and which lines are skipped
 * or refused.
 */
#include "ReaderTestSupport.h"

#include "core/InfoPoint.h"
#include "data/DataException.h"
#include "fixtures/TextFixtures.h"
#include "readers/traqmate/TraqmateData.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Standard gravity in ft/s², the divisor that turns a change in ft/s times samples per second into
// g.
constexpr double kG = 32.174;

std::unique_ptr<Exposed<TraqmateData>> load(const QByteArray& bytes) {
    TempFile file(bytes, QStringLiteral("traqmate.csv"));
    return loadFile<TraqmateData>(file);
}

std::unique_ptr<Exposed<TraqmateData>> load(const TraqmateFixture& f) {
    return load(joinLines(f.lines()));
}

// Builds a CSV session with one line per velocity, east then north in ft/s.
TraqmateFixture csvOf(const QList<std::pair<double, double>>& eastNorth) {
    TraqmateFixture f;
    for (const auto& [east, north] : eastNorth) {
        f.dataLines << TraqmateFixture::csvLine(east, north);
    }
    return f;
}

struct Velocity {
    double mph, headingDeg;
};

TraqmateFixture trackvisionOf(const QList<Velocity>& velocities) {
    TraqmateFixture f;
    f.trackvision = true;
    double t = 0;
    for (const Velocity& v : velocities) {
        f.dataLines << TraqmateFixture::trackvisionLine(t, v.mph, v.headingDeg, 3000);
        t += 0.1;
    }
    return f;
}

} // namespace

TEST(TraqmateData, RecognisesBothFormatsByTheirHeader) {
    for (bool trackvision : {false, true}) {
        TraqmateFixture f = csvOf({{0, 10}});
        f.trackvision = trackvision;
        QList<QByteArray> lines = f.lines();
        EXPECT_TRUE(recognises<TraqmateData>(joinLines(lines, LineEnd::CRLF)));
        EXPECT_TRUE(recognises<TraqmateData>(joinLines(lines.mid(0, 8))));
        QList<QByteArray> lower = lines;
        lower[0] = lower[0].toLower();
        lower[6] = lower[6].toUpper();
        EXPECT_TRUE(recognises<TraqmateData>(joinLines(lower)));
        for (int index : {0, 1, 7}) {
            QList<QByteArray> changed = lines;
            changed[index].replace(", ", ",");
            EXPECT_FALSE(recognises<TraqmateData>(joinLines(changed))) << index;
        }
        EXPECT_FALSE(recognises<TraqmateData>(joinLines(lines.mid(0, 7))));
    }
}

TEST(TraqmateData, ReadsTheSharedHeader) {
    TraqmateFixture f = csvOf({{0, 10}, {0, 11}});
    f.vehicle = "";
    // "10.7" must read as 10, dropping the fraction rather than rounding to 11; the 12.5 s
    // duration is not derived from the two lines but taken from the header.
    f.samplesPerSecond = "10.7";
    auto data = load(f);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Title(), "traqmate.csv");
    EXPECT_EQ(data->mInternalTitle, "Thunderhill  Sam");
    EXPECT_EQ(data->SessionDate(), QDateTime(QDate(2007, 6, 15), QTime(13, 5, 9)));
    EXPECT_EQ(data->SamplesPerSecond(), 10.0);
    EXPECT_DOUBLE_EQ(data->mDurationInSeconds, 12.5);
    // A two-digit year stays year 7 rather than being widened; an overlong day still gives a valid
    // date, while a date with dashes or one without a year is refused.
    f.date = "06/15/07";
    EXPECT_EQ(load(f)->SessionDate().date(), QDate(7, 6, 15));
    f.date = "06/99999999999/2007";
    EXPECT_TRUE(load(f)->SessionDate().isValid());
    for (const char* date : {"2007-06-15", "06/15"}) {
        f.date = date;
        EXPECT_THROW(load(f), DataException) << date;
    }
}

TEST(TraqmateData, DerivesGFromTheChangeOfVelocityInCsvFiles) {
    struct Case {
        const char* what;
        QList<std::pair<double, double>> eastNorth;
        int sample;
        double longG, latG;
    };
    const double turn = 0.05;
    const double speed = std::sqrt(401.0);
    // The angle between (20, 1) and (20, -1), each tipped atan(1/20) either side of due east.
    const double across = 2 * std::atan(1.0 / 20);
    // Worked example: from rest to (3, 4) is a change of 5 ft/s in 0.1 s, 5 × 10 / 32.174 ≈ 1.554
    // g, all of it longitudinal because the change lies along the new direction of travel.
    const Case cases[] = {
        {"standing", {{0, 0}, {0, 0}}, 1, 0, 0},
        {"first moving line", {{0, 0}, {3, 4}}, 1, 5 * 10 / kG, 0},
        {"start from rest", {{0, 0}, {3, 4}}, 0, 0, 0},
        // The first sample has no earlier velocity: a moving start is no change from rest.
        {"moving start takes the next change", {{6, 8}, {9, 12}}, 0, 5 * 10 / kG, 0},
        {"a lone moving line measures no change", {{6, 8}}, 0, 0, 0},
        {"steady straight", {{3, 4}, {3, 4}}, 1, 0, 0},
        {"stop after motion", {{3, 4}, {0, 0}}, 1, -5 * 10 / kG, 0},
        {"clockwise turn",
         {{0, 20}, {20 * std::sin(turn), 20 * std::cos(turn)}},
         1,
         (20 * std::cos(turn) - 20) * 10 / kG,
         20 * std::sin(turn) * 10 / kG},
        // Across due east and due west the north component changes sign: the heading turns
        // by the small angle between the two velocities, not by a half turn.
        {"turn through due east",
         {{20, 1}, {20, -1}},
         1,
         (speed * std::cos(across) - speed) * 10 / kG,
         speed * std::sin(across) * 10 / kG},
        {"turn through due west",
         {{-20, -1}, {-20, 1}},
         1,
         (speed * std::cos(across) - speed) * 10 / kG,
         speed * std::sin(across) * 10 / kG},
        {"due south wobbling",
         {{1e-3, -20}, {-1e-3, -20}},
         1,
         (20 * std::cos(1e-4) - 20) * 10 / kG,
         20 * std::sin(1e-4) * 10 / kG},
    };
    for (const Case& c : cases) {
        auto data = load(csvOf(c.eastNorth));
        ASSERT_TRUE(data) << c.what;
        const AccelDataEntry& s = rawSample(*data, c.sample);
        EXPECT_NEAR(s.LongG(), c.longG, 1e-6) << c.what;
        EXPECT_NEAR(s.LatG(), c.latG, 1e-6) << c.what;
        // Vertical g is fixed at 1 and RPM at 0 in every CSV case.
        EXPECT_EQ(s.VertG(), 1.0);
        EXPECT_EQ(s.RPM(), 0);
    }
}

TEST(TraqmateData, CsvSpeedIsMeasuredAndLinesOfAnotherShapeAreSkippedOrEndTheData) {
    TraqmateFixture f = csvOf({{0, 88}, {0, 88}});
    // The two inserted lines, of another shape, are skipped, and "-1,0" ends the data so the line
    // after it is never read; only the two 88 ft/s lines remain, and 88 ft/s due north is 60 mph
    // with no change between them.
    f.dataLines.insert(1, TraqmateFixture::csvLine(0, 1, 28));
    f.dataLines.insert(2, TraqmateFixture::csvLine(0, 1, 30));
    f.dataLines << "-1,0" << TraqmateFixture::csvLine(0, 10);
    auto data = load(f);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->RawSampleCount(), 2);
    EXPECT_DOUBLE_EQ(rawSample(*data, 1).LongG(), 0.0);
    EXPECT_DOUBLE_EQ(rawSample(*data, 1).MPH(), 60.0);
    EXPECT_TRUE(data->HasTrueMPH());
    EXPECT_EQ(data->GetMaxRPM(), 0);
    // Because speed is measured, SetMPH does not overwrite it: sample 0 still reads 60 mph.
    data->GetSample(0).SetMPH(5);
    EXPECT_DOUBLE_EQ(data->GetSample(0).MPH(), 60.0);
}

TEST(TraqmateData, DerivesGInThePreviousSamplesFrameInTrackvisionFiles) {
    // 60 mph in ft/s, which is 88; degree is π / 180.
    const double fts = 60 * 5280.0 / 3600;
    const double degree = 0.017453292519943;
    struct Case {
        const char* what;
        QList<Velocity> velocities;
        int sample;
        double longG, latG;
    };
    // "from standing" shows the frame: the previous heading is east, so a change to 60 mph south
    // lies wholly across it, giving lat fts × 10 / kG and long 0; across north, 359° to 1° is a 2°
    // turn, not 358°.
    const Case cases[] = {
        // The first sample has no earlier velocity: a moving start is no change from rest.
        {"moving start takes the next change",
         {{60, 30}, {60, 32}},
         0,
         (fts * std::cos(2 * degree) - fts) * 10 / kG,
         fts * std::sin(2 * degree) * 10 / kG},
        {"a lone moving line measures no change", {{60, 30}}, 0, 0, 0},
        {"start from standing", {{0, 90}, {60, 180}}, 0, 0, 0},
        {"steady", {{60, 90}, {60, 90}}, 1, 0, 0},
        {"across north",
         {{60, 359}, {60, 1}},
         1,
         (fts * std::cos(2 * degree) - fts) * 10 / kG,
         fts * std::sin(2 * degree) * 10 / kG},
        {"from standing", {{0, 90}, {60, 180}}, 1, 0, fts * 10 / kG},
    };
    for (const Case& c : cases) {
        auto data = load(trackvisionOf(c.velocities));
        ASSERT_TRUE(data) << c.what;
        EXPECT_NEAR(rawSample(*data, c.sample).LongG(), c.longG, 1e-6) << c.what;
        EXPECT_NEAR(rawSample(*data, c.sample).LatG(), c.latG, 1e-6) << c.what;
    }
}

// A file that starts at speed once showed its whole starting speed as the session's
// largest acceleration, at 0.00 s.
TEST(TraqmateData, AMovingStartGivesNoMaximum) {
    // 10, 11, 14 and 14 ft/s due north at 10 samples a second: the largest change is
    // 3 ft/s, at 0.2 s.
    auto csv = load(csvOf({{0, 10}, {0, 11}, {0, 14}, {0, 14}}));
    ASSERT_TRUE(csv);
    // Sample 0 takes sample 1's change of 1 ft/s rather than counting its starting 10 ft/s as a
    // change from rest.
    EXPECT_NEAR(csv->MaxAccel()->data, 3 * 10 / kG, 1e-9);
    EXPECT_NEAR(csv->MaxAccel()->time, 0.2, 1e-9);
    // 60, 61, 64 and 64 mph due north.
    auto trackvision = load(trackvisionOf({{60, 0}, {61, 0}, {64, 0}, {64, 0}}));
    ASSERT_TRUE(trackvision);
    // For Trackvision, 3 mph is 3 × 5280 / 3600 = 4.4 ft/s, a change made in 0.1 s.
    EXPECT_NEAR(trackvision->MaxAccel()->data, 3 * 5280.0 / 3600 * 10 / kG, 1e-9);
    EXPECT_NEAR(trackvision->MaxAccel()->time, 0.2, 1e-9);
}

// The change a moving start borrows happened at the second sample: where it is the file's
// largest, the maximum lies there, not at 0.00 s where the earliest of equal values would
// put it.
TEST(TraqmateData, TheBorrowedChangeOfAMovingStartIsTheNextSamplesMaximum) {
    const double ftPerSecondPerMph = 5280.0 / 3600;
    const double degree = 0.017453292519943;
    struct Case {
        const char* what;
        QList<Velocity> velocities;
        // Points to the maximum under test, so one loop covers acceleration, braking and left
        // turns.
        AccelData::InfoPointPtr (AccelData::*maximum)() const;
        double g;
    };
    const Case cases[] = {
        // 1.823 g.
        {"speeding up",
         {{60, 0}, {64, 0}, {65, 0}, {65, 0}},
         &AccelData::MaxAccel,
         4 * ftPerSecondPerMph * 10 / kG},
        {"slowing down",
         {{65, 0}, {61, 0}, {60, 0}, {60, 0}},
         &AccelData::MaxBraking,
         4 * ftPerSecondPerMph * 10 / kG},
        {"turning",
         {{60, 0}, {60, 4}, {60, 5}, {60, 5}},
         &AccelData::MaxLeft,
         60 * ftPerSecondPerMph * std::sin(4 * degree) * 10 / kG},
    };
    for (const Case& c : cases) {
        // Turns the same motion into east and north ft/s so that the CSV reader must also put the
        // maximum at 0.1 s: 60 mph at 4° is 88 sin 4° east and 88 cos 4° north.
        QList<std::pair<double, double>> eastNorth;
        for (const Velocity& v : c.velocities) {
            const double fts = v.mph * ftPerSecondPerMph;
            eastNorth.append({fts * std::sin(v.headingDeg * degree), fts * std::cos(v.headingDeg * degree)});
        }
        const auto expectTheSecondSamples = [&c](const AccelData* data, const char* format) {
            ASSERT_TRUE(data) << c.what << ", " << format;
            const AccelData::InfoPointPtr maximum = (data->*c.maximum)();
            EXPECT_NEAR(maximum->data, c.g, 1e-6) << c.what << ", " << format;
            EXPECT_NEAR(maximum->time, 0.1, 1e-9) << c.what << ", " << format;
        };
        expectTheSecondSamples(load(trackvisionOf(c.velocities)).get(), "Trackvision");
        expectTheSecondSamples(load(csvOf(eastNorth)).get(), "CSV");
    }

    // A crop from the second sample on starts with that sample's own change.
    auto data = load(trackvisionOf(cases[0].velocities));
    // After UpdateMaximums, times count from the crop's start, so sample 1's change lies at 0.0 s;
    // restoring start 0 puts it back at 0.1 s.
    data->RawSampleSetStart(1);
    data->UpdateMaximums();
    EXPECT_NEAR(data->MaxAccel()->data, cases[0].g, 1e-6);
    EXPECT_EQ(data->MaxAccel()->time, 0.0);
    data->RawSampleSetStart(0);
    data->UpdateMaximums();
    EXPECT_NEAR(data->MaxAccel()->time, 0.1, 1e-9);
}

TEST(TraqmateData, TrackvisionTakesTimeSpeedAndRpmFromTheLine) {
    TraqmateFixture f = trackvisionOf({{60, 90}});
    // Only the first and last of these data lines become samples, and the line at index 16,
    // replaced by a 9000 RPM line, adds none. Sample 1 rounds 3499.6 to 3500 RPM and takes 60 mph
    // from its line, no change from sample 0; the expected maximum RPM, 7000, is twice the 3500
    // read.
    f.dataLines << TraqmateFixture::trackvisionLine(0.1, 20, 90, 3000, "2")
                << TraqmateFixture::trackvisionLine(0.1, 20, 90, 3000, "1", 27)
                << TraqmateFixture::trackvisionLine(0.2, 60, 90, 3499.6);
    QList<QByteArray> lines = f.lines();
    lines[16] = TraqmateFixture::trackvisionLine(9, 99, 0, 9000);
    auto data = load(joinLines(lines));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->RawSampleCount(), 2);
    EXPECT_EQ(rawSample(*data, 1).RPM(), 3500);
    EXPECT_DOUBLE_EQ(rawSample(*data, 1).MPH(), 60.0);
    EXPECT_NEAR(rawSample(*data, 1).LongG(), 0.0, 1e-9);
    EXPECT_EQ(data->GetMaxRPM(), 7000);
    EXPECT_TRUE(data->HasTrueMPH());
}

TEST(TraqmateData, AHeaderWithoutDataGivesAMessage) {
    TraqmateFixture f;
    // Eight header lines without data, and a zero sample rate, must each throw rather than open an
    // empty session.
    EXPECT_THROW(load(joinLines(f.lines().mid(0, 8))), DataException);
    TraqmateFixture noRate = csvOf({{0, 10}});
    noRate.samplesPerSecond = "0";
    EXPECT_THROW(load(noRate), DataException);
}

// Another logger writes a relative of the Trackvision file (no blanks after the
// header's commas, six fields a line). Given the blanks, its header passes the test;
// its lines are no samples, so it is refused with a message, not opened empty.
TEST(TraqmateData, ARelativeWrittenByAnotherLoggerIsRefusedWithAMessage) {
    // Reads a real file from the real-data folder and adds a blank after every comma of its first
    // eight lines, so that the header test passes and only the body decides.
    QFile real(QStringLiteral(VELMORA_REALDATA_DIR "/traqmate/exit-speed_parking-lot_2020-06-11.csv"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = real.readAll().split('\n');
    ASSERT_GT(lines.size(), 8);
    for (int i = 0; i < 8; ++i) {
        lines[i].replace(",", ", ");
    }
    EXPECT_THROW(load(lines.join('\n')), DataException);
}

#include "gpslog/NMEADataFile.h"
#include "GpsLogFixtures.h"
#include "analysis/SessionEntry.h"
#include "core/InfoPoint.h"
#include "data/DataException.h"
#include "platform/RuntimeException.h"

#include "support/AddressSpaceLimit.h"
#include "support/GTestPrinters.h"
#include <QStringList>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2008, 8, 14), QTime(18, 0), Qt::UTC);

// Exposes what a load leaves in the protected fields.
class LoadedLog : public NMEADataFile {
public:
    LoadedLog() : NMEADataFile(fixedClock(kNow)) {}
    double Duration() const { return mDurationInSeconds; }
    const QString& InternalTitle() const { return mInternalTitle; }
    const NMEADataEntry& Raw(int32_t index) const { return mEntries.at(index); }
    using NMEADataFile::HoldsTwoCompleteSamples;
};

// The same sentence written in lower case, with its checksum made anew.
QByteArray lowerCase(const QByteArray& sentence) {
    return nmea(sentence.mid(1, sentence.indexOf('*') - 1).toLower());
}

QByteArray lines(const QList<QByteArray>& list, const QByteArray& end = "\r\n") {
    return list.join(end) + end;
}

bool holdsTwoCompleteSamples(const QByteArray& content) {
    LogFolder folder;
    QFile file(folder.Write("log.nmea", content).AbsolutePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return LoadedLog().HoldsTwoCompleteSamples(file);
}

// Two complete samples make a file a log whatever else it holds (for a log of sentences, see below).
TEST(NMEADataFileTest, CountsTwoCompleteSamples) {
    const QByteArray fix1 = rmc(43200, 90, 50), fix2 = rmc(43201, 90, 50), fix3 = rmc(43202, 90, 50);
    const QByteArray gga = nmea("GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    const QByteArray gsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39";
    const QByteArray triple1 = loggerRecord(43200.0, 0, 0, 1), triple2 = loggerRecord(43200.1, 0, 0, 1);
    const QByteArray mqgga = triple2.split('\r').front();
    struct Case {
        const char* what;
        QByteArray content;
        bool mine;
    } cases[] = {
        {"empty file", "", false},
        {"text without sentences", "hello\nworld\n", false},
        {"positions without speed", lines({gga, gsa, gga, gsa}), false},
        {"one fix", lines({gga, fix1, gsa}), false},
        {"two fixes", lines({fix1, gga, fix2}), true},
        {"lone CR line ends", lines({fix1, fix2}, "\r"), true},
        {"LF line ends, no final one", fix1 + "\n" + fix2, true},
        {"two logger records", lines({triple1, triple2}), true},
        {"lower-case logger record",
         lines({triple1, lowerCase(mqgga), lowerCase(triple2.split('\n')[1].trimmed()),
                lowerCase(triple2.split('\n')[2].trimmed())}),
         true},
        {"logger record cut after its first line", lines({triple1, mqgga}), false},
        {"logger position followed by two lines of noise", lines({triple1, mqgga, "noise", "noise"}), false},
        {"logger record cut after its second line", lines({triple1, mqgga, triple2.split('\n')[1].trimmed()}),
         false},
        // The line after an MQGGA that gives a sentence of its own takes both down.
        {"fix inside a logger record", lines({mqgga, fix1, fix2}), false},
        {"fix inside a logger record, two more after", lines({mqgga, fix1, fix2, fix3}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holdsTwoCompleteSamples(c.content), c.mine) << c.what;
    }
    // A valid sentence too short for its parser makes the count impossible.
    EXPECT_THROW(holdsTwoCompleteSamples(lines({fix1, nmea("GPRMC,120000,A,4807")})), OutOfBoundsException);
    LoadedLog log;
    bool cancelled = true;
    EXPECT_FALSE(log.IsMyFile(FolderItem("/nonexistent/log.nmea"), cancelled));
    EXPECT_FALSE(cancelled);
}

// What the reader search makes of a file: nothing when the log reader leaves it to the readers after it
// (the delimited-text import is the last), else the message its load ends with ("opened" when it opens).
std::optional<QString> claimAndLoad(const QByteArray& content) {
    LogFolder folder;
    LoadedLog log;
    bool cancelled = true;
    const FolderItem file = folder.Write("drive.nmea", content);
    const bool mine = log.IsMyFile(file, cancelled);
    EXPECT_FALSE(cancelled);
    if (!mine) {
        return std::nullopt;
    }
    try {
        log.ReadFile(file);
    } catch (const RuntimeException& e) {
        return e.message();
    }
    return QStringLiteral("opened");
}

// A log of sentences is no delimited text: one that gives no fix is the log reader's to refuse, saying why
// and naming the sentences it reads, where the import would show its sentences as columns.
TEST(NMEADataFileTest, ALogOfSentencesWithoutFixesIsRefusedSayingWhy) {
    const QByteArray fix1 = rmc(43200, 90, 50), fix2 = rmc(43201, 90, 50);
    const auto withoutChecksum = [](const QByteArray& sentence) {
        return sentence.left(sentence.indexOf('*'));
    };
    const auto wrongChecksum = [](const QByteArray& sentence) {
        return sentence.chopped(2) + (sentence.endsWith("00") ? "01" : "00");
    };
    const auto talker = [](const QByteArray& sentence, const QByteArray& name) {
        return nmea(name + sentence.mid(6, sentence.indexOf('*') - 6));
    };
    const QByteArray gga = nmea("GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    const QByteArray gsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39";
    const QByteArray mqgga = loggerRecord(43200.0, 0, 0, 1).split('\r').front();
    const QString name = "\"drive.nmea\"";
    const QByteArray noFix = nmea("GPRMC,120000.00,V,4807.038,N,01131.000,E,0.0,0.0,140808,,");
    struct Case {
        const char* what;
        QByteArray content;
        QStringList saying;
    } cases[] = {
        {"fixes of the multi-constellation talker",
         lines({"# receiver: u-blox", talker(fix1, "GNRMC"), talker(gga, "GNGGA"), talker(fix2, "GNRMC")}),
         {name, "$GPRMC", "$GNRMC"}},
        {"a blank line after each sentence",
         lines({talker(fix1, "GNRMC"), talker(fix2, "GNRMC")}, "\r\n\r\n"),
         {name, "$GPRMC", "$GNRMC"}},
        {"time stamps before the sentences",
         lines({"12:00:00.1 " + talker(fix1, "GNRMC"), "12:00:01.1 " + talker(fix2, "GLRMC")}),
         {name, "$GPRMC", "$GNRMC and $GLRMC"}},
        {"no RMC", lines({gga, gsa, gga, gsa}), {name, "$GPRMC", "no RMC"}},
        {"RMC without checksums",
         lines({withoutChecksum(fix1), gga, withoutChecksum(fix2)}),
         {name, "$GPRMC", "checksum"}},
        {"RMC with wrong checksums",
         lines({wrongChecksum(fix1), gga, wrongChecksum(fix2)}),
         {name, "$GPRMC", "checksum"}},
        {"no valid fix", lines({noFix, gga, noFix}), {name, "$GPRMC", "valid fix"}},
        {"one fix", lines({gga, fix1, gsa}), {name, "doesn't have a enough"}},
        {"logger records cut short", lines({mqgga, mqgga}), {name, "doesn't have a enough"}},
        {"a sentence too short for its fields", lines({fix1, nmea("GPRMC,120000,A,4807")}), {"no field"}},
    };
    for (const Case& c : cases) {
        const std::optional<QString> message = claimAndLoad(c.content);
        ASSERT_TRUE(message) << c.what << ": left to the import";
        for (const QString& words : c.saying) {
            EXPECT_TRUE(message->contains(words)) << c.what << ": " << message->toStdString();
        }
    }
    EXPECT_EQ(claimAndLoad(lines({gga, fix1, fix2})), "opened");
    for (const QByteArray& text :
         {QByteArray(), QByteArray("hello\nworld\n"), QByteArray("Time,Speed\n0,12\n1,13\n"),
          QByteArray("Item,Price\nA,$GPRMC\nB,$4.50\n"),
          lines({"Time,Sentence", "0," + fix1, "1,text", "2,text"})}) {
        EXPECT_FALSE(claimAndLoad(text)) << text.toStdString();
    }
}

// Loads the content and hands back the log; a load error fails the test.
std::unique_ptr<LoadedLog> load(const QByteArray& content, const QString& name = "drive.nmea") {
    LogFolder folder;
    auto log = std::make_unique<LoadedLog>();
    log->ReadFile(folder.Write(name, content));
    log->RawSampleSetStart(0);
    log->RawSampleSetEnd(log->RawSampleCount() - 1);
    return log;
}

QString loadError(const QByteArray& content, const QString& name = "drive.nmea") {
    try {
        load(content, name);
    } catch (const RuntimeException& e) {
        return e.className() + ": " + e.message();
    }
    return "loaded";
}

QByteArray steadyDrive(int fixes, double rate, double start = 43200) {
    QList<QByteArray> list;
    for (int i = 0; i < fixes; ++i) {
        list << rmc(start + i / rate, 0, 88);
    }
    return lines(list);
}

// Fixes at the given times (seconds of the day), heading north at 88 ft/s.
QByteArray fixesAt(const QList<double>& times) {
    QList<QByteArray> list;
    for (const double t : times) {
        list << rmc(t, 0, 88);
    }
    return lines(list);
}

// Every `step` seconds from noon, `count` fixes.
QList<double> everySeconds(double step, int count) {
    QList<double> times;
    for (int i = 0; i < count; ++i) {
        times << 43200 + i * step;
    }
    return times;
}

TEST(NMEADataFileTest, TimeBaseAndSessionFields) {
    const QString refused =
        "DataException: The file \"drive.nmea\" doesn't have a enough acceleration data to be usable.";
    QList<double> twoLost = everySeconds(1, 1241);
    twoLost.removeAt(900);
    twoLost.removeAt(300);
    // RMC times are whole seconds: 601 fixes at 10 Hz span 60 s, 21 at 20 Hz span 1 s.
    struct Case {
        const char* what;
        QByteArray content;
        double duration;
        int samplesPerSecond; // 0: refused
    } cases[] = {
        {"10 Hz", steadyDrive(601, 10), 60, 10},
        {"a short log counts its rate high", steadyDrive(21, 20), 1, 21},
        {"1 Hz with two fixes lost", fixesAt(twoLost), 1240, 1},
        {"one fix every two seconds", fixesAt(everySeconds(2, 31)), 60, 1},
        {"one fix every three seconds", fixesAt(everySeconds(3, 21)), 60, 0},
        {"two fixes three seconds apart", fixesAt(everySeconds(3, 2)), 3, 0},
        {"all fixes in one second", fixesAt({43200.1, 43200.5}), 0, 0},
        {"the last fix before the first", fixesAt({43205, 43201, 43200}), -5, 0},
    };
    for (const Case& c : cases) {
        if (c.samplesPerSecond < 1) {
            EXPECT_EQ(loadError(c.content), refused) << c.what;
            continue;
        }
        const auto log = load(c.content);
        EXPECT_DOUBLE_EQ(log->Duration(), c.duration) << c.what;
        EXPECT_EQ(log->SamplesPerSecond(), c.samplesPerSecond) << c.what;
    }
    const auto log = load(steadyDrive(601, 10));
    EXPECT_EQ(log->Title(), "drive.nmea");
    EXPECT_EQ(log->InternalTitle(), "drive.nmea");
    EXPECT_EQ(log->GetMaxRPM(), 0);
    EXPECT_EQ(log->SessionDate(), QDateTime(QDate(2008, 8, 14), QTime(12, 0), Qt::UTC));
    EXPECT_TRUE(log->HasTruePosition());
    EXPECT_TRUE(log->HasTrueMPH());
    EXPECT_FALSE(log->HasRPMData());
    const NMEADataEntry& sample = log->Raw(300);
    EXPECT_NEAR(sample.MPH(), 60, 1e-6); // 88 ft/s
    EXPECT_NEAR(sample.North(), 48.1173, 1e-9);
    EXPECT_NEAR(sample.East(), 11.5167, 1e-9);
    EXPECT_DOUBLE_EQ(sample.VertG(), 1.0);
    EXPECT_NEAR(sample.LongG(), 0, 1e-9);
    EXPECT_NEAR(sample.LatG(), 0, 1e-9);
}

// A 20-minute drive from a 1 Hz receiver that lost three fixes, one of them right
// after the fastest moment, still opens as 1 Hz with every fix and its top speed.
TEST(NMEADataFileTest, OneHertzLogWithLostFixesKeepsItsTopSpeed) {
    QList<QByteArray> list;
    for (int i = 0; i <= 1200; ++i) {
        if (i == 200 || i == 601 || i == 1000) {
            continue;
        }
        const double feetPerSecond = 110 - std::abs(i - 600) / 6.0; // 75 mph at 600 s
        list << rmc(43200 + i, 0, feetPerSecond, 48.1173 + i * 0.0002);
    }
    const auto log = load(lines(list));
    EXPECT_EQ(log->SamplesPerSecond(), 1);
    // Each fix at its own second: the three lost ones are filled in, nothing after them comes early.
    EXPECT_EQ(log->RawSampleCount(), 1201);
    double top = 0;
    for (int i = 0; i < log->RawSampleCount(); ++i) {
        top = std::max(top, log->Raw(i).MPH());
    }
    EXPECT_NEAR(top, 75, 1e-6);
    ASSERT_TRUE(log->GetMaxSpeed());
    EXPECT_NEAR(log->GetMaxSpeed()->data, 75, 1e-6);
}

TEST(NMEADataFileTest, AStretchOfInvalidFixesKeepsEachFixAtItsOwnTime) {
    // 90 s at 1 Hz heading north at 50 ft/s; fixes 40 to 59 are void (a tunnel).
    constexpr double feetPerDegree = 364812.75;
    QList<QByteArray> list;
    for (int i = 0; i < 90; ++i) {
        QByteArray fix = rmc(43200 + i, 0, 50, 48.1173 + i * 50 / feetPerDegree);
        if (i >= 40 && i < 60) {
            fix = nmea(fix.mid(1, fix.indexOf('*') - 1).replace(",A,", ",V,"));
        }
        list << fix;
    }
    const auto log = load(lines(list));
    EXPECT_EQ(log->SamplesPerSecond(), 1);
    ASSERT_EQ(log->RawSampleCount(), 90);
    EXPECT_NEAR(log->Duration(), 89, 1e-9);
    // The last fix is the last sample, 89 s on; the gap is filled between the fixes either side of it.
    EXPECT_NEAR(log->Raw(89).North(), 48.1173 + 89 * 50 / feetPerDegree, 1e-7);
    EXPECT_NEAR(log->Raw(50).North(), 48.1173 + 50 * 50 / feetPerDegree, 1e-7);
    EXPECT_NEAR(log->Raw(50).MPH(), 50 * 3600.0 / 5280, 1e-6);
}

// Two minutes north at 50 ft/s, with two corrupted fixes that their checksum passes: a speed, a course or a
// position no receiver reports. Each is passed over as a void fix is, so the run keeps its top speed, its
// path and its steady g.
TEST(NMEADataFileTest, FixesNoReceiverCanReportArePassedOver) {
    constexpr double feetPerDegree = 364812.75;
    struct Corruption {
        int field;
        QByteArray value;
    };
    const std::array<Corruption, 2> cases[] = {
        {{{7, "1e300"}, {3, "9990.0000"}}}, {{{7, "nan"}, {7, "-5.0"}}},  {{{7, "1e400"}, {7, "inf"}}},
        {{{8, "1e300"}, {8, "-270.0"}}},    {{{8, "450.0"}, {8, "nan"}}},
    };
    for (const auto& corruptions : cases) {
        const std::string what = (corruptions[0].value + ", " + corruptions[1].value).toStdString();
        QList<QByteArray> list;
        for (int i = 0; i <= 120; ++i) {
            QByteArray fix = rmc(43200 + i, 0, 50, 48.1173 + i * 50 / feetPerDegree);
            if (i == 40 || i == 80) {
                QList<QByteArray> fields = fix.mid(1, fix.indexOf('*') - 1).split(',');
                const Corruption& c = corruptions[i == 40 ? 0 : 1];
                fields[c.field] = c.value;
                fix = nmea(fields.join(','));
            }
            list << fix;
        }
        auto log = load(lines(list));
        EXPECT_EQ(log->RawSampleCount(), 121) << what;
        log->UpdateMaximums();
        ASSERT_TRUE(log->GetMaxSpeed()) << what;
        EXPECT_NEAR(log->GetMaxSpeed()->data, 50 * 3600.0 / 5280, 1e-6) << what;
        for (const AccelData::InfoPointPtr& g :
             {log->MaxAccel(), log->MaxBraking(), log->MaxLeft(), log->MaxRight()}) {
            ASSERT_TRUE(g) << what;
            EXPECT_LT(std::abs(g->data), 0.01) << what << " at " << g->time;
        }
        for (const bool useLocation : {true, false}) {
            const ComputedPoints points = SessionEntry::CalcFullDataPoints(log.get(), useLocation, 0, 1);
            ASSERT_EQ(points.size(), 121u) << what;
            EXPECT_NEAR(points.back().distance, 50 * 120, 0.02 * 50 * 120)
                << what << " location " << useLocation;
        }
    }
}

TEST(NMEADataFileTest, ALogThatStartsMovingCoversItsDistanceFromTheStart) {
    // A minute of cruising north at 60 mph (88 ft/s), 1 Hz, from the first fix.
    constexpr double feetPerDegree = 364812.75;
    QList<QByteArray> list;
    for (int i = 0; i <= 60; ++i) {
        list << rmc(43200 + i, 0, 88, 48.1173 + i * 88 / feetPerDegree);
    }
    auto log = load(lines(list));
    log->RawSampleSetStart(0);
    log->RawSampleSetEnd(log->RawSampleCount() - 1);
    log->UpdateMaximums();
    for (const bool useLocation : {true, false}) {
        const ComputedPoints points = SessionEntry::CalcFullDataPoints(log.get(), useLocation, 0, 1);
        ASSERT_EQ(points.size(), 61u);
        EXPECT_NEAR(points.back().distance, 88 * 60, 0.02 * 88 * 60) << "location " << useLocation;
    }
}

// A car on a circle of radius r at speed v pulls v^2 / r sideways, towards the
// centre: to the right when it turns clockwise.
TEST(NMEADataFileTest, CircleDriveGivesCentripetalG) {
    struct Case {
        double radiusFeet;
        double feetPerSecond;
        double turn; // +1 clockwise (right), -1 anticlockwise (left)
    } cases[] = {{300, 60, 1}, {300, 60, -1}, {1000, 120, 1}};
    for (const Case& c : cases) {
        QList<QByteArray> list;
        const double rate = 10;
        for (int i = 0; i < 600; ++i) {
            const double t = i / rate;
            const double heading =
                std::fmod(720 + c.turn * c.feetPerSecond * t / c.radiusFeet * 180 / M_PI, 360);
            list << rmc(43200 + t, heading, c.feetPerSecond);
        }
        const auto log = load(lines(list));
        ASSERT_EQ(log->SamplesPerSecond(), 10);
        const double expected = c.turn * c.feetPerSecond * c.feetPerSecond / (c.radiusFeet * 32.174);
        for (int i = 20; i < 600; i += 37) {
            EXPECT_NEAR(log->Raw(i).LatG(), expected, 1e-3 * std::abs(expected)) << c.radiusFeet << " " << i;
            EXPECT_NEAR(log->Raw(i).LongG(), 0, 0.01);
            EXPECT_NEAR(log->Raw(i).VertG(), 1.0, 1e-9);
        }
    }
}

TEST(NMEADataFileTest, SpeedingUpGivesLongitudinalG) {
    // 3.2174 ft/s more every tenth of a second is 1 g.
    QList<QByteArray> list;
    for (int i = 0; i < 101; ++i) {
        list << rmc(43200 + i / 10.0, 45, 20 + 3.2174 * i);
    }
    const auto log = load(lines(list));
    ASSERT_EQ(log->SamplesPerSecond(), 10);
    for (int i = 20; i < 101; i += 13) {
        EXPECT_NEAR(log->Raw(i).LongG(), 1.0, 1e-6);
        EXPECT_NEAR(log->Raw(i).LatG(), 0, 1e-6);
    }
}

// A log that starts while driving: 60 mph due north for 3 s, braking at 0.5 g to a
// stop, 3 s standing, then pulling away at 0.3 g for 5 s and cruising for 3 s; 10 Hz.
struct DriveFromSpeed {
    QByteArray log;
    int pullAway = 0; // the first sample that is faster than standing still
    double finalFeetPerSecond = 0;
    double feetAfterPullAway = 0;
};

DriveFromSpeed driveFromSpeed() {
    constexpr double rate = 10, feetPerDegree = 364812.75;
    DriveFromSpeed drive;
    QList<QByteArray> list;
    double speed = 88, lat = 48.1173;
    auto fix = [&](double change) {
        speed = std::max(0.0, speed + change * 32.174 / rate);
        if (speed > 0 && drive.pullAway > 0) {
            drive.feetAfterPullAway += speed / rate;
        }
        list << rmc(43200 + list.size() / rate, 0, speed, lat);
        lat += speed / rate / feetPerDegree;
    };
    for (int i = 0; i < 30; ++i) {
        fix(0);
    }
    while (speed > 0) {
        fix(-0.5);
    }
    for (int i = 0; i < 30; ++i) {
        fix(0);
    }
    drive.pullAway = int(list.size());
    for (int i = 0; i < 50; ++i) {
        fix(0.3);
    }
    for (int i = 0; i < 30; ++i) {
        fix(0);
    }
    drive.log = lines(list);
    drive.finalFeetPerSecond = speed;
    return drive;
}

TEST(NMEADataFileTest, LogStartingInMotionHasNoSpikeAtItsStart) {
    const DriveFromSpeed drive = driveFromSpeed();
    LogFolder folder;
    LoadedLog log;
    log.ReadFile(folder.Write("drive.nmea", drive.log));
    ASSERT_EQ(log.SamplesPerSecond(), 10);
    EXPECT_NEAR(log.Raw(0).LongG(), 0, 0.01);
    EXPECT_NEAR(log.Raw(0).LatG(), 0, 0.01);
    for (int32_t i = 0; i < log.RawSampleCount(); ++i) {
        EXPECT_LE(std::abs(log.Raw(i).LongG()), 0.55) << i;
        EXPECT_LE(std::abs(log.Raw(i).LatG()), 0.01) << i;
    }
    // The run starts where the car pulls away and goes on to the end of the log.
    EXPECT_GE(log.RawSampleStart(), drive.pullAway - 3);
    EXPECT_LE(log.RawSampleStart(), drive.pullAway);
    EXPECT_EQ(log.RawSampleEnd(), log.RawSampleCount() - 1);
    ASSERT_TRUE(log.MaxAccel());
    EXPECT_NEAR(log.MaxAccel()->data, 0.3, 0.02);

    // Speed and distance integrated from the g over the run match the drive.
    const ComputedPoints points = SessionEntry::CalcFullDataPoints(&log, true, 0, 1);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.back().fps, drive.finalFeetPerSecond, 0.03 * drive.finalFeetPerSecond);
    EXPECT_NEAR(points.back().distance, drive.feetAfterPullAway, 0.05 * drive.feetAfterPullAway);
    EXPECT_NEAR(points.back().mph, drive.finalFeetPerSecond * 3600 / 5280, 1e-6);
}

// A logger mounted in the car at some rotation, reporting 1000 counts per g.
struct Mounting {
    double m[3][3]; // columns: the car's forward, right and down axes in the logger's axes

    // Logger reading (longitudinal, lateral, vertical) of the car's (forward, right, down) g.
    std::array<double, 3> Reading(double forward, double right, double down) const {
        std::array<double, 3> r{};
        for (int row = 0; row < 3; ++row) {
            r[row] = 1000 * (m[row][0] * forward + m[row][1] * right + m[row][2] * down);
        }
        return r;
    }
};

// A rotation by `angle` about the unit axis (x, y, z).
Mounting rotation(double x, double y, double z, double angle) {
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
             {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
             {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

struct CarG {
    double forward, right, down;
};

QByteArray loggerDrive(const Mounting& mounting, const std::vector<CarG>& phases, double start = 43200) {
    QList<QByteArray> list;
    int sample = 0;
    for (const CarG& g : phases) {
        for (int i = 0; i < 10; ++i, ++sample) {
            const auto r = mounting.Reading(g.forward, g.right, g.down);
            // MQGGG lists lateral, longitudinal, vertical.
            list << loggerRecord(std::fmod(start + sample / 10.0, 86400), r[1], r[0], r[2], 90, 72);
        }
    }
    return lines(list);
}

TEST(NMEADataFileTest, LoggerCalibrationGivesCarG) {
    const std::vector<CarG> braking = {{0, 0, 1}, {-0.9, 0, 1}, {0, 0.9, 1}, {0, -0.4, 1}, {0, 0, 1}};
    const std::vector<CarG> accelerating = {{0, 0, 1}, {0.9, 0, 1}, {0, 0.9, 1}, {0.3, -0.4, 1}, {0, 0, 1}};
    // The logger's second axis points roughly forward: the first lean tells whether it
    // was speeding up or braking.
    const Mounting tilted = rotation(0.48, 0.6, 0.64, 0.5);
    const Mounting sideways = rotation(0, 0, 1, 1.2);
    for (const Mounting& mounting : {tilted, sideways}) {
        for (const auto& phases : {braking, accelerating}) {
            const auto log = load(loggerDrive(mounting, phases));
            ASSERT_EQ(log->RawSampleCount(), 50);
            EXPECT_EQ(log->SamplesPerSecond(), 10);
            for (int i = 0; i < 50; ++i) {
                const CarG& g = phases[i / 10];
                EXPECT_NEAR(log->Raw(i).LongG(), g.forward, 1e-9) << i;
                EXPECT_NEAR(log->Raw(i).LatG(), g.right, 1e-9) << i;
                EXPECT_NEAR(log->Raw(i).VertG(), g.down, 1e-9) << i;
            }
            EXPECT_NEAR(log->Raw(0).MPH(), 72 / 1.609344, 1e-9); // km/h by its unit letter
            EXPECT_DOUBLE_EQ(log->Raw(0).HeadingDeg(), 90);
        }
    }
}

TEST(NMEADataFileTest, LoggerLogAcrossMidnightKeepsGoingForward) {
    const std::vector<CarG> phases = {{0, 0, 1}, {0.9, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const auto log = load(loggerDrive(rotation(0, 0, 1, 0), phases, 86400 - 2.05));
    EXPECT_EQ(log->SamplesPerSecond(), 10);
    EXPECT_NEAR(log->Duration(), 3.9, 1e-9);
    EXPECT_EQ(log->SessionDate(), QDateTime(QDate(2008, 8, 14), QTime(23, 59, 57, 950), Qt::UTC));
}

TEST(NMEADataFileTest, LoggerLogsThatCannotBeCalibratedAreRefused) {
    const Mounting level = rotation(0, 0, 1, 0);
    const QString noMotion =
        "DataException: The file \"drive.nmea\" doesn't have a enough acceleration data to be usable.";
    QByteArray onlySecondToLastLeans = loggerDrive(level, {{0, 0, 1}, {0, 0, 1}});
    onlySecondToLastLeans += loggerRecord(43202.0, 0, 900, 1000) + "\r\n" + loggerRecord(43202.1, 0, 0, 1000);
    QByteArray zeroReading = loggerDrive(level, {{0, 0, 1}});
    zeroReading += loggerRecord(43201.0, 0, 0, 0) + "\r\n" + loggerDrive(level, {{0, 0, 1}}, 43201.1);
    QByteArray allInHalfASecond;
    for (int i = 0; i < 5; ++i) {
        allInHalfASecond += loggerRecord(43200 + i / 10.0, 0, i * 500, 1000) + "\r\n";
    }
    struct Case {
        const char* what;
        QByteArray content;
        QString error;
    } cases[] = {
        {"never leans", loggerDrive(level, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), noMotion},
        {"only the second-to-last sample leans", onlySecondToLastLeans, noMotion},
        {"every sample within half a second", allInHalfASecond, noMotion},
        {"zero reading", zeroReading,
         "DataException: The file \"drive.nmea\" has acceleration readings from which the logger's mounting "
         "in "
         "the car cannot be worked out."},
        {"logger records mixed with fixes", loggerDrive(level, {{0, 0, 1}, {0.9, 0, 1}}) + rmc(43203, 0, 10),
         "KeyNotFoundException: A sample of the log has no acceleration readings, unlike the first one."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadError(c.content), c.error) << c.what;
    }
}

TEST(NMEADataFileTest, GpsDerivedWhenTheFirstSampleIsAFix) {
    // Logger records after a first RMC fix are read for their position and speed only.
    const QByteArray content = lines({rmc(43199, 0, 30), rmc(43199.5, 0, 30)}) +
                               loggerDrive(rotation(0, 0, 1, 0), {{0, 0, 1}, {0.5, 0, 1}}, 43200);
    const auto log = load(content);
    EXPECT_EQ(log->RawSampleCount(), 22);
    EXPECT_NEAR(log->Raw(21).VertG(), 1.0, 1e-9);
}

} // namespace

// Ten million fixes of one instant took 4 GB before the refusal; the refusal must come from counting them.
TEST(NMEADataFileTest, LogRefusedForItsRateIsRefusedBeforeItsSamplesAreBuilt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own";
#endif
    LogFolder folder;
    const QByteArray fix = rmc(43200, 90, 88) + "\r\n";
    QByteArray log;
    log.reserve(fix.size() * 250000);
    for (int i = 0; i < 250000; ++i) {
        log += fix;
    }
    const FolderItem file = folder.Write("stuck.nmea", log);
    log.clear();
    log.squeeze();
    ASSERT_GT(250000 * sizeof(NMEASentence), size_t(48) << 20) << "samples larger than the limit below";

    NMEADataFile reader(fixedClock(QDateTime(QDate(2008, 8, 14), QTime(12, 0), Qt::UTC)));
    QString refusal;
    {
        const AddressSpaceLimit limit(24 << 20);
        try {
            reader.ReadFile(file);
        } catch (const DataException& error) {
            refusal = error.message();
        } catch (const std::bad_alloc&) {
            refusal = "out of memory";
        }
    }
    EXPECT_EQ(refusal, "The file \"stuck.nmea\" doesn't have a enough acceleration data to be usable.");
}

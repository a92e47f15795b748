#include "GpsReceiverSimulator.h"
#include "analysis/SessionEntry.h"
#include "core/InfoPoint.h"
#include "gpslog/NMEA_XMLAccelData.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "gpsrecorder/GpsRecorder.h"
#include "gpsrecorder/NMEAData.h"
#include "support/ScopedPrefs.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kDrive = QStringLiteral(VELMORA_REALDATA_DIR "/nmea/josm_2008-08-14_drive_20min.nmea");
constexpr double kMphPerFootPerSecond = 3600.0 / 5280.0;
constexpr double kEarthRadiusFeet = 6371008.8 / 0.3048; // the mean radius
constexpr double kPi = 3.14159265358979323846;

double greatCircleFeet(const SimulatedFix& a, const SimulatedFix& b) {
    const double toRadians = kPi / 180;
    const double h = std::pow(std::sin((b.latitude - a.latitude) * toRadians / 2), 2) +
                     std::cos(a.latitude * toRadians) * std::cos(b.latitude * toRadians) *
                         std::pow(std::sin((b.longitude - a.longitude) * toRadians / 2), 2);
    return 2 * kEarthRadiusFeet * std::asin(std::sqrt(h));
}

// Plays the fixes under a test clock through the receiver into the recorder, one batch per fix as the GPS
// Status window queues them (a sample once the receiver has taken a fix's sentences); returns the
// recordings' files in the order they were made.
QStringList record(const std::vector<SimulatedFix>& fixes, const QTemporaryDir& folder) {
    TestClock clock;
    NMEAData receiver(
        nullptr, [&clock] { return clock(); },
        [] { return QDateTime(QDate(2008, 8, 14), QTime(16, 0), Qt::UTC); });
    receiver.UseUnits(NMEAData::kUnitsFeet);
    int minute = 0;
    GpsRecorder recorder([&minute] { return QDateTime(QDate(2008, 8, 14), QTime(16, minute++, 0)); });
    recorder.SetSaveFolder(FolderItem(folder.path()), false);
    double lastChange = -1;
    for (const SimulatedFix& fix : fixes) {
        clock.setSeconds(fix.time);
        receiver.ReceiveData(fix.sentences);
        if (receiver.Locked() && receiver.LastChangeMicroseconds() != lastChange) {
            lastChange = receiver.LastChangeMicroseconds();
            recorder.OnBatch({{lastChange / 1e6, receiver.Longitude(), receiver.Latitude(),
                               receiver.Altitude(), receiver.Heading(), receiver.Velocity()}},
                             fix.time, false);
        }
    }
    recorder.Finish();
    QStringList files;
    for (const QFileInfo& info : QDir(folder.path()).entryInfoList({"*.gps"}, QDir::Files, QDir::Name)) {
        files << info.absoluteFilePath();
    }
    return files;
}

// The last fix below 1 ft/s before the first at 20 ft/s or more: where the drive's recording begins.
size_t launchFix(const std::vector<SimulatedFix>& fixes) {
    size_t fast = 0;
    while (fixes[fast].speed < 20) {
        ++fast;
    }
    size_t standing = fast;
    while (fixes[standing].speed >= 1) {
        --standing;
    }
    return standing;
}

// The data table's 60-foot time (from the default rollout of one foot) and the speed there.
struct SixtyFoot {
    double seconds;
    double mph;
};

// The recording, opened as a session, holds fixes[first, first + count) at their positions, with the fixes'
// speeds for its speed, its top speed and its distance, from time 0 at the first, and its 60-foot point is
// the one given.
void expectSessionAsLogged(const QString& path, const std::vector<SimulatedFix>& fixes, size_t first,
                           size_t count, int32_t rate, SixtyFoot expected) {
    const FolderItem file(path);
    auto session = std::make_shared<NMEA_XMLAccelData>();
    bool cancelled = false;
    ASSERT_TRUE(session->IsMyFile(file, cancelled));
    session->ReadFile(file);
    EXPECT_EQ(session->SamplesPerSecond(), rate);
    ASSERT_EQ(session->RawSampleCount(), int32_t(count));
    EXPECT_EQ(NMEA_XMLDataFile(file).Entry(0, {"timeFromStart"})->Value("timeFromStart").toDouble(), 0);
    session->RawSampleSetStart(0);
    session->RawSampleSetEnd(int32_t(count) - 1);
    session->UpdateMaximums();
    const ComputedPoints points = SessionEntry::CalcFullDataPoints(session.get(), true, 0, 1);

    double topMph = 0;
    double feet = 0;
    for (size_t i = 0; i < count; ++i) {
        const SimulatedFix& fix = fixes[first + i];
        const double mph = fix.speed * kMphPerFootPerSecond;
        ASSERT_NEAR(session->GetSample(int32_t(i)).North(), fix.latitude, 1e-6) << "sample " << i;
        ASSERT_NEAR(session->GetSample(int32_t(i)).East(), fix.longitude, 1e-6) << "sample " << i;
        ASSERT_NEAR(points[i].mph, mph, 0.1) << "sample " << i;
        topMph = std::max(topMph, mph);
        if (i > 0) {
            feet += greatCircleFeet(fixes[first + i - 1], fix);
        }
    }
    EXPECT_NEAR(session->GetMaxSpeed()->data, topMph, 0.1);
    EXPECT_NEAR(points.back().distance, feet, 0.02 * feet);

    // The data table's 60-foot time and speed, with the default rollout.
    ScopedPrefs prefs;
    SessionEntry entry(session, 540, 440, true);
    const std::optional<DataPoint> sixtyFoot = entry.Get60FootPoint();
    ASSERT_TRUE(sixtyFoot);
    EXPECT_NEAR(sixtyFoot->time, expected.seconds, 0.001);
    EXPECT_NEAR(sixtyFoot->mph, expected.mph, 0.001);
}

} // namespace

// Twenty minutes of real driving at 1 Hz: every drive becomes a readable recording at the receiver's rate,
// and the first opens as the log has it, from the standing fix before its launch. Worked out from the log's
// RMC fields by a separate script: the launch's standing fix is the log's 286th fix (index 285), and the
// recording holds 760 fixes, to the one at which the stop armed by the fix at index 1014 fell due. Its
// 60-foot point: 4.655 s and 18.342 mph.
TEST(RealLog, ARealDriveAtOneHertzIsRecordedFromItsStandingFixWithTheLogsSpeeds) {
    const std::vector<SimulatedFix> fixes = logFixes(kDrive);
    ASSERT_EQ(fixes.size(), 1241u);
    ASSERT_EQ(launchFix(fixes), 285u);
    QTemporaryDir folder;
    const QStringList files = record(fixes, folder);
    ASSERT_GE(files.size(), 2);
    for (const QString& file : files) {
        NMEA_XMLAccelData session;
        session.ReadFile(FolderItem(file));
        EXPECT_EQ(session.SamplesPerSecond(), 1) << file.toStdString();
        EXPECT_GT(session.RawSampleCount(), 30) << file.toStdString();
    }
    expectSessionAsLogged(files[0], fixes, 285, 760, 1, {4.655, 18.342});
}

// The drive's launch and the three minutes after it from a 10 Hz receiver (the log's fixes interpolated),
// the recording ended when the window closed. Its 60-foot point, pinned as the data table first gave it:
// 4.691 s and 16.301 mph.
TEST(RealLog, ARealDriveAtTenHertzIsRecordedFromItsStandingFixWithTheLogsSpeeds) {
    const std::vector<SimulatedFix> logged = logFixes(kDrive);
    ASSERT_GT(logged.size(), 460u);
    const std::vector<SimulatedFix> fixes =
        interpolatedFixes(std::vector<SimulatedFix>(logged.begin() + 250, logged.begin() + 460), 10);
    QTemporaryDir folder;
    const QStringList files = record(fixes, folder);
    ASSERT_EQ(files.size(), 1);
    const size_t first = launchFix(fixes);
    expectSessionAsLogged(files[0], fixes, first, fixes.size() - first, 10, {4.691, 16.301});
}

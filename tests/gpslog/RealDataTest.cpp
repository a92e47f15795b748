#include "analysis/SessionEntry.h"
#include "gpslog/NMEADataFile.h"
#include "gpslog/NMEA_XMLAccelData.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The checksum-valid GPRMC fixes (status "A") of each real log that has any, counted
// by a separate script and by gpsbabel ("gpsbabel -t -i nmea -f <log> -o unicsv": the
// same counts, and the same top speeds in m/s); speeds in knots as the logs give them.
// The rate is fixes per second over the whole seconds from the first fix to the last
// (RMC times count whole seconds). Every other log in the folder holds no such fix.
//
// Duration and distance come from tools/realdata/figures.py: the time from the first fix to the last (with
// the fractions of seconds the RMC times carry), and the sum of the great-circle steps between the fixes.
struct RealLog {
    const char* name;
    int fixes;
    double topKnots;
    int samplesPerSecond;
    QDateTime firstFix;
    double seconds;
    double feet;
};
const RealLog kLogsWithFixes[] = {
    {"gpsbabel_nmea_sirf_1hz.nmea", 154, 0.22, 1, QDateTime(QDate(2004, 8, 7), QTime(3, 29, 8), Qt::UTC),
     152.99, 99},
    {"gpsd_firefly-II_bad-checksums.log", 23, 0.0, 1, QDateTime(QDate(2010, 7, 8), QTime(0, 59, 47), Qt::UTC),
     22.0, 8},
    // 20 minutes of driving: 1,241 fixes over 1,240 s.
    {"josm_2008-08-14_drive_20min.nmea", 1241, 33.05, 1,
     QDateTime(QDate(2008, 8, 14), QTime(15, 5, 53), Qt::UTC), 1240.0, 23939},
    // 5 Hz: 29 fixes over 5.6 s.
    {"josm_btnmeatrack_5hz_gp-gl.nmea", 29, 0.0, 5, QDateTime(QDate(2016, 1, 25), QTime(5, 5, 9), Qt::UTC),
     5.6, 0},
};
// The real logs without such a fix, and what the refusal says of each besides naming $GPRMC.
const std::pair<const char*, const char*> kLogsWithoutFixes[] = {
    {"gpsd_furuno-gt88_gn-gl-ga.log", "$GNRMC"},   {"gpsd_garmin-geko201_simulator-mode.log", "valid fix"},
    {"gpsd_hemi_hemisphere-no-rmc.log", "no RMC"}, {"gpsd_mr-350p_gga-only.log", "no RMC"},
    {"gpsd_quectel-l76k-nmea.log", "$GNRMC"},      {"gpsd_ublox-neo-m9n-nmea.log", "$GNRMC"},
};
// Receivers standing still wander a few feet between fixes; the integrated speed sees none of that.
constexpr double kStandingFeet = 100;
constexpr double kMphPerKnot = 1852.0 / 1609.344;

const char* refusalOf(const QString& name) {
    for (const auto& [log, saying] : kLogsWithoutFixes) {
        if (name == QLatin1String(log)) {
            return saying;
        }
    }
    return nullptr;
}

const RealLog* logWithFixes(const QString& name) {
    for (const RealLog& log : kLogsWithFixes) {
        if (name == QLatin1String(log.name)) {
            return &log;
        }
    }
    return nullptr;
}

// What the reader search does with one reader: nothing, a session, or an error message.
enum class Outcome { NotMine, Opened, Refused };

Outcome open(AccelData& reader, const FolderItem& file, QString& message) {
    bool cancelled = false;
    if (!reader.IsMyFile(file, cancelled)) {
        return Outcome::NotMine;
    }
    try {
        reader.ReadFile(file);
    } catch (const RuntimeException& e) {
        message = e.message();
        return Outcome::Refused;
    }
    return Outcome::Opened;
}

// Every real log with fixes opens as a session of one sample per fix, with the speeds
// the receiver gave; every other real log is refused with a message that says why, and
// every other real file is left to the other readers.
TEST(RealDataTest, LogsWithFixesOpenAndOthersAreRefused) {
    const QDir folder(QStringLiteral(VELMORA_REALDATA_DIR "/nmea"));
    ASSERT_TRUE(folder.exists()) << "the real data folder is missing: " << folder.path().toStdString();
    for (const RealLog& log : kLogsWithFixes) {
        ASSERT_TRUE(folder.exists(QLatin1String(log.name))) << log.name;
    }
    QDirIterator it(QStringLiteral(VELMORA_REALDATA_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith("README.md") || path.endsWith("SOURCES.tsv")) {
            continue;
        }
        SCOPED_TRACE(path.toStdString());
        const FolderItem file(path);
        const bool inLogs = path.contains("/nmea/");
        const RealLog* expected = inLogs ? logWithFixes(QFileInfo(path).fileName()) : nullptr;
        QString message;
        NMEADataFile log;
        const Outcome outcome = open(log, file, message);
        if (expected) {
            ASSERT_EQ(outcome, Outcome::Opened) << message.toStdString();
            EXPECT_EQ(log.SamplesPerSecond(), expected->samplesPerSecond);
            EXPECT_EQ(log.RawSampleCount(), expected->fixes);
            EXPECT_EQ(log.SessionDate(), expected->firstFix);
            log.RawSampleSetStart(0);
            double topMPH = 0;
            for (int32_t i = 0; i < log.RawSampleCount(); ++i) {
                const AccelDataEntry& sample = log.GetSample(i);
                ASSERT_TRUE(std::isfinite(sample.LatG()) && std::isfinite(sample.LongG()) &&
                            std::isfinite(sample.MPH()) && std::isfinite(sample.North()))
                    << "sample " << i;
                // Road cars, walkers and receivers standing still: nothing near 2 g.
                ASSERT_LT(std::abs(sample.LongG()), 2) << "sample " << i;
                ASSERT_LT(std::abs(sample.LatG()), 2) << "sample " << i;
                topMPH = std::max(topMPH, sample.MPH());
            }
            EXPECT_NEAR(topMPH, expected->topKnots * kMphPerKnot, 1e-9);
            EXPECT_NEAR((log.RawSampleCount() - 1.0) / log.SamplesPerSecond(), expected->seconds,
                        0.02 * expected->seconds);
            log.RawSampleSetEnd(log.RawSampleCount() - 1);
            log.UpdateMaximums();
            const double feet = SessionEntry::CalcFullDataPoints(&log, true, 0, 1).back().distance;
            EXPECT_NEAR(feet, expected->feet, std::max(0.05 * expected->feet, kStandingFeet));
        } else if (inLogs) {
            const char* saying = refusalOf(QFileInfo(path).fileName());
            ASSERT_TRUE(saying) << "a real log in neither list";
            ASSERT_EQ(outcome, Outcome::Refused);
            EXPECT_TRUE(message.contains("$GPRMC") && message.contains(QLatin1String(saying)))
                << message.toStdString();
        } else {
            EXPECT_EQ(outcome, Outcome::NotMine);
        }
        NMEA_XMLAccelData recording;
        EXPECT_EQ(open(recording, file, message), Outcome::NotMine);
    }
}

} // namespace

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
#include <memory>

namespace {

// The checksum-valid GPRMC fixes (status "A") of each real log that has any, counted
// by a separate script and by gpsbabel ("gpsbabel -t -i nmea -f <log> -o unicsv": the
// same counts, and the same top speeds in m/s); speeds in knots as the logs give them.
// Every other log in the folder holds no such fix.
struct RealLog {
    const char* name;
    int fixes;
    double topKnots;
};
constexpr RealLog kLogsWithFixes[] = {
    {"gpsbabel_nmea_sirf_1hz.nmea", 154, 0.22},
    {"gpsd_firefly-II_bad-checksums.log", 23, 0.0},
    {"josm_2008-08-14_drive_20min.nmea", 1241, 33.05},
    {"josm_btnmeatrack_5hz_gp-gl.nmea", 29, 0.0},
};
constexpr double kMphPerKnot = 1852.0 / 1609.344;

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
// the receiver gave; every other real file is left alone or refused with a message.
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
        const RealLog* expected =
            path.contains("/nmea/") ? logWithFixes(QFileInfo(path).fileName()) : nullptr;
        QString message;
        NMEADataFile log;
        const Outcome outcome = open(log, file, message);
        if (expected) {
            ASSERT_EQ(outcome, Outcome::Opened) << message.toStdString();
            EXPECT_GE(log.SamplesPerSecond(), 1);
            EXPECT_EQ(log.RawSampleCount(), expected->fixes);
            log.RawSampleSetStart(0);
            double topMPH = 0;
            for (int32_t i = 0; i < log.RawSampleCount(); ++i) {
                const AccelDataEntry& sample = log.GetSample(i);
                ASSERT_TRUE(std::isfinite(sample.LatG()) && std::isfinite(sample.LongG()) &&
                            std::isfinite(sample.MPH()) && std::isfinite(sample.North()))
                    << "sample " << i;
                topMPH = std::max(topMPH, sample.MPH());
            }
            EXPECT_NEAR(topMPH, expected->topKnots * kMphPerKnot, 1e-9);
        } else {
            EXPECT_NE(outcome, Outcome::Opened);
            if (outcome == Outcome::Refused) {
                EXPECT_FALSE(message.isEmpty());
            }
        }
        NMEA_XMLAccelData recording;
        EXPECT_EQ(open(recording, file, message), Outcome::NotMine);
    }
}

} // namespace

#include "gpslog/NMEADataFile.h"
#include "gpslog/NMEA_XMLAccelData.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"
#include <QDirIterator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// What the RMC fixes (status "A", checksum valid) of each real log say, counted from
// the files with a separate script, not with this program's parser. Every other real
// file has no such fixes.
struct Expected {
    const char* file;
    int fixes;
    int samplesPerSecond;
    QDateTime firstFix;
    double topKnots;
};

const Expected kLogs[] = {
    {"gpsbabel_nmea_sirf_1hz.nmea", 154, 1, QDateTime(QDate(2004, 8, 7), QTime(3, 29, 8), Qt::UTC), 0.22},
    {"gpsd_firefly-II_bad-checksums.log", 23, 1, QDateTime(QDate(2010, 7, 8), QTime(0, 59, 47), Qt::UTC), 0},
    // 20 minutes of driving, 1,241 fixes over 1,240 s.
    {"josm_2008-08-14_drive_20min.nmea", 1241, 1, QDateTime(QDate(2008, 8, 14), QTime(15, 5, 53), Qt::UTC),
     33.05},
    // 5 Hz, but RMC times are whole seconds: 29 fixes over 5 s.
    {"josm_btnmeatrack_5hz_gp-gl.nmea", 29, 5, QDateTime(QDate(2016, 1, 25), QTime(5, 5, 9), Qt::UTC), 0},
};

const Expected* expectedFor(const QString& path) {
    for (const Expected& log : kLogs) {
        if (path.endsWith(QLatin1Char('/') + QLatin1String(log.file))) {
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

// Every real log with fixes opens as a sensible session; every other real file is left
// alone or refused with a message, never a crash.
TEST(RealDataTest, LogsWithFixesOpenAndOthersAreRefused) {
    QDirIterator it(VELMORA_REALDATA_DIR, QDir::Files, QDirIterator::Subdirectories);
    int logs = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const std::string name = path.toStdString();
        const FolderItem file(path);
        const Expected* expected = expectedFor(path);
        QString message;
        NMEADataFile log;
        const Outcome outcome = open(log, file, message);
        if (!expected) {
            EXPECT_NE(outcome, Outcome::Opened) << name;
            if (outcome == Outcome::Refused) {
                EXPECT_FALSE(message.isEmpty()) << name;
            }
        } else {
            ++logs;
            ASSERT_EQ(outcome, Outcome::Opened) << name << ": " << message.toStdString();
            EXPECT_EQ(log.SamplesPerSecond(), expected->samplesPerSecond) << name;
            EXPECT_EQ(log.RawSampleCount(), expected->fixes) << name;
            EXPECT_EQ(log.SessionDate(), expected->firstFix) << name;
            log.RawSampleSetStart(0);
            double topMPH = 0;
            for (int32_t i = 0; i < log.RawSampleCount(); ++i) {
                const AccelDataEntry& sample = log.GetSample(i);
                ASSERT_TRUE(std::isfinite(sample.North()) && std::isfinite(sample.MPH())) << name << " " << i;
                // Road cars, walkers and receivers standing still: nothing near 2 g.
                ASSERT_LT(std::abs(sample.LongG()), 2) << name << " sample " << i;
                ASSERT_LT(std::abs(sample.LatG()), 2) << name << " sample " << i;
                topMPH = std::max(topMPH, sample.MPH());
            }
            EXPECT_NEAR(topMPH, expected->topKnots * 1.150779448, 1e-6) << name;
        }
        NMEA_XMLAccelData recording;
        EXPECT_EQ(open(recording, file, message), Outcome::NotMine) << name;
    }
    if (logs == 0) {
        GTEST_SKIP() << "the real logs are not under " << VELMORA_REALDATA_DIR;
    }
    EXPECT_EQ(logs, int(std::size(kLogs)));
}

} // namespace

#include "gpslog/NMEADataFile.h"
#include "gpslog/NMEAParser.h"
#include "gpslog/NMEA_XMLAccelData.h"
#include "gpslog/TextLineReader.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The checksum-valid GPRMC fixes (status "A") of a file: how many, and the fastest.
struct RmcFixes {
    int count = 0;
    double topFeetPerSecond = 0;
};

RmcFixes rmcFixes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray text = file.readAll();
    TextLineReader lines(text);
    std::vector<NMEASentence> earlier;
    NMEAParser::CalcLevelType level = NMEAParser::kCalcFromPositions;
    RmcFixes fixes;
    while (!lines.AtEnd()) {
        const QByteArrayView line = lines.ReadLine();
        try {
            const auto sentence =
                NMEAParser::ParseLine(line, NMEAParser::kUnitsFeet, earlier, level, QDate(2024, 1, 1));
            if (sentence && sentence->key == "GPRMC" && sentence->locked.value_or(false)) {
                ++fixes.count;
                fixes.topFeetPerSecond = std::max(fixes.topFeetPerSecond, *sentence->velocity);
            }
        } catch (const RuntimeException&) {
        }
    }
    return fixes;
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

// Every real file opens as a sensible session when it carries RMC fixes, and is
// otherwise left alone or refused with a message, never a crash.
TEST(RealDataTest, LogsWithFixesOpenAndOthersAreRefused) {
    QDirIterator it(VELMORA_REALDATA_DIR, QDir::Files, QDirIterator::Subdirectories);
    int logs = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith("README.md") || path.endsWith("SOURCES.tsv")) {
            continue;
        }
        const FolderItem file(path);
        const RmcFixes fixes = rmcFixes(path);
        const bool hasFixes = fixes.count >= 2;
        QString message;
        NMEADataFile log;
        const Outcome outcome = open(log, file, message);
        if (hasFixes) {
            ++logs;
            ASSERT_EQ(outcome, Outcome::Opened) << path.toStdString() << ": " << message.toStdString();
            EXPECT_GE(log.SamplesPerSecond(), 1) << path.toStdString();
            // One sample per fix, none lost, and the speeds as the receiver gave them.
            EXPECT_EQ(log.RawSampleCount(), fixes.count) << path.toStdString();
            log.RawSampleSetStart(0);
            double topMPH = 0;
            for (int32_t i = 0; i < log.RawSampleCount(); ++i) {
                const AccelDataEntry& sample = log.GetSample(i);
                ASSERT_TRUE(std::isfinite(sample.LatG()) && std::isfinite(sample.LongG()) &&
                            std::isfinite(sample.MPH()) && std::isfinite(sample.North()))
                    << path.toStdString() << " sample " << i;
                topMPH = std::max(topMPH, sample.MPH());
            }
            EXPECT_NEAR(topMPH, fixes.topFeetPerSecond * 3600 / 5280, 1e-9) << path.toStdString();
        } else {
            EXPECT_NE(outcome, Outcome::Opened) << path.toStdString();
            if (outcome == Outcome::Refused) {
                EXPECT_FALSE(message.isEmpty()) << path.toStdString();
            }
        }
        NMEA_XMLAccelData recording;
        EXPECT_EQ(open(recording, file, message), Outcome::NotMine) << path.toStdString();
    }
    if (logs == 0) {
        GTEST_SKIP() << "no real logs with RMC fixes under " << VELMORA_REALDATA_DIR;
    }
}

} // namespace

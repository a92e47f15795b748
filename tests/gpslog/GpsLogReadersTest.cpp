/*
 * Checks that the two GPS log reader factories split files between them: a text file of RMC fixes
 * is claimed only by the first, and a recording written by NMEA_XMLDataFile only by the second.
 */
#include "gpslog/GpsLogReaders.h"
#include "GpsLogFixtures.h"
#include "gpslog/NMEA_XMLDataFile.h"

#include <gtest/gtest.h>

namespace {

// Each file is taken by the reader meant for it and by no other of the two.
TEST(GpsLogReadersTest, FactoriesMakeTheLogReaderThenTheRecordingReader) {
    LogFolder folder;
    // Two RMC fixes one second apart, which makes the text a log.
    const FolderItem log =
        folder.Write("drive.nmea", rmc(43200, 0, 50) + "\r\n" + rmc(43201, 0, 50) + "\r\n");
    NMEA_XMLDataFile recording;
    recording.Title("drive");
    recording.SessionDate(QDateTime(QDate(2008, 8, 14), QTime(12, 0), Qt::UTC));
    recording.SamplesPerSecond(20);
    recording.AddEntry(0, -117.5, 33.25, 100, 0, 40);
    // The recording must be on disk before any reader can be asked about its path.
    ASSERT_TRUE(recording.WriteDataToFile(folder.Item("drive.gps"), true));

    const std::vector<AccelDataFactory> factories = GpsLogReaderFactories();
    ASSERT_EQ(factories.size(), 2u);
    bool cancelled = false;
    // Each check calls its factory anew, so no reader is asked twice.
    EXPECT_TRUE(factories[0]()->IsMyFile(log, cancelled));
    EXPECT_FALSE(factories[0]()->IsMyFile(folder.Item("drive.gps"), cancelled));
    EXPECT_FALSE(factories[1]()->IsMyFile(log, cancelled));
    EXPECT_TRUE(factories[1]()->IsMyFile(folder.Item("drive.gps"), cancelled));
}

} // namespace

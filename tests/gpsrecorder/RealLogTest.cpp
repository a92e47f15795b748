#include "GpsReceiverSimulator.h"
#include "gpslog/NMEA_XMLAccelData.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "gpsrecorder/GpsRecorder.h"
#include "gpsrecorder/NMEAData.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Twenty minutes of real driving at 1 Hz, played fix by fix under a test clock through the receiver into the
// recorder, each fix one batch as the window queues it: every drive becomes a readable recording at the
// receiver's rate, the first beginning with the log's first fix at 20 ft/s or more.
TEST(RealLog, EveryDriveOfARealLogBecomesARecording) {
    const QList<QByteArray> epochs = logEpochs(VELMORA_REALDATA_DIR "/nmea/josm_2008-08-14_drive_20min.nmea");
    ASSERT_GT(epochs.size(), 1000);
    int firstFast = -1;
    for (int i = 0; i < epochs.size() && firstFast < 0; ++i) {
        const QList<QByteArray> rmc = epochs[i].mid(epochs[i].indexOf("$GPRMC")).split(',');
        if (epochs[i].contains("$GPRMC") && rmc[7].toDouble() * 1.687809857094443 >= 20) {
            firstFast = i;
        }
    }
    ASSERT_GT(firstFast, 0);

    TestClock clock;
    NMEAData receiver(
        nullptr, [&clock] { return clock(); },
        [] { return QDateTime(QDate(2008, 8, 14), QTime(16, 0), Qt::UTC); });
    std::vector<NMEAEntry> batch;
    double lastQueued = -1;
    receiver.AddPositionVelocityChangedDelegate(
        NMEAData::ChangedDelegate::FromCallable(&batch, [&](NMEAData& d) {
            if (d.Locked() && d.LastChangeMicroseconds() != lastQueued) {
                lastQueued = d.LastChangeMicroseconds();
                batch.push_back({d.LastChangeMicroseconds() / 1e6, d.Longitude(), d.Latitude(), d.Altitude(),
                                 d.Heading(), d.Velocity()});
            }
        }));
    QTemporaryDir folder;
    int minute = 0;
    GpsRecorder recorder([&minute] { return QDateTime(QDate(2008, 8, 14), QTime(16, minute++, 0)); });
    recorder.SetSaveFolder(FolderItem(folder.path()), false);
    for (int i = 0; i < epochs.size(); ++i) {
        clock.setSeconds(i);
        receiver.ReceiveData(epochs[i]);
        recorder.OnBatch(batch, i, false);
        batch.clear();
    }
    recorder.Finish();

    const QFileInfoList files = QDir(folder.path()).entryInfoList({"*.gps"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 2);
    for (const QFileInfo& info : files) {
        NMEA_XMLAccelData session;
        session.ReadFile(FolderItem(info.absoluteFilePath()));
        EXPECT_EQ(session.SamplesPerSecond(), 1) << info.fileName().toStdString();
        EXPECT_GT(session.RawSampleCount(), 30) << info.fileName().toStdString();
    }
    const NMEA_XMLDataFile first(FolderItem(files[0].absoluteFilePath()));
    const DictionaryPtr start = first.Entry(0, {"timeFromStart", "latitude", "longitude"});
    EXPECT_DOUBLE_EQ(start->Value("timeFromStart").toDouble(), firstFast);
    EXPECT_NEAR(start->Value("latitude").toDouble(), 53.79, 0.1);
    EXPECT_NEAR(start->Value("longitude").toDouble(), -1.73, 0.1);
}

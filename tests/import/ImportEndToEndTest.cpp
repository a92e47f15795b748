#include "analysis/SessionEntry.h"
#include "app/AppProxy.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "core/InfoPoint.h"
#include "import/CSVData.h"

#include "ImportFixtures.h"
#include "ScriptedImportPrompter.h"
#include "TestApp.h"
#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kNotSupported = QStringLiteral("This was not a file that Velmora supports!");
const QString kRealData = QStringLiteral(VELMORA_REALDATA_DIR);

// The program's controller with its own reader search, over a temporary home, recording the session
// windows it asks for.
class ImportEndToEnd : public ::testing::Test {
protected:
    ImportEndToEnd() {
        AppProxy::Services services;
        services.windows.showSessionWindow = [this](const std::vector<LoadedSession>& sessions) {
            shown.push_back(sessions);
        };
        services.updateDownloadFolder = FolderItem(home.path() + "/updates");
        proxy = std::make_unique<AppProxy>(testApp(), menus, bar, std::move(services));
    }
    ~ImportEndToEnd() override { proxy->EventClose(); }

    // The one session shown, or null.
    std::shared_ptr<AccelData> shownSession() const {
        return shown.size() == 1 && shown[0].size() == 1 ? shown[0][0].data : nullptr;
    }

    TempHome home;
    ScriptedPrompter prompter;
    MainMenuBar bar;
    Menus menus;
    std::unique_ptr<AppProxy> proxy;
    std::vector<std::vector<LoadedSession>> shown;
};

TEST_F(ImportEndToEnd, ACsvOpensThroughTheReaderSearchIntoASessionWindow) {
    ScriptedImportPrompter importer(ScriptedImportPrompter::Accelerometer(1, 0, 1, 2));
    QTemporaryDir folder;
    const QByteArray rows = ImportFixtures::Rows(600, 25, [](double t) {
        return QByteArray::number(0.4 * std::sin(t), 'f', 4) + ',' +
               QByteArray::number(t < 5 ? 0.3 : -0.2, 'f', 2);
    });
    const FolderItem file =
        ImportFixtures::Write(folder, "drive.txt", "Time,Lateral,Longitudinal\r\n" + rows);
    proxy->EventOpenDocument(file);

    EXPECT_EQ(importer.runs(), 1);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    const std::shared_ptr<AccelData> session = shownSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(shown[0][0].file.AbsolutePath(), file.AbsolutePath());
    EXPECT_EQ(session->Title(), "drive.txt");
    EXPECT_EQ(session->SamplesPerSecond(), 25);
    EXPECT_EQ(session->RawSampleCount(), 600);
    EXPECT_NEAR(session->MaxAccel()->data, 0.3, 1e-9);
    // The choices are kept for the next file.
    const DictionaryPtr section = proxy->Prefs().GetPrefsFor("CSV", true);
    EXPECT_EQ(section->Value("FirstImportRow").toInt32(), 1);
}

TEST(ImportReaderSearch, TheImportIsAskedLastAndItsFileTypeIsListed) {
    const std::vector<std::unique_ptr<AccelData>> readers =
        ReaderRegistry::Standard().GetAvailAccelDataTypes();
    ASSERT_FALSE(readers.empty());
    EXPECT_TRUE(dynamic_cast<CSVData*>(readers.back().get()));
    EXPECT_EQ(FileTypes::GetAllFileTypes().back().Name, "CSV File");
}

TEST_F(ImportEndToEnd, CancelOpensNothingAndSaysNothing) {
    ScriptedImportPrompter importer;
    QTemporaryDir folder;
    proxy->EventOpenDocument(ImportFixtures::Write(folder, "x.csv", "1,2,3\n"));
    EXPECT_EQ(importer.runs(), 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// The real exports' figures come from tools/realdata/figures.py, which reads the files on its own.
TEST_F(ImportEndToEnd, RaceChronoExportOpensAtItsOwnTimes) {
    // elapsed_time, lateral_acc, longitudinal_acc and rpm, below twelve lines of header. RaceChrono repeats a
    // whole row about once a second and merges its GPS and OBD channels at uneven steps.
    ScriptedImportPrompter importer(ScriptedImportPrompter::Accelerometer(12, 3, 17, 19, 23));
    proxy->EventOpenDocument(FolderItem(kRealData + "/csv/racechrono_v3_tianma_lap9_obd.csv"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    const std::shared_ptr<AccelData> session = shownSession();
    ASSERT_TRUE(session);
    // Rows a few milliseconds apart set the rate; the session still lasts the 84.28 s from its first row to
    // its last.
    const double rate = session->SamplesPerSecond();
    EXPECT_GE(rate, 100);
    EXPECT_NEAR((session->RawSampleCount() - 1) / rate, 84.28, 0.02 * 84.28);
    session->RawSampleSetStart(0);
    session->RawSampleSetEnd(session->RawSampleCount() - 1);
    session->UpdateMaximums();
    // The file's extremes: lateral -1.3213 to 1.3197 g, longitudinal -1.0479 to 0.6412 g, 7029 rpm.
    EXPECT_NEAR(session->MaxLeft()->data, 1.3197, 0.02 * 1.3197);
    EXPECT_NEAR(session->MaxRight()->data, 1.3213, 0.02 * 1.3213);
    EXPECT_NEAR(session->MaxAccel()->data, 0.6412, 0.02 * 0.6412);
    EXPECT_NEAR(session->MaxBraking()->data, 1.0479, 0.02 * 1.0479);
    EXPECT_NEAR(session->GetMaxRPM(), 7029, 0.02 * 7029);
}

TEST_F(ImportEndToEnd, RaceCaptureLogOpensAtItsClockTimes) {
    // AccelX, AccelY, Speed (mph) and Time: the 30 Hz accelerometer rows between the 10 Hz GPS rows carry no
    // time of their own. The times are times of day, hhmmss.sss: 50726.301 to 52605.898 is 1,119.6 s.
    ScriptedImportPrompter importer(ScriptedImportPrompter::Accelerometer(1, 8, 1, 2, -1, 7));
    proxy->EventOpenDocument(FolderItem(kRealData + "/csv/racecapture_predictive_time_test_lap.log"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    const std::shared_ptr<AccelData> session = shownSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->SamplesPerSecond(), 10);
    EXPECT_NEAR((session->RawSampleCount() - 1) / 10.0, 1119.6, 0.02 * 1119.6);
    session->RawSampleSetStart(0);
    session->RawSampleSetEnd(session->RawSampleCount() - 1);
    session->UpdateMaximums();
    EXPECT_NEAR(session->GetMaxSpeed()->data, 35.08, 0.02 * 35.08);
    // The Speed column integrated over the clock times: 43,140 ft.
    const double feet = SessionEntry::CalcFullDataPoints(session.get(), false, 0, 1).back().distance;
    EXPECT_NEAR(feet, 43140, 0.05 * 43140);
}

TEST_F(ImportEndToEnd, EveryRealFileOpensOrIsRefusedWithAMessage) {
    for (const QString& sub : {QStringLiteral("csv"), QStringLiteral("traqmate"), QStringLiteral("nmea")}) {
        const QDir folder(kRealData + '/' + sub);
        for (const QString& name : folder.entryList(QDir::Files)) {
            shown.clear();
            ScriptedPrompter messages;
            // Whatever reaches the import is mapped as its first three columns and confirmed.
            ScriptedImportPrompter importer(ScriptedImportPrompter::Accelerometer(0, 0, 1, 2));
            proxy->EventOpenDocument(FolderItem(folder.filePath(name)));
            EXPECT_TRUE(shown.size() == 1 || messages.messages().size() == 1)
                << name.toStdString() << " neither opened nor was refused with a message";
            // A GPS log, opened or refused, is never offered as columns.
            EXPECT_EQ(importer.runs(), sub == "nmea" ? 0 : 1) << name.toStdString();
        }
    }
}

// A log whose lines are NMEA sentences is no delimited text to the user: one the log reader takes no fix from
// is refused saying why, where the import's grid showed "$GNRMC" cells and Cancel ended it without a word.
TEST_F(ImportEndToEnd, AnNmeaLogWithoutFixesIsRefusedSayingWhyAndNeverReachesTheImport) {
    QTemporaryDir folder;
    const FolderItem logs[] = {
        FolderItem(kRealData + "/nmea/gpsd_quectel-l76k-nmea.log"),      // $GNRMC only
        FolderItem(kRealData + "/nmea/gpsd_hemi_hemisphere-no-rmc.log"), // no RMC
        ImportFixtures::Write(folder, "no-checksums.nmea",
                              "$GPRMC,120000.00,A,4807.038,N,01131.000,E,22.4,84.4,140808,,\r\n"
                              "$GPRMC,120001.00,A,4807.045,N,01131.010,E,22.4,84.4,140808,,\r\n"),
    };
    for (const FolderItem& log : logs) {
        ScriptedPrompter messages;
        ScriptedImportPrompter importer(ScriptedImportPrompter::Accelerometer(0, 0, 1, 2));
        proxy->EventOpenDocument(log);
        EXPECT_EQ(importer.runs(), 0) << log.Name().toStdString();
        ASSERT_EQ(messages.messages().size(), 1) << log.Name().toStdString();
        const QString& message = messages.messages().front();
        EXPECT_TRUE(message.contains(log.Name()) && message.contains("$GPRMC")) << message.toStdString();
    }
    EXPECT_TRUE(shown.empty());
}

} // namespace

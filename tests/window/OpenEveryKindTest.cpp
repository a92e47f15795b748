/*
 * Opens one generated or recorded file of each readable kind through the File menu's open item.
 * Each must land in its own session window with one table row and the session's title, and its
 * readout must follow playback to the end. The generators share one 120-sample drive, so every
 * kind carries data of the same shape. A scripted prompter answers the open dialog and collects
 * any messages, which must stay empty. A second test opens a plain CSV through the column mapping
 * dialog and checks its maxima and its playback readout.
 */
#include "WindowTestEnvironment.h"

#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "charts/PlayController.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionSet.h"

#include "fixtures/GrrFixture.h"
#include "fixtures/TextFixtures.h"
#include "import/ScriptedImportPrompter.h"
#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

using namespace WindowTest;
namespace Codes = DataViewColumnCodes;

namespace {

constexpr int kSamples = 120;

// A drive of kSamples samples: speeding up, then a long right-hand bend.
double longG(int i) {
    // The first 60 samples speed up at 0.3 g; the last 60 carry 0.4 g of cornering instead.
    return i < kSamples / 2 ? 0.3 : 0.0;
}
double latG(int i) {
    return i < kSamples / 2 ? 0.0 : 0.4;
}

QByteArray grrFile() {
    GrrSession grr;
    grr.samplesPerSecond = 20;
    for (int i = 0; i < kSamples; ++i) {
        // G readings are stored as thousandths in 16-bit fields, so 0.3 becomes 300; engine speed
        // climbs by 20 a sample from 2000.
        grr.samples.push_back({static_cast<int16_t>(longG(i) * 1000), static_cast<int16_t>(latG(i) * 1000),
                               1000, static_cast<int16_t>(2000 + 20 * i)});
    }
    return grr.fileBytes();
}

QByteArray gtpExportFile() {
    GtpExportFixture gtp;
    // The duration is 120 samples at 20 a second, 6 s.
    gtp.duration = QByteArray::number(kSamples / 20.0);
    for (int i = 0; i < kSamples; ++i) {
        gtp.dataLines << GtpExportFixture::dataLine(i * 0.05, 2000 + 20 * i, longG(i), latG(i));
    }
    return joinLines(gtp.lines());
}

QByteArray edelbrockFile() {
    EdelbrockFixture edelbrock;
    for (int i = 0; i < kSamples; ++i) {
        // Each row carries engine speed, a value rising by 0.3 from 10, then the two g readings.
        edelbrock.dataLines << EdelbrockFixture::dataLine(2000 + 20 * i, 10 + i * 0.3, longG(i), latG(i));
    }
    return joinLines(edelbrock.lines());
}

QByteArray traqmateFile(bool trackvision) {
    TraqmateFixture traqmate;
    traqmate.trackvision = trackvision;
    for (int i = 0; i < kSamples; ++i) {
        // The flag picks between two line layouts of the same family, each with its own values per
        // sample.
        traqmate.dataLines << (trackvision
                                   ? TraqmateFixture::trackvisionLine(i * 0.1, 20 + i * 0.2, i * 1.5, 3000)
                                   : TraqmateFixture::csvLine(i * 2.0, 10 + i * 3.0));
    }
    return joinLines(traqmate.lines());
}

QByteArray gtacFile() {
    GtacFixture gtac;
    for (int i = 0; i < kSamples; ++i) {
        // Rows hold time at 20 a second, engine speed, then longitudinal and lateral g to three
        // places.
        gtac.accelRows << QByteArray::number(i * 0.05, 'f', 3) + ',' + QByteArray::number(2000 + 20 * i) +
                              ',' + QByteArray::number(longG(i), 'f', 3) + ',' +
                              QByteArray::number(latG(i), 'f', 3);
    }
    return joinLines(gtac.lines());
}

QString write(const QString& name, const QByteArray& bytes) {
    // Every generated file goes under a kinds folder in the home directory.
    return writeHomeFile(QStringLiteral("kinds"), name, bytes);
}

QString recordedGpsFile() {
    NMEA_XMLDataFile data;
    data.Title("2008-08-14 15:05:53");
    data.SessionDate(QDateTime(QDate(2008, 8, 14), QTime(15, 5, 53), Qt::UTC));
    data.SamplesPerSecond(20);
    for (int i = 0; i < kSamples; ++i) {
        // Each entry is 0.05 s after the last, at 20 a second, with both coordinates stepping by
        // 1e-5.
        data.AddEntry(i * 0.05, -117.5 + i * 1e-5, 33.25 + i * 1e-5, 100, 45 + i * 0.5, 30 + i * 0.2);
    }
    const QString path = QDir::homePath() + QStringLiteral("/kinds/run.gps");
    // The kinds folder is made first, because this writer does not go through write.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/kinds"));
    EXPECT_TRUE(data.WriteDataToFile(FolderItem(path), true));
    return path;
}

} // namespace

TEST(OpenEveryKind, EachFileWeReadOpensFromTheFileMenuInASessionWindow) {
    ScriptedPrompter prompter;
    const std::vector<std::pair<const char*, QString>> files = {
        {"G-Tech Pro RR datafile", write("run.grr", grrFile())},
        {"tutorial session", write("tutorial.grr", resources().AdvancedReviewTutorial())},
        {"G-Tech Pro export", write("export.csv", gtpExportFile())},
        {"Edelbrock QuikData", write("quikdata.txt", edelbrockFile())},
        {"Traqmate CSV", write("traqmate.csv", traqmateFile(false))},
        {"Traqmate Trackvision", write("trackvision.csv", traqmateFile(true))},
        {"g-tac data message", write("gtac.txt", gtacFile())},
        {"recorded GPS file", recordedGpsFile()},
        {"real NMEA log", QStringLiteral(VELMORA_REALDATA_DIR "/nmea/josm_2008-08-14_drive_20min.nmea")},
    };
    for (const auto& [kind, path] : files) {
        // The prompter hands this path to the next open dialog, so the menu item opens it without
        // user input.
        prompter.answerOpenFile(path);
        EXPECT_TRUE(appProxy().MenuHandlerFileOpenSessionItem());
        // Each pass closes and settles its window, so exactly one window must be open now; on
        // failure, the prompter's messages show why.
        ASSERT_EQ(openWindows().size(), 1u) << kind << ": " << prompter.messages().join(" / ").toStdString();
        DisplayWindow& window = lastWindow();
        const std::shared_ptr<SessionEntry> session = window.GetProxy().Sessions().Session(0);
        DataViewCanvas* table = window.DataViewCanvas1();
        EXPECT_EQ(table->CountRows(), 1) << kind;
        EXPECT_EQ(table->CellText(0, Codes::kName), session->Title()) << kind;
        EXPECT_EQ(window.windowTitle(), session->Title()) << kind;
        // The readout follows the playback to the session's end.
        const double end = window.PositionController()->EndTime();
        window.PositionController()->SetCurTime(end);
        // The time shown at the end must match the session's own point there, which may lie before
        // the controller's end.
        EXPECT_EQ(table->CellText(0, Codes::kTime), QString::number(session->GetTimePoint(end)->time, 'f', 2))
            << kind;
        EXPECT_GT(window.PositionController()->EndTime(), 0.0) << kind;
        window.close();
        settle();
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(" / ").toStdString();
}

TEST(OpenEveryKind, ACsvOpensThroughTheColumnMappingDialogInASessionWindow) {
    // 24 s at 25 Hz: speeding up at 0.3 g for 5 s, then braking at 0.2 g, swinging 0.4 g left and right.
    QByteArray text = "Time,Lateral,Longitudinal\r\n";
    // 600 rows at 25 a second span 0 to 23.96 s.
    for (int i = 0; i < 600; ++i) {
        const double t = i / 25.0;
        text += QByteArray::number(t, 'f', 2) + ',' + QByteArray::number(0.4 * std::sin(t), 'f', 4) + ',' +
                (t < 5 ? "0.30" : "-0.20") + "\r\n";
    }
    ScriptedPrompter prompter;
    // The scripted import dialog answers with a fixed accelerometer column mapping and counts how
    // often it ran.
    ScriptedImportPrompter importer(ScriptedImportPrompter::Accelerometer(1, 0, 1, 2));
    prompter.answerOpenFile(write("drive.csv", text));
    EXPECT_TRUE(appProxy().MenuHandlerFileOpenSessionItem());

    EXPECT_EQ(importer.runs(), 1);
    ASSERT_EQ(openWindows().size(), 1u) << prompter.messages().join(" / ").toStdString();
    DisplayWindow& window = lastWindow();
    const std::shared_ptr<SessionEntry> session = window.GetProxy().Sessions().Session(0);
    // Every CSV row becomes a sample, at 25 a second.
    EXPECT_EQ(session->RawSampleCount(), 600);
    EXPECT_EQ(session->SamplesPerSecond(), 25);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("drive.csv"));
    DataViewCanvas* table = window.DataViewCanvas1();
    ASSERT_EQ(table->CountRows(), 1);
    EXPECT_EQ(table->CellText(0, Codes::kName), QStringLiteral("drive.csv"));
    // The maxima of the mapped columns, at their times from the first row: the sine peaks at pi/2 and 3pi/2.
    EXPECT_EQ(table->CellText(0, Codes::kMaxAccel), QStringLiteral("0.300@0.00"));
    // Braking peaks where the longitudinal column first turns to -0.20, at 5.00 s.
    EXPECT_EQ(table->CellText(0, Codes::kMaxBraking), QStringLiteral("0.200@5.00"));
    EXPECT_EQ(table->CellText(0, Codes::kMaxLeft), QStringLiteral("0.400@1.56"));
    EXPECT_EQ(table->CellText(0, Codes::kMaxRight), QStringLiteral("0.400@4.72"));
    // Every row is kept: the replay runs the whole 24 s, and its readout follows the longitudinal column
    // (g from the first sample's: -0.2 - 0.3).
    EXPECT_DOUBLE_EQ(window.PositionController()->EndTime(), 24.0);
    window.PositionController()->SetCurTime(5.0);
    EXPECT_EQ(table->CellText(0, Codes::kTime), QStringLiteral("5.00"));
    EXPECT_EQ(table->CellText(0, Codes::kAccel), QStringLiteral("0.500 braking"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(" / ").toStdString();
    window.close();
    settle();
}

#include "StatusWindowDriver.h"

#include "gpslog/NMEA_XMLDataFile.h"
#include "gpsrecorder/NMEAData.h"
#include "support/FakeSerialLink.h"
#include "support/GTestPrinters.h"
#include "support/ModalFrame.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A window over an in-process port that accepts being opened.
struct FakePortWindow {
    FakePortWindow()
        : link(new FakeSerialLink), driver(std::unique_ptr<SerialLink>(link), "ttyUSB0", send()) {}
    StatusWindowDriver::Send send() {
        return [this](const QByteArray& bytes) { link->receive(bytes); };
    }
    NMEAStatus& window() { return *driver.window; }
    QStringList location() {
        return {window().LatitudeText()->text(), window().LongitudeText()->text(),
                window().AltitudeText()->text(), window().SpeedText()->text(),
                window().HeadingText()->text()};
    }

    FakeSerialLink* link;
    StatusWindowDriver driver;
};

const QByteArray kGGA =
    nmeaSentence("GPGGA,120000,3351.408,S,15112.918,E,1,08,0.9,100.0,M,20.0,M,,") + "\r\n";
// 44 ft/s, heading 271.26.
const QByteArray kRMC =
    nmeaSentence("GPRMC,120000,A,3351.408,S,15112.918,E," +
                 QByteArray::number(44 / 1.687809857094443, 'f', 6) + ",271.26,140826,,") +
    "\r\n";

// The fix's sentences with field `index` of its sentence `name` set to `value`, under a checksum made anew:
// what a noisy line gives one time in 256.
QByteArray withField(const SimulatedFix& fix, const QByteArray& name, int index, const QByteArray& value) {
    QList<QByteArray> lines = fix.sentences.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("$" + name + ",")) {
            QList<QByteArray> fields = line.mid(1, line.indexOf('*') - 1).split(',');
            fields[index] = value;
            line = nmeaSentence(fields.join(',')) + "\r";
        }
    }
    return lines.join('\n');
}

} // namespace

TEST(NMEAStatus, AnglesAreShownInDegreesMinutesAndSeconds) {
    struct Case {
        double value;
        const char* negative;
        const char* positive;
        const char* text;
    };
    const Case cases[] = {
        {-33.8568, "S", "N", "33 51' 24.480\" S"},
        {151.2153, "W", "E", "151 12' 55.080\" E"},
        {37.7749, "S", "N", "37 46' 29.640\" N"},
        {10.1, "S", "N", "10 5' 60.000\" N"}, // seconds are not carried into the minutes
        {0, "W", "E", "0 0' 0.000\" W"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NMEAStatus::DecDegToDMS(c.value, c.negative, c.positive), QString(c.text)) << c.value;
    }
}

TEST(NMEAStatus, ShowsTheFixSpeedHeadingAndSatellites) {
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    EXPECT_EQ(f.link->openedWith().baudRate, 4800);
    EXPECT_FALSE(f.window().WaitingForSerialPortText()->isVisible());
    EXPECT_EQ(f.location(), QStringList(5, "No Lock"));
    EXPECT_TRUE(f.driver.sendFix(1, kGGA + kRMC));
    EXPECT_EQ(f.location(),
              (QStringList{"33 51' 24.480\" S", "151 12' 55.080\" E", "328.084", "30.00 MPH", "271.3"}));
    f.link->receive(nmeaSentence("GPGSV,2,1,11,03,03,111,00") + "\r\n");
    EXPECT_EQ(f.window().NumSatellitesText()->text(), QString("0"));
    f.link->receive(nmeaSentence("GPGSV,2,2,11,03,03,111,00") + "\r\n");
    EXPECT_EQ(f.window().NumSatellitesText()->text(), QString("11"));
    // Losing the fix blanks the texts and queues the last values once.
    EXPECT_TRUE(f.driver.sendFix(2, nmeaSentence("GPRMC,120001,V,,,,,,,140826,,") + "\r\n"));
    EXPECT_EQ(f.location(), QStringList(5, "No Lock"));
    EXPECT_FALSE(f.driver.sendFix(3, nmeaSentence("GPRMC,120002,V,,,,,,,140826,,") + "\r\n",
                                  StatusWindowDriver::kNothingComes));
}

// At a steady speed and course the texts hardly change, but every fix still goes to the recorder.
TEST(NMEAStatus, IsAFixedModalWindowThatOnlyItsCloseButtonEnds) {
    FakePortWindow f;
    ExpectModalFrame(f.window(), false);
    EXPECT_EQ(f.window().size(), QSize(418, 200));
}

TEST(NMEAStatus, QueuesEveryFixEvenWhenNoTextChanged) {
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(f.driver.sendFix(i, kRMC)) << i;
    }
    EXPECT_EQ(f.window().RecorderThread()->SamplesQueued(), 5);
}

TEST(NMEAStatus, KeepsWaitingForAPortThatDoesNotOpen) {
    auto* link = new FakeSerialLink;
    link->acceptOpen = false;
    StatusWindowDriver driver(std::unique_ptr<SerialLink>(link), "ttyUSB9", [](const QByteArray&) {});
    EXPECT_FALSE(driver.waitForPort(StatusWindowDriver::kNothingComes));
    EXPECT_TRUE(driver.window->WaitingForSerialPortText()->isVisible());
    driver.window->CancelButton()->click();
    EXPECT_FALSE(driver.window->isVisible());
    driver.close();
    EXPECT_FALSE(driver.window->WaitingForSerialPortText()->isVisible());
}

// A receiver plugged in after the window opened is picked up by the next try.
TEST(NMEAStatus, OpensAPortThatBecomesAvailableLater) {
    auto* link = new FakeSerialLink;
    link->acceptOpen = false;
    StatusWindowDriver driver(std::unique_ptr<SerialLink>(link), "ttyUSB0", [](const QByteArray&) {});
    EXPECT_FALSE(driver.waitForPort(3 * NMEAStatus::kPortOpenPeriodMs));
    EXPECT_EQ(link->openedWith().portName, QString("ttyUSB0")) << "tried and refused";
    link->acceptOpen = true;
    EXPECT_TRUE(driver.waitForPort());
    EXPECT_TRUE(link->isOpen());
    EXPECT_FALSE(driver.window->WaitingForSerialPortText()->isVisible());
}

// A corrupted fix that its checksum passes shows as no fix and never reaches the recording: neither its speed
// (1e300 knots, negative), its course (1e300, -720 degrees) nor its position 99 degrees 90 minutes north, nor
// the g of such a change. A GGA with an altitude no receiver reports changes nothing.
TEST(NMEAStatus, AFixNoReceiverCanReportIsNoFixOnScreenNorInTheRecording) {
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    const std::vector<SimulatedFix> drive = generatedDrive(1, standardDrive(2));
    struct Corruption {
        size_t fix;
        QByteArray sentence;
        int field;
        QByteArray value;
    } corruptions[] = {
        {4, "GPRMC", 7, "-5.0"},       {6, "GPRMC", 8, "1e300"},   {8, "GPRMC", 7, "1e300"},
        {10, "GPRMC", 3, "9990.0000"}, {12, "GPRMC", 8, "-720.0"}, {14, "GPGGA", 9, "1e300"},
    };
    for (size_t i = 0; i < drive.size(); ++i) {
        QByteArray sentences = drive[i].sentences;
        bool noFix = false;
        for (const Corruption& c : corruptions) {
            if (c.fix == i) {
                sentences = withField(drive[i], c.sentence, c.field, c.value);
                noFix = c.sentence == "GPRMC";
            }
        }
        EXPECT_TRUE(f.driver.sendFix(drive[i].time, sentences)) << i;
        EXPECT_EQ(f.location().front() == "No Lock", noFix) << i;
        if (!noFix) {
            EXPECT_EQ(f.location()[2], QString("393.701")) << i; // 120 m
            EXPECT_EQ(f.location()[4], QString("90.0")) << i;
        }
    }
    f.driver.close();
    const QFileInfoList files = QDir(f.driver.folder.path()).entryInfoList({"*.gps"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const NMEA_XMLDataFile recording{FolderItem(files.front().absoluteFilePath())};
    ASSERT_GT(recording.NumPoints(), 10);
    for (int32_t i = 0; i < recording.NumPoints(); ++i) {
        const DictionaryPtr entry = recording.Entry(
            i, {"velocity", "latitude", "heading", "altitude", "longitudinalAccel", "lateralAccel"});
        EXPECT_GE(entry->Value("velocity").toDouble(), 0) << i;
        EXPECT_LE(entry->Value("velocity").toDouble(), 54.001) << i;
        EXPECT_NEAR(entry->Value("latitude").toDouble(), 47.5, 1e-6) << i;
        EXPECT_NEAR(entry->Value("heading").toDouble(), 90, 1e-9) << i;
        EXPECT_NEAR(entry->Value("altitude").toDouble(), 120 * 3.280839895, 1e-6) << i;
        EXPECT_LT(std::abs(entry->Value("longitudinalAccel").toDouble()), 1) << i;
        EXPECT_LT(std::abs(entry->Value("lateralAccel").toDouble()), 1) << i;
    }
}

// A receiver that sends sentences the window does not read says so once, after its data event has returned.
TEST(NMEAStatus, TellsOfAnUnrecognisedSentenceOnce) {
    ScriptedPrompter prompter;
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    const QByteArray vtg = nmeaSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K") + "\r\n";
    f.link->receive(vtg + vtg);
    EXPECT_TRUE(prompter.messages().isEmpty());
    StatusWindowDriver::spinUntil([&] { return !prompter.messages().isEmpty(); });
    f.link->receive(vtg);
    StatusWindowDriver::spinUntil([] { return false; }, 3 * StatusWindowDriver::kGatherMs);
    EXPECT_EQ(prompter.messages(),
              QStringList{"The GPS receiver sends sentences that Velmora does not read: GPVTG."});
}

// A multi-constellation receiver sends nine sentence names the window does not read, its fixes among them in
// $GNRMC: one message names them all and says what to do, however long the receiver goes on and whatever
// it sends later.
TEST(NMEAStatus, TellsOfAReceiverOfAnotherTalkerInOneMessage) {
    ScriptedPrompter prompter;
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    QFile log(VELMORA_REALDATA_DIR "/nmea/gpsd_quectel-l76k-nmea.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (qsizetype at = 0; at < lines.size(); at += 30) {
        f.link->receive(lines.mid(at, 30).join("\r\n") + "\r\n");
        QCoreApplication::processEvents();
    }
    StatusWindowDriver::spinUntil([] { return false; }, 3 * StatusWindowDriver::kGatherMs);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(
        prompter.messages().front(),
        "The GPS receiver sends sentences that Velmora does not read: BDGSV, GLGSV, GNRMC, GNVTG, GNZDA, "
        "GNGGA, GNGLL, GNGSA and GPTXT. Velmora cannot show its fixes: it reads a GPS receiver's fixes "
        "from the GPS talker's $GPRMC sentences, and this receiver has none: its fixes are in $GNRMC "
        "sentences. Set the receiver to write $GPRMC sentences.");

    // A name first sent after the message waits for the next opening of the window.
    f.link->receive("$GPXTE,A,A,0.67,L,N*6F\r\n");
    StatusWindowDriver::spinUntil([] { return false; }, 3 * StatusWindowDriver::kGatherMs);
    EXPECT_EQ(prompter.messages().size(), 1);
}

// Line noise makes a new sentence name of almost every line: one message names the first ten in printable
// characters and counts the others.
TEST(NMEAStatus, LineNoiseGivesOneMessageOfPrintableNames) {
    ScriptedPrompter prompter;
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    QRandomGenerator random(7);
    for (int chunk = 0; chunk < 20; ++chunk) {
        QByteArray noise;
        for (int line = 0; line < 200; ++line) {
            QByteArray name(1 + random.bounded(30), Qt::Uninitialized);
            for (char& c : name) {
                c = char(random.bounded(256));
            }
            noise += "$" + name.replace('\r', 'r').replace(',', ';') + ",1*\r\n";
        }
        f.link->receive(noise);
        QCoreApplication::processEvents();
    }
    StatusWindowDriver::spinUntil([] { return false; }, 3 * StatusWindowDriver::kGatherMs);
    ASSERT_EQ(prompter.messages().size(), 1);
    const QString& message = prompter.messages().front();
    EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](QChar c) { return c.isPrint(); }))
        << message.toStdString();
    EXPECT_EQ(message.count(", "), 9) << message.toStdString();
    EXPECT_TRUE(message.contains(QRegularExpression(" and \\d+ more\\.$"))) << message.toStdString();
}

TEST(NMEAStatus, TheIndicatorShowsTheRecordingAndItsCountdownAndEndsItWhenClicked) {
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    QWidget* indicator = f.window().Indicator();
    const QPoint centre(16, 16);
    const QPoint corner(1, 1);
    EXPECT_NE(indicator->grab().toImage().pixelColor(centre), QColor(Qt::red));
    EXPECT_TRUE(f.driver.sendFix(1, kRMC));
    ASSERT_TRUE(f.window().Recorder().IsRecording());
    QImage shown = indicator->grab().toImage();
    EXPECT_EQ(shown.pixelColor(centre), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(corner), QColor(Qt::red)); // a disc, not a square
    // Standing: the countdown starts at 30 and shows white text on the disc.
    EXPECT_TRUE(f.driver.sendFix(2, nmeaSentence("GPRMC,120001,A,3351.408,S,15112.918,E,0,271.25,140826,,") +
                                        "\r\n"));
    shown = indicator->grab().toImage();
    bool white = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            white = white || shown.pixelColor(x, y) == QColor(Qt::white);
        }
    }
    EXPECT_TRUE(white);
    EXPECT_DOUBLE_EQ(f.window().Recorder().SavedEndRecording(), 2);
    // Clicking asks for the end; the next batch is written and closes the file.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), indicator->mapToGlobal(QPointF(centre)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(centre), indicator->mapToGlobal(QPointF(centre)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(indicator, &press);
    QCoreApplication::sendEvent(indicator, &release);
    EXPECT_TRUE(f.driver.sendFix(3, nmeaSentence("GPRMC,120002,A,3351.408,S,15112.918,E,0,271.25,140826,,") +
                                        "\r\n"));
    EXPECT_FALSE(f.window().Recorder().IsRecording());
}

// A save folder chosen in the preferences while the window is open takes effect for the next recording.
TEST(NMEAStatus, FollowsTheSaveFolderOfThePreferences) {
    FakePortWindow f;
    ASSERT_TRUE(f.driver.waitForPort());
    QTemporaryDir other;
    f.driver.prefs.section("NMEA")->SetValue("NMEA_XMLSavedFolder", Value(FolderItem(other.path())));
    f.driver.prefs.section("NMEA")->SetValue("OrganizeFiles", true);
    f.window().PrefsStateChanged(nullptr);
    EXPECT_TRUE(f.driver.sendFix(1, kRMC));
    EXPECT_EQ(f.window().Recorder().RecordingFile().AbsolutePath(),
              other.path() + "/2026/08/NMEA-2026-08-14-14-03-22.gps");
}

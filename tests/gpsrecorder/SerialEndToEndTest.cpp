#include "StatusWindowDriver.h"

#include "gpslog/NMEA_XMLAccelData.h"
#include "gpslog/NMEA_XMLDataFile.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr double kStandardGravity = 32.174049; // ft/s²

// The two ends of a pseudo-terminal: the program opens the device end as its serial port, the test writes
// the receiver's text into the other.
class PseudoTerminal {
public:
    PseudoTerminal() {
        char name[256] = {};
        if (openpty(&mMaster, &mSlave, name, nullptr, nullptr) == 0) {
            mDevice = QString::fromLocal8Bit(name);
        }
    }
    ~PseudoTerminal() {
        if (mMaster >= 0) {
            ::close(mMaster);
            ::close(mSlave);
        }
    }
    const QString& device() const { return mDevice; }
    // The line speed the port was last set to, in bits per second; 0 when it cannot be read.
    qint32 baudRate() const {
        termios settings{};
        if (tcgetattr(mSlave, &settings) != 0) {
            return 0;
        }
        switch (cfgetospeed(&settings)) {
        case B4800:
            return 4800;
        case B9600:
            return 9600;
        case B115200:
            return 115200;
        default:
            return 0;
        }
    }
    void write(const QByteArray& bytes) const {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(mMaster, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0) {
                return;
            }
            done += n;
        }
    }

private:
    int mMaster = -1;
    int mSlave = -1;
    QString mDevice;
};

// Saves a picture of the window mid-drive when VELMORA_GPS_SHOTS names a folder (and, under a real X server,
// of the whole screen, title bar included).
void maybeTakeShot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("VELMORA_GPS_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    window.grab().save(folder + "/" + name + ".png");
    if (QGuiApplication::platformName() == "xcb") {
        QCoreApplication::processEvents();
        QProcess::execute("import", {"-window", "root", folder + "/" + name + "-screen.png"});
    }
}

struct DriveResult {
    std::vector<SimulatedFix> fixes;
    QStringList files;
    std::unique_ptr<QTemporaryDir> folder; // holds the files
};

// Plays the drive at `rate` through a pseudo-terminal into the window's real serial port, opened at
// `baudRate`; closes the window after the last fix.
DriveResult recordThroughSerialPort(double rate, const std::vector<DrivePhase>& phases, const QString& shot,
                                    qint32 baudRate) {
    PseudoTerminal pty;
    EXPECT_FALSE(pty.device().isEmpty());
    StatusWindowDriver driver(
        SerialLink::createSystemLink(), pty.device(), [&pty](const QByteArray& bytes) { pty.write(bytes); },
        baudRate);
    EXPECT_TRUE(driver.waitForPort());
    EXPECT_EQ(pty.baudRate(), baudRate);
    DriveResult result{generatedDrive(rate, phases), {}, std::make_unique<QTemporaryDir>()};
    for (const SimulatedFix& fix : result.fixes) {
        EXPECT_TRUE(driver.sendFix(fix.time, fix.sentences)) << fix.time;
        // Cruising, and standing with the stop counting down.
        for (const auto& [at, name] : {std::pair{9.0, "-driving"}, std::pair{18.0, "-stopping"}}) {
            if (!shot.isEmpty() && fix.time >= at && fix.time < at + 1) {
                driver.window->Indicator()->repaint();
                maybeTakeShot(*driver.window, shot + name);
            }
        }
    }
    driver.close();
    for (const QFileInfo& info :
         QDir(driver.folder.path()).entryInfoList({"*.gps"}, QDir::Files, QDir::Name)) {
        result.files << info.absoluteFilePath();
    }
    // The folder goes with the driver: keep copies in a folder of the result's own.
    QStringList kept;
    for (const QString& file : result.files) {
        const QString copy = QDir(result.folder->path()).filePath(QFileInfo(file).fileName());
        QFile::copy(file, copy);
        kept << copy;
    }
    result.files = kept;
    return result;
}

// The recording holds the fixes from the last standing one (below 1 ft/s) before the first at 20 ft/s or
// more, to `last`, at their speeds and positions, with the g of their change of speed; its reader gives the
// receiver's rate and the true duration.
void expectRecording(const DriveResult& drive, size_t last, int32_t rate) {
    ASSERT_EQ(drive.files.size(), 1);
    const FolderItem file(drive.files[0]);
    size_t first = 0;
    while (drive.fixes[first].speed < 20) {
        ++first;
    }
    while (drive.fixes[first].speed >= 1) {
        --first;
    }
    NMEA_XMLAccelData session;
    bool cancelled = false;
    ASSERT_TRUE(session.IsMyFile(file, cancelled));
    session.ReadFile(file);
    EXPECT_EQ(session.SamplesPerSecond(), rate);
    // The program steps through the samples at the declared rate: the session lasts as long as the drive.
    EXPECT_NEAR((session.RawSampleCount() - 1) / session.SamplesPerSecond(),
                drive.fixes[last].time - drive.fixes[first].time, 1e-6);

    const NMEA_XMLDataFile data(file);
    ASSERT_EQ(data.NumPoints(), int32_t(last - first + 1));
    for (size_t i = first; i <= last; ++i) {
        const DictionaryPtr entry =
            data.Entry(int32_t(i - first), {"velocity", "latitude", "longitude", "longitudinalAccel"});
        const SimulatedFix& fix = drive.fixes[i];
        EXPECT_NEAR(entry->Value("velocity").toDouble(), fix.speed, 1e-3) << fix.time;
        EXPECT_NEAR(entry->Value("latitude").toDouble(), fix.latitude, 1e-7) << fix.time;
        EXPECT_NEAR(entry->Value("longitude").toDouble(), fix.longitude, 1e-7) << fix.time;
        if (i > first) {
            const double g = (fix.speed - drive.fixes[i - 1].speed) * rate / kStandardGravity;
            EXPECT_NEAR(entry->Value("longitudinalAccel").toDouble(), g, 2e-3) << fix.time;
        }
    }
}

} // namespace

// A 1 Hz receiver at 4,800 baud: the drive is recorded from its standing fix until 30 s after it stopped.
TEST(SerialEndToEnd, RecordsADriveFromAOneHertzReceiver) {
    const DriveResult drive = recordThroughSerialPort(1, standardDrive(40), "gps-status-1hz", 4800);
    size_t stopped = 0;
    while (drive.fixes[stopped].time < 11 || drive.fixes[stopped].speed > 5) {
        ++stopped;
    }
    size_t last = stopped;
    while (drive.fixes[last].time < drive.fixes[stopped].time + 30) {
        ++last;
    }
    expectRecording(drive, last, 1);
}

// A 10 Hz receiver, the window closed while driving: the recording holds everything up to the close.
TEST(SerialEndToEnd, RecordsADriveFromATenHertzReceiverUntilTheWindowCloses) {
    const DriveResult drive = recordThroughSerialPort(10, {{1, 0}, {6, 9}, {2, 0}}, {}, 115200);
    expectRecording(drive, drive.fixes.size() - 1, 10);
}

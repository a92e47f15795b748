/*
 * Runs a whole download through the program's download window over a pseudo-terminal, with the
 * simulated logger answering on the master side whenever replies arrive. Preferences point the
 * window at the terminal's port and a temporary folder. A prompter and the window's services
 * capture every message and each session loaded afterwards. Events are pumped until the window
 * finishes; then each file is compared with its session's bytes and checked to have been read back
 * with all its samples.
 */
#include "SimulatedGrrLink.h"
#include "download/widgets/GTPRRDownloadStatus.h"
#include "prefs/PrefsTestSupport.h"
#include "support/GTestPrinters.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// The simulated logger on the master side of a pseudo-terminal; the program opens the other side as a
// serial port through QSerialPort.
class PtyLogger {
public:
    explicit PtyLogger(std::vector<GrrSession> sessions) : mDevice(std::move(sessions)) {
        char name[256] = {};
        // If openpty fails, the port name stays empty and the test stops at its assertion.
        if (openpty(&mMaster, &mSlave, name, nullptr, nullptr) != 0) {
            return;
        }
        mPortName = QString::fromLocal8Bit(name);
        // Non-blocking so that answer's read never waits for more bytes.
        fcntl(mMaster, F_SETFL, fcntl(mMaster, F_GETFL) | O_NONBLOCK);
        mNotifier = std::make_unique<QSocketNotifier>(mMaster, QSocketNotifier::Read);
        QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] { answer(); });
    }
    ~PtyLogger() {
        // The notifier is dropped first so it never watches a closed descriptor.
        mNotifier.reset();
        if (mMaster >= 0) {
            close(mMaster);
            close(mSlave);
        }
    }
    PtyLogger(const PtyLogger&) = delete;
    PtyLogger& operator=(const PtyLogger&) = delete;

    const QString& portName() const { return mPortName; }
    const QByteArray& heard() const { return mHeard; }

private:
    void answer() {
        char replies[64];
        // Reads up to 64 reply bytes at a time and passes them to the simulator. Its whole
        // response is written back, looping over partial writes.
        const ssize_t count = read(mMaster, replies, sizeof replies);
        if (count <= 0) {
            return;
        }
        mHeard.append(replies, count);
        mDevice.Receive(QByteArrayView(replies, count));
        const QByteArray sent = mDevice.TakeOutput();
        for (qsizetype at = 0; at < sent.size();) {
            const ssize_t written = write(mMaster, sent.constData() + at, size_t(sent.size() - at));
            if (written > 0) {
                at += written;
            }
        }
    }

    GrrDeviceSimulator mDevice;
    int mMaster = -1;
    int mSlave = -1;
    QString mPortName;
    QByteArray mHeard;
    std::unique_ptr<QSocketNotifier> mNotifier;
};

// Readings chosen so that the blocks carry CR, LF, XON and XOFF bytes, which a serial driver must pass
// through unchanged.
std::vector<GrrSession> awkwardSessions() {
    std::vector<GrrSession> sessions(3);
    for (int i = 0; i < 3; ++i) {
        GrrSession& s = sessions[size_t(i)];
        s.name = "Pty " + QByteArray::number(i + 1);
        s.secondName = "Lap";
        for (int k = 0; k < 20 + 10 * i; ++k) {
            // 0x0D0A and 0x0A0D put CR and LF bytes into every sample, and 0x1113 plus k puts XON
            // (0x11) and XOFF (0x13) into the first readings. Sessions get 20, 30 and 40 samples.
            s.samples.push_back({int16_t(0x0D0A), int16_t(0x1113 + k), int16_t(0x0A0D), int16_t(0x0D00 + k)});
        }
    }
    return sessions;
}

TEST(PtyDownloadTest, ThreeSessionsOverARealSerialPortGiveByteExactFilesThatTheReaderOpens) {
    ensureGuiApp();
    const std::vector<GrrSession> sessions = awkwardSessions();
    PtyLogger logger(sessions);
    ASSERT_FALSE(logger.portName().isEmpty()) << "no pseudo-terminal";
    QTemporaryDir folder;
    ScopedPrefs prefs;
    ScriptedPrompter prompter;
    ListedPorts ports{{logger.portName()}};
    const DictionaryPtr section = prefs.section("GTechProRR");
    section->SetValue("Port", logger.portName());
    section->SetValue("Baudrate", "115,200");
    section->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));

    std::vector<std::shared_ptr<AccelData>> shown;
    GTPRRDownloadStatus::Services services;
    services.readSession = &readGrrSession;
    services.showSession = [&](const LoadedSession& session) { shown.push_back(session.data); };
    GTPRRDownloadStatus window(services);
    ASSERT_TRUE(window.CanShow());
    // The window is never shown here; HasFinished is polled while events run.
    window.TimeoutTimer_Action(); // the port search's first look

    QElapsedTimer clock;
    clock.start();
    // The 20-second cap turns a hang into a failed assertion rather than an endless wait.
    while (!window.HasFinished() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_TRUE(window.HasFinished()) << "heard " << logger.heard().size() << " replies";
    window.Event_Close();

    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(' ').toStdString();
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < sessions.size(); ++i) {
        GrrSession expected = sessions[i];
        // awkwardSessions leaves sessionsLeft unset, while the saved files carry 3, 2 and 1, so
        // the expected copy is given those values.
        expected.sessionsLeft = uint16_t(3 - i);
        QFile file(folder.filePath("Pty " + QString::number(i + 1) + " Lap.grr"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), expected.fileBytes()) << "session " << i;
        EXPECT_EQ(shown[i]->RawSampleCount(), int32_t(expected.samples.size()));
    }
}

} // namespace

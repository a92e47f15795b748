#include "Launch.h"

#include "support/SpecialFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <sys/poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool waitForFile(const QString& path) {
    for (int i = 0; i < 500 && !QFile::exists(path); ++i) {
        QThread::msleep(10);
    }
    return QFile::exists(path);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// True once the program's event loop runs: only the loop confirms a later launch's hand-over.
bool waitForEventLoop(const Launch& launch) {
    if (!waitForFile(launch.socketPath())) {
        return false;
    }
    const auto later = launch.start({});
    return later->waitForFinished(10000) && later->exitStatus() == QProcess::NormalExit &&
           later->exitCode() == 0;
}

// A socket bound at the program's socket path, listening to nobody yet.
int boundSocket(const Launch& launch) {
    const int bound = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(launch.socketPath());
    memcpy(address.sun_path, name.constData(), name.size());
    EXPECT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return bound;
}

} // namespace

// Logout, `kill` and Ctrl+C quit as the Quit command does: the settings and the waiting error reports are
// written, not lost.
TEST(Launch, TerminationSignalsQuitLikeTheQuitCommand) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        const Launch launch;
        const QString prefs = launch.prefsFolder() + "/Velmora.prefs";
        const QString reports = launch.prefsFolder() + "/DeferredCrashLogs.xml";
        // Written on one line, so that only the program's own writing gives the two files their layout.
        writeFile(prefs, "<?xml version=\"1.0\"?><Dictionary><Dictionary Key=\"Velmora\">"
                         "<String Key=\"Note\">kept</String></Dictionary></Dictionary>");
        writeFile(reports,
                  "<?xml version=\"1.0\"?><Dictionary><String Key=\"r1\">report</String></Dictionary>");

        const auto velmora = launch.start({});
        ASSERT_TRUE(waitForEventLoop(launch)) << "the program did not come up";
        kill(static_cast<pid_t>(velmora->processId()), signalNumber);
        ASSERT_TRUE(velmora->waitForFinished(10000));
        EXPECT_EQ(velmora->exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(velmora->exitCode(), 0) << signalNumber;

        const QByteArray writtenPrefs = readAll(prefs);
        EXPECT_TRUE(writtenPrefs.contains("FolderItems-5")) << signalNumber << writtenPrefs.constData();
        EXPECT_TRUE(writtenPrefs.contains("\t<Dictionary Key=\"Velmora\">\n")) << signalNumber;
        EXPECT_TRUE(readAll(reports).contains("\t<String Key=\"r1\">report</String>\n")) << signalNumber;
    }
}

// Launches that start together on a socket left behind by a crash: exactly one becomes the running program,
// and every other one hands over to it and ends, instead of taking its socket (and later its settings).
TEST(Launch, OverlappingLaunchesMakeExactlyOneRunningInstance) {
    const Launch launch;
    close(boundSocket(launch));

    std::vector<std::unique_ptr<QProcess>> launches;
    for (int i = 0; i < 5; ++i) {
        launches.push_back(launch.start({}));
    }
    const auto running = [&] {
        return std::count_if(launches.begin(), launches.end(),
                             [](const auto& velmora) { return velmora->state() == QProcess::Running; });
    };
    QElapsedTimer waited;
    waited.start();
    // A process's state moves on only while it is waited for.
    const auto waitAll = [&](int milliseconds) {
        for (const auto& velmora : launches) {
            velmora->waitForFinished(milliseconds);
        }
    };
    while (running() > 1 && waited.elapsed() < 10000) {
        waitAll(10);
    }
    waitAll(50);
    EXPECT_EQ(running(), 1);
    for (const auto& velmora : launches) {
        if (velmora->state() != QProcess::Running) {
            EXPECT_EQ(velmora->exitCode(), 0) << velmora->readAllStandardError().constData();
        }
    }
    for (const auto& velmora : launches) {
        if (velmora->state() == QProcess::Running) {
            velmora->terminate();
            EXPECT_TRUE(velmora->waitForFinished(10000));
        }
    }
}

// The options are answered by the launch itself, never handed to a running instance.
TEST(Launch, OptionsAreAnsweredBeforeForwarding) {
    const Launch launch;
    const auto running = launch.start({});
    ASSERT_TRUE(waitForFile(launch.socketPath()));
    for (const QString& option : QStringList{"--version", "-v", "--help", "-h"}) {
        const auto asked = launch.start({option});
        ASSERT_TRUE(asked->waitForFinished(10000));
        const QByteArray output = asked->readAllStandardOutput();
        EXPECT_EQ(asked->exitCode(), 0);
        EXPECT_TRUE(output.startsWith(option.contains('v') ? "Velmora " : "Usage: Velmora"))
            << output.constData();
    }
    EXPECT_EQ(running->state(), QProcess::Running);
    running->terminate();
    EXPECT_TRUE(running->waitForFinished(10000));
}

// Until the event loop runs there is nothing to save: a signal during the start ends the program at once,
// instead of waiting behind what the start waits for (here the answer of a running instance that is stuck).
TEST(Launch, ATerminationSignalEndsTheStartAtOnce) {
    const Launch launch;
    // A listener that never answers: a running instance that is stuck.
    const int stuck = boundSocket(launch);
    ASSERT_EQ(listen(stuck, 4), 0);
    const auto velmora = launch.start({launch.home() + "/Run 1.grr"});
    pollfd connecting{stuck, POLLIN, 0};
    ASSERT_EQ(poll(&connecting, 1, 10000), 1) << "the launch never asked the running instance";
    QThread::msleep(200); // well into its wait for the answer
    kill(static_cast<pid_t>(velmora->processId()), SIGTERM);
    EXPECT_TRUE(velmora->waitForFinished(2000)) << "the start held off the signal";
    EXPECT_EQ(velmora->exitStatus(), QProcess::CrashExit);
    close(stuck);
}

// A pipe in the preferences' place once held the start for good, deaf to SIGTERM: it is set aside unread as
// any unreadable preferences file, and the program starts with its defaults.
TEST(Launch, APipeAsThePreferencesIsSetAsideAndTheProgramStarts) {
    const Launch launch;
    QDir().mkpath(launch.prefsFolder());
    const QString prefs = launch.prefsFolder() + "/Velmora.prefs";
    ASSERT_EQ(mkfifo(QFile::encodeName(prefs).constData(), 0600), 0);
    const auto velmora = launch.start({});
    EXPECT_TRUE(waitForFile(prefs + ".bad")) << "the start did not get past the pipe";
    velmora->terminate();
    EXPECT_TRUE(velmora->waitForFinished(10000));
}

// Run as root, the quit once followed a link to a device node, made in the settings folder while the program
// ran, and replaced the node with a file of preferences (aimed at the system's null device, that broke the
// machine). The node and the link stay as they are; the user is told of the failed save, which holds the
// offscreen program until it is killed.
TEST(Launch, ALinkOntoADeviceMadeWhileRunningIsNeverSavedOverAtQuit) {
    const Launch launch;
    const QString node = launch.home() + "/node";
    if (!makeNullDeviceNode(node)) {
        ASSERT_TRUE(makePipe(node)); // where this process may not make a device node
    }
    const mode_t type = fileTypeAt(node);
    const auto velmora = launch.start({});
    ASSERT_TRUE(waitForEventLoop(launch)) << "the program did not come up";
    const QString prefs = launch.prefsFolder() + "/Velmora.prefs";
    QFile::remove(prefs);
    ASSERT_TRUE(QFile::link(node, prefs));
    velmora->terminate();
    velmora->waitForFinished(3000);
    EXPECT_EQ(fileTypeAt(node), type);
    EXPECT_TRUE(QFileInfo(prefs).isSymLink());
    velmora->kill();
    velmora->waitForFinished(10000);
}

/*
 * Drives DelegateSerial in two ways: through a fake link whose receive, fail and changeLines calls
 * stand in for device events, and through the system link on a pseudo-terminal. SerialFixture
 * hands the fake link to the port, which takes ownership, and keeps a raw pointer so the tests can
 * still drive it. takeOver installs recording delegates and giveUp clears them. This lets a test
 * check both that events reach the delegates and that nothing happens once they are unset.
 */
#include "core/DelegateSerial.h"

#include "support/CoreApplication.h"
#include "support/FakeSerialLink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

struct SerialFixture {
    FakeSerialLink* link = new FakeSerialLink;
    // link must be declared before port, because members initialize in declaration order and port
    // takes ownership of the object link points to, so the fixture never deletes it itself.
    DelegateSerial port{std::unique_ptr<SerialLink>(link)};
    QByteArray read;
    int errors = 0;
    QList<qint32> lines;

    void takeOver() {
        port.SetDataAvailHandler([this](DelegateSerial& p) { read += p.Port().readAll(); });
        port.SetErrorHandler([this](DelegateSerial&) { ++errors; });
        port.SetLineStateChangedHandler(
            [this](DelegateSerial&, const QList<qint32>& changed) { lines = changed; });
    }
    void giveUp() {
        port.SetDataAvailHandler(nullptr);
        port.SetErrorHandler(nullptr);
        port.SetLineStateChangedHandler(nullptr);
    }
};

} // namespace

TEST(DelegateSerial, EventsCallTheDelegatesThatAreSet) {
    SerialFixture f;
    f.takeOver();
    ASSERT_TRUE(f.port.Port().open({"ttyUSB0", 115200}));
    f.link->receive("$GPGGA");
    f.link->fail("device unplugged");
    f.link->changeLines({2, 5});
    EXPECT_EQ(f.read, "$GPGGA");
    EXPECT_EQ(f.errors, 1);
    EXPECT_EQ(f.lines, (QList<qint32>{2, 5}));
    EXPECT_EQ(f.link->openedWith().baudRate, 115200);
}

TEST(DelegateSerial, WithoutDelegatesEventsDoNothingAndDataStaysInThePort) {
    SerialFixture f;
    f.takeOver();
    f.giveUp();
    f.link->receive("kept");
    f.link->fail("ignored");
    f.link->changeLines({1});
    EXPECT_TRUE(f.read.isEmpty());
    EXPECT_EQ(f.errors, 0);
    // With no data delegate nothing drains the link, so the received bytes are still there to
    // read.
    EXPECT_EQ(f.link->readAll(), "kept");
}

// End to end through the system's serial link over a pseudo-terminal: bytes written by the "device" side
// reach the data-available delegate from the event loop.
TEST(DelegateSerial, SystemLinkDeliversBytesFromAPseudoTerminal) {
    ensureCoreApplication();
    const int device = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(device, 0);
    ASSERT_EQ(grantpt(device), 0);
    ASSERT_EQ(unlockpt(device), 0);
    // device is the master side; the path names the slave end that the port opens as its terminal.
    const QString terminal = QString::fromLocal8Bit(ptsname(device));

    DelegateSerial port;
    QByteArray read;
    QEventLoop loop;
    port.SetDataAvailHandler([&](DelegateSerial& p) {
        read += p.Port().readAll();
        if (read.size() >= 5) {
            loop.quit();
        }
    });
    ASSERT_TRUE(port.Port().open({terminal, 4800})) << port.Port().errorString().toStdString();
    ASSERT_EQ(::write(device, "hello", 5), 5);
    // Stops the wait after five seconds if the bytes never arrive, so the test fails instead of
    // hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    port.Port().close();
    ::close(device);
    EXPECT_EQ(read, "hello");
}

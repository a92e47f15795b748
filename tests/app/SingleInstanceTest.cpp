#include "app/SingleInstance.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <sys/poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Role = SingleInstance::Role;
using Paths = QList<FolderItem>;

struct SocketFolder {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Velmora.socket")); }
};

// A bound Unix socket in path that nobody listens on any more: what an instance that crashed leaves.
int bindSocket(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    memcpy(address.sun_path, name.constData(), name.size());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Later launches, one after the other on a thread of their own (a launch waits for the running instance's
// answer, which comes from this thread's event loop), while the event loop runs until done() or 10 s.
std::vector<Role> launchWhileRunning(const QString& path, const std::vector<Paths>& launches,
                                     const std::function<bool()>& done) {
    std::atomic<bool> finished = false;
    std::vector<Role> roles;
    std::thread launcher([&] {
        for (const Paths& paths : launches) {
            roles.push_back(SingleInstance(path).Claim(paths));
        }
        finished = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finished && done()) {
            loop.quit();
        }
    });
    poll.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    launcher.join();
    return roles;
}

} // namespace

TEST(SingleInstance, LaterLaunchesHandTheirDocumentsToTheRunningOne) {
    SocketFolder folder;
    SingleInstance running(folder.path());
    ASSERT_EQ(running.Claim({}), Role::Running);
    QSignalSpy received(&running, &SingleInstance::pathsReceived);

    // A name that is no UTF-8 arrives as its bytes, not as the text it reads as.
    const Paths paths{FolderItem(QStringLiteral("/home/driver/Run 1 \u00e9.grr")),
                      FolderItem::FromNativePath("/home/driver/run\xff.gps")};
    const std::vector<Role> roles =
        launchWhileRunning(folder.path(), {paths, {}}, [&] { return received.size() >= 2; });
    EXPECT_EQ(roles, (std::vector<Role>{Role::Forwarded, Role::Forwarded}));
    ASSERT_EQ(received.size(), 2);
    const Paths first = received.at(0).at(0).value<Paths>();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].AbsolutePath(), QStringLiteral("/home/driver/Run 1 \u00e9.grr"));
    EXPECT_EQ(first[1].NativePath(), QByteArray("/home/driver/run\xff.gps"));
    EXPECT_TRUE(received.at(1).at(0).value<Paths>().isEmpty());
}

// A refused document makes the running program show a modal message, whose event loop runs while the
// forwarding launch disconnects: the connection must not be torn down under its own handler.
TEST(SingleInstance, ForwardedPathsAreHandledAfterTheConnectionsHandlerReturned) {
    SocketFolder folder;
    SingleInstance running(folder.path());
    ASSERT_EQ(running.Claim({}), Role::Running);
    QStringList shown;
    QObject::connect(&running, &SingleInstance::pathsReceived, [&](const Paths& paths) {
        for (const FolderItem& path : paths) {
            shown += path.AbsolutePath();
        }
        QEventLoop messageBox;
        QTimer::singleShot(300, &messageBox, &QEventLoop::quit);
        messageBox.exec();
    });
    const std::vector<Role> roles =
        launchWhileRunning(folder.path(), {{FolderItem("/tmp/refused.txt")}, {FolderItem("/tmp/second.txt")}},
                           [&] { return shown.size() == 2; });
    EXPECT_EQ(roles, (std::vector<Role>{Role::Forwarded, Role::Forwarded}));
    EXPECT_EQ(shown, (QStringList{"/tmp/refused.txt", "/tmp/second.txt"}));
}

// A listener of another user (here a child process that gives up root) is never sent the paths.
TEST(SingleInstance, NeverHandsDocumentsToAnotherUsersListener) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to run a listener as another user";
    }
    SocketFolder folder;
    QFile::setPermissions(folder.dir.path(), QFileDevice::Permissions(0x7777));
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(3);
        }
        const int fd = bindSocket(folder.path());
        listen(fd, 4);
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 3000) != 1) {
            _exit(2);
        }
        const int peer = accept(fd, nullptr, nullptr);
        pollfd reading{peer, POLLIN, 0};
        char byte = 0;
        // Connected but sent nothing before the launch gave up: the probe, then the refused forward.
        const bool sent = poll(&reading, 1, 1000) == 1 && read(peer, &byte, 1) == 1;
        _exit(sent ? 1 : 0);
    }
    for (int i = 0; i < 300 && !QFile::exists(folder.path()); ++i) {
        usleep(10000);
    }
    EXPECT_EQ(SingleInstance(folder.path()).Claim({FolderItem("/home/driver/secret.grr")}), Role::Failed);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's listener received bytes";
}

// A running instance that is stuck (its event loop never takes the connection): the launch waits a few
// seconds for the answer and then says so instead of counting its files as opened.
TEST(SingleInstance, StuckInstanceIsReportedAsNotAnswering) {
    SocketFolder folder;
    const int stuck = bindSocket(folder.path());
    ASSERT_EQ(listen(stuck, 4), 0);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(SingleInstance(folder.path()).Claim({FolderItem("/home/driver/Run 2.grr")}), Role::NoAnswer);
    EXPECT_GE(waited.elapsed(), SingleInstance::kAnswerTimeoutMs - 100);
    close(stuck);
}

// A launch that gave up waiting tells its user the documents were not opened and to try again: when the
// running instance comes round later, it must not open them as well, or following the advice opens them
// twice.
TEST(SingleInstance, AHandOverWhoseLaunchGaveUpIsDropped) {
    SocketFolder folder;
    SingleInstance running(folder.path());
    ASSERT_EQ(running.Claim({}), Role::Running);
    QSignalSpy received(&running, &SingleInstance::pathsReceived);

    // This thread's event loop does not turn while the launch waits: the running instance is stuck.
    Role gaveUp = Role::Running;
    std::thread([&] {
        gaveUp = SingleInstance(folder.path()).Claim({FolderItem("/home/driver/Run 3.grr")});
    }).join();
    ASSERT_EQ(gaveUp, Role::NoAnswer);
    QEventLoop comesRound;
    QTimer::singleShot(500, &comesRound, &QEventLoop::quit);
    comesRound.exec();
    EXPECT_EQ(received.size(), 0);

    // Trying again once it responds opens the documents, once.
    const std::vector<Role> again = launchWhileRunning(
        folder.path(), {{FolderItem("/home/driver/Run 3.grr")}}, [&] { return received.size() >= 1; });
    EXPECT_EQ(again, std::vector<Role>{Role::Forwarded});
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).value<Paths>().at(0).AbsolutePath(),
              QStringLiteral("/home/driver/Run 3.grr"));
}

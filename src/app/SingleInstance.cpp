#include "app/SingleInstance.h"

#include "platform/QtBoundary.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 2000;
// What the running instance sends back once it holds a launch's paths.
constexpr char kReceived = '\x06';
// What the launch sends back once it has that answer: only then are the paths the running instance's to
// open. A launch that gave up waiting has told its user the documents were not opened, and sends nothing.
constexpr char kHandedOver = '\x04';

bool isOwnUser(qintptr socketDescriptor) {
    return SingleInstance::PeerUserId(socketDescriptor) == static_cast<qint64>(getuid());
}

} // namespace

// No socket options: with them Qt binds in a temporary folder and renames the socket into place, which
// silently replaces a live socket of another instance. The private runtime folder keeps other users out.
SingleInstance::SingleInstance(const QString& serverPath) : mServerPath(serverPath) {
    connect(&mServer, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

// Qt's runtime location is XDG_RUNTIME_DIR, or a folder it creates in the temporary folder with mode 0700
// and refuses when another user owns it.
QString SingleInstance::DefaultServerPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Velmora.socket"));
}

qint64 SingleInstance::PeerUserId(qintptr socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return -1;
    }
    return credentials.uid;
}

SingleInstance::Role SingleInstance::Claim(const QList<FolderItem>& paths) {
    if (mServerPath.isEmpty()) {
        qWarning("No private runtime folder: this Velmora cannot be told of later launches");
        return Role::Running;
    }
    // Listening is atomic: of launches that overlap, one gets the name and the others find it answering.
    // Only a socket left behind (nobody answers) is in the way; launches that meet one must not both remove
    // it and listen, so the removal runs under a lock and only after checking again under it.
    QLockFile lock(mServerPath + QStringLiteral(".lock"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (mServer.listen(mServerPath)) {
            return Role::Running;
        }
        QLocalSocket running;
        running.connectToServer(mServerPath);
        if (running.waitForConnected(kTimeoutMs)) {
            return forward(running, paths);
        }
        if (!lock.isLocked()) {
            if (!lock.tryLock(kTimeoutMs)) {
                return Role::Failed;
            }
            continue;
        }
        QLocalServer::removeServer(mServerPath);
    }
    return Role::Failed;
}

// Nothing is sent unless the listener is the user's own process.
SingleInstance::Role SingleInstance::forward(QLocalSocket& socket, const QList<FolderItem>& paths) {
    if (!isOwnUser(socket.socketDescriptor())) {
        return Role::Failed;
    }
    QByteArrayList nativePaths;
    for (const FolderItem& path : paths) {
        nativePaths.append(path.NativePath());
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << nativePaths;
    socket.write(message);
    if (!socket.waitForBytesWritten(kTimeoutMs)) {
        return Role::Failed;
    }
    // The bytes sit in the socket's buffer even when the instance's event loop is stuck: only its answer
    // says it has them.
    char answer = 0;
    const bool answered = (socket.bytesAvailable() > 0 || socket.waitForReadyRead(kAnswerTimeoutMs)) &&
                          socket.getChar(&answer) && answer == kReceived;
    // Once the wait is over nothing more is sent, so an instance that answers late drops the paths.
    const bool handedOver = answered && socket.putChar(kHandedOver) && socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    if (!answered) {
        return Role::NoAnswer;
    }
    return handedOver ? Role::Forwarded : Role::Failed;
}

std::optional<QList<FolderItem>> SingleInstance::readPaths(QLocalSocket& socket) {
    QDataStream in(&socket);
    in.startTransaction();
    QByteArrayList nativePaths;
    in >> nativePaths;
    if (!in.commitTransaction()) {
        return std::nullopt; // the rest is still on its way
    }
    QList<FolderItem> paths;
    for (const QByteArray& path : nativePaths) {
        paths.append(FolderItem::FromNativePath(path));
    }
    return paths;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = mServer.nextPendingConnection()) {
        if (!isOwnUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The paths once read: they are opened only when the launch confirms it has not given up meanwhile.
        auto received = std::make_shared<std::optional<QList<FolderItem>>>();
        connect(socket, &QLocalSocket::readyRead, this, QtBoundary::Slot([this, socket, received] {
                    if (!*received) {
                        *received = readPaths(*socket);
                        if (!*received) {
                            return;
                        }
                        socket->putChar(kReceived);
                        socket->flush();
                    }
                    // A launch that gave up has closed the connection, which the answer above may have
                    // just found: only what is still buffered is read.
                    char confirmation = 0;
                    if (socket->bytesAvailable() > 0 && socket->getChar(&confirmation) &&
                        confirmation == kHandedOver) {
                        // The handler may run a modal dialog, whose event loop can delete this socket.
                        QMetaObject::invokeMethod(
                            this, [this, paths = **received] { emit pathsReceived(paths); },
                            Qt::QueuedConnection);
                    }
                }));
    }
}

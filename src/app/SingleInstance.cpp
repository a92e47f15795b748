#include "app/SingleInstance.h"

#include <QDataStream>
#include <QLocalSocket>

#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString& serverName) : mServerName(serverName) {
    mServer.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&mServer, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

QString SingleInstance::DefaultServerName() {
    return QStringLiteral("Velmora-%1").arg(getuid());
}

bool SingleInstance::ForwardToRunning(const QStringList& paths) {
    QLocalSocket socket;
    socket.connectToServer(mServerName);
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << paths;
    socket.write(message);
    if (!socket.waitForBytesWritten(kTimeoutMs)) {
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

// A socket left behind by an instance that crashed is in the way of listening; nobody answered on it, so
// it is removed.
bool SingleInstance::Listen() {
    if (mServer.listen(mServerName)) {
        return true;
    }
    QLocalServer::removeServer(mServerName);
    return mServer.listen(mServerName);
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = mServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QStringList paths;
            in >> paths;
            if (in.commitTransaction()) {
                emit pathsReceived(paths);
            }
        });
    }
}

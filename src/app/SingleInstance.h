#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// Keeps one Velmora per user: a second launch hands its document paths to the running instance over a
// local socket and exits, so two processes never rewrite the same settings files.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& serverName = DefaultServerName());

    // The socket name of the current user's instance.
    static QString DefaultServerName();

    // True when a running instance took the paths (absolute paths); the caller then exits.
    bool ForwardToRunning(const QStringList& paths);
    // Becomes the running instance; false when the socket cannot be created.
    bool Listen();

signals:
    void pathsReceived(const QStringList& paths);

private:
    void acceptConnection();

    QString mServerName;
    QLocalServer mServer;
};

#pragma once

#include "platform/FolderItem.h"

#include <QList>
#include <QLocalServer>
#include <QObject>

#include <optional>

class QLocalSocket;

// Keeps one Velmora per user: a second launch hands its document paths to the running instance over a
// local socket and exits, so two processes never rewrite the same settings files.
//
// The socket lives in the user's private runtime folder, and both ends check that the other belongs to the
// same user, so no other local user can listen in on the paths or hand documents to the program.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Running,   // this launch is the running instance (or no socket can exist: it runs alone)
        Forwarded, // a running instance of the same user took the paths; this launch exits
        Failed,    // an instance answers but cannot be handed the paths; this launch exits
        NoAnswer,  // an instance listens but did not confirm the paths in time (busy or stuck); this launch
                   // exits
    };

    explicit SingleInstance(const QString& serverPath = DefaultServerPath());

    // The socket path of the current user's instance, in XDG_RUNTIME_DIR (or the private runtime folder Qt
    // falls back to, mode 0700); empty when there is no such folder.
    static QString DefaultServerPath();

    // Becomes the running instance, or hands the (absolute) paths to the one that runs. Atomic across
    // launches: it listens first, and removes a socket only when nobody answers on it. Paths count as handed
    // over only once the running instance confirms it has them (it does so from its event loop), so a launch
    // never hands its files to an instance that cannot take them without saying so. The launch then confirms
    // in turn, and only then does the running instance open them: paths of a launch that gave up waiting (and
    // told its user so) are dropped, should the instance come round later.
    // The paths travel as the system's bytes, so a name that is no UTF-8 arrives as it is.
    Role Claim(const QList<FolderItem>& paths);

    // How long a launch waits for the running instance's confirmation.
    static constexpr int kAnswerTimeoutMs = 4000;

    // The user id of the process at the other end of a connected local socket; -1 when unknown.
    static qint64 PeerUserId(qintptr socketDescriptor);

signals:
    // Paths a later launch handed over (empty: it had none), emitted from the event loop after the
    // connection's own handler has returned, so whatever handles them may open dialogs. Never for a launch
    // that gave up waiting for this instance's answer.
    void pathsReceived(const QList<FolderItem>& paths);

private:
    Role forward(QLocalSocket& socket, const QList<FolderItem>& paths);
    // The paths a launch sent, once all of them are in.
    static std::optional<QList<FolderItem>> readPaths(QLocalSocket& socket);
    void acceptConnection();

    QString mServerPath;
    QLocalServer mServer;
};

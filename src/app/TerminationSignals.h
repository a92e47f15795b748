#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (logout, `kill`, Ctrl+C in a terminal) into a Qt signal on the main
// thread, so the program can quit as through its Quit command instead of dying with unsaved settings.
// The signal handler only writes the signal number into a socket pair (the one safe thing it may do); the
// event loop reads it. At most one object exists; its destructor restores the default handling.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;

    // The signals handled.
    static const int kSignals[3];

signals:
    void received(int signalNumber);

private:
    void readSignal();

    std::unique_ptr<QSocketNotifier> mNotifier;
};

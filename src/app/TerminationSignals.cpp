/*
 * Routes the three termination signals through a non-blocking socket pair. The handler writes one
 * byte per signal to one end; a socket notifier on the other end wakes the event loop, which
 * drains the bytes and emits received once for each. The pair is a file-scope global, so the
 * constructor refuses a second live object.
 */
#include "app/TerminationSignals.h"

#include "platform/QtBoundary.h"
#include "platform/RuntimeException.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the event loop.
int gPipe[2] = {-1, -1};

// errno is saved and put back because write may change it under the interrupted code. The write
// result is ignored: with a full socket the byte is simply dropped.
extern "C" void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[0], &number, 1);
    errno = savedErrno;
}

} // namespace

const int TerminationSignals::kSignals[3] = {SIGTERM, SIGHUP, SIGINT};

TerminationSignals::TerminationSignals() {
    if (gPipe[0] != -1) {
        throw RuntimeException(QStringLiteral("Termination signals are already handled"));
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0) {
        throw RuntimeException(QStringLiteral("No socket pair for the termination signals"), errno);
    }
    mNotifier = std::make_unique<QSocketNotifier>(gPipe[1], QSocketNotifier::Read);
    connect(mNotifier.get(), &QSocketNotifier::activated, this, QtBoundary::Slot([this] { readSignal(); }));
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    for (const int signalNumber : kSignals) {
        std::signal(signalNumber, SIG_DFL);
    }
    // The handlers are reset before the descriptors close, and the notifier is deleted before its
    // descriptor goes.
    mNotifier.reset();
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void TerminationSignals::readSignal() {
    unsigned char number = 0;
    while (::read(gPipe[1], &number, 1) == 1) {
        emit received(number);
    }
}

/*
 * Runs a stored procedure on a std::thread once per start(), with mRunning refusing a second run
 * while one is live. start() joins a finished earlier run before launching. run() copies the
 * parameter under mParamLock, calls the procedure and hands any escaping exception to the
 * application's event loop. The destructor requests interruption and joins, so the worker ends
 * before its members go.
 */
#include "core/DelegateThread.h"

#include "platform/RuntimeException.h"

#include <QCoreApplication>
#include <QMetaObject>

DelegateThread::DelegateThread(ThreadParamProc procedure, const Value& param)
    : param(param), toRunParam(std::move(procedure)) {}

DelegateThread::DelegateThread(ThreadProc procedure) : toRunNoParam(std::move(procedure)) {}

DelegateThread::~DelegateThread() {
    requestInterruption();
    wait();
}

void DelegateThread::SetParam(const Value& value) {
    const std::lock_guard lock(mParamLock);
    param = value;
}

void DelegateThread::start() {
    if (mRunning) {
        throw ThreadAlreadyRunningException(QStringLiteral("The thread is running already"));
    }
    // The ended thread must be joined before mThread is assigned: assigning over a joinable
    // std::thread calls std::terminate.
    wait(); // an earlier run that has ended
    mInterruptionRequested = false;
    mRunning = true;
    mThread = std::thread(&DelegateThread::run, this);
}

void DelegateThread::wait() {
    if (mThread.joinable()) {
        mThread.join();
    }
}

void DelegateThread::run() {
    try {
        runProcedure();
    } catch (...) {
        rethrowOnMainThread(std::current_exception());
    }
    // Cleared only after the procedure and the hand-off of any exception, so start() refuses until
    // then.
    mRunning = false;
}

void DelegateThread::runProcedure() {
    if (toRunParam) {
        Value current;
        {
            const std::lock_guard lock(mParamLock);
            current = param;
        }
        toRunParam(current);
    } else if (toRunNoParam) {
        toRunNoParam();
    }
}

// An exception must not end the process from a worker: it is raised again on the main thread, where the
// application's handling of unhandled exceptions shows it.
void DelegateThread::rethrowOnMainThread(std::exception_ptr error) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        qWarning("An exception ended a worker thread with no application to report it to");
        return;
    }
    QMetaObject::invokeMethod(
        application, [error] { std::rethrow_exception(error); }, Qt::QueuedConnection);
}

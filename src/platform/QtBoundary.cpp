/*
 * Keeps one process-wide exception handler behind a mutex and hands each caught exception to it,
 * either at once or queued onto the application object's thread. When no handler is installed, or
 * the handler itself throws, the exception is only logged, so nothing escapes a noexcept caller.
 */
#include "platform/QtBoundary.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <utility>

namespace {

std::mutex gLock;
QtBoundary::Handler gHandler;

// Returns a copy so the handler runs with the lock released; a handler that called SetHandler
// would otherwise deadlock on this non-recursive mutex.
QtBoundary::Handler installedHandler() {
    const std::lock_guard lock(gLock);
    return gHandler;
}

void logOnly(const std::exception_ptr& error, const char* what) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        qCritical("%s: %s", what, exception.what());
    } catch (...) {
        qCritical("%s of an unknown type", what);
    }
}

void runHandler(const std::exception_ptr& error) noexcept {
    const QtBoundary::Handler handler = installedHandler();
    if (!handler) {
        logOnly(error, "Unhandled exception");
        return;
    }
    try {
        handler(error);
    } catch (...) {
        logOnly(std::current_exception(), "The unhandled-exception handling failed");
    }
}

} // namespace

namespace QtBoundary {

Handler SetHandler(Handler handler) {
    const std::lock_guard lock(gLock);
    return std::exchange(gHandler, std::move(handler));
}

void Handle(std::exception_ptr error) noexcept {
    QCoreApplication* application = QCoreApplication::instance();
    // A loop level of 0 means no exec() runs on the application's thread, so a queued call would
    // never be delivered.
    if (!application || application->thread()->loopLevel() == 0) {
        runHandler(error);
        return;
    }
    QMetaObject::invokeMethod(
        application, [error] { runHandler(error); }, Qt::QueuedConnection);
}

} // namespace QtBoundary

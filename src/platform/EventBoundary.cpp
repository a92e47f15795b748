/*
 * Holds the process-wide exception handler, which logs until one is installed, and delivers each
 * caught exception to it, through Qt's event queue whenever an application object exists.
 */
#include "platform/EventBoundary.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

namespace {

void logException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        qCritical("Unhandled exception: %s", caught.what());
    } catch (...) {
        qCritical("Unhandled exception of unknown type");
    }
}

EventBoundary::Handler& installed() {
    static EventBoundary::Handler handler = logException;
    return handler;
}

} // namespace

namespace EventBoundary {

void SetHandler(Handler handler) {
    // An empty handler puts logging back, so installed() never holds an empty function that would
    // throw bad_function_call when Report calls it.
    installed() = handler ? std::move(handler) : Handler(logException);
}

void Report(std::exception_ptr error) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        installed()(error);
        return;
    }
    QMetaObject::invokeMethod(app, [error] { installed()(error); }, Qt::QueuedConnection);
}

} // namespace EventBoundary

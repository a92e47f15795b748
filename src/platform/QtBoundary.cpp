#include "platform/QtBoundary.h"

#include <QtGlobal>

#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

std::mutex gLock;
QtBoundary::Handler gHandler;

} // namespace

namespace QtBoundary {

Handler SetHandler(Handler handler) {
    const std::lock_guard lock(gLock);
    return std::exchange(gHandler, std::move(handler));
}

void Handle(const std::exception& error) noexcept {
    Handler handler;
    {
        const std::lock_guard lock(gLock);
        handler = gHandler;
    }
    try {
        if (handler) {
            handler(error);
            return;
        }
        qCritical("Unhandled exception: %s", error.what());
    } catch (const std::exception& failure) {
        qCritical("The unhandled-exception handling failed on \"%s\": %s", error.what(), failure.what());
    } catch (...) {
        qCritical("The unhandled-exception handling failed on \"%s\"", error.what());
    }
}

void HandleUnknown() noexcept {
    Handle(std::runtime_error("An unknown error occurred"));
}

} // namespace QtBoundary

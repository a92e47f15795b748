#include "core/Debugging.h"

#include "platform/RuntimeException.h"

namespace {

Debugging::AssertHandler& installedHandler() {
    static Debugging::AssertHandler handler;
    return handler;
}

thread_local QString tCallerFrame;

} // namespace

namespace Debugging {

void Assert(bool condition, const QString& conditionText, const QString& message, const QString& location) {
    if (condition || !installedHandler()) {
        return;
    }
    // Taken here, where the caller is the next frame; inside the handler it would be several frames away.
    tCallerFrame = location.isEmpty() ? captureStack().value(1) : QString();
    installedHandler()(conditionText, message, location);
    tCallerFrame.clear();
}

QString AssertCallerFrame() {
    return tCallerFrame;
}

void InstallAssertHandler(AssertHandler handler) {
    installedHandler() = std::move(handler);
}

} // namespace Debugging

#include "core/Debugging.h"

#include "platform/RuntimeException.h"

namespace {

Debugging::AssertHandler& installedHandler() {
    static Debugging::AssertHandler handler;
    return handler;
}

thread_local QString tCallerFrame;

// The frame after Assert's own; searched for, since a sanitizer's interceptors add frames of their own.
QString callerOfAssert(const QStringList& stack) {
    for (qsizetype i = 0; i + 1 < stack.size(); ++i) {
        if (stack[i].startsWith(QLatin1String("Debugging::Assert("))) {
            return stack[i + 1];
        }
    }
    return {};
}

} // namespace

namespace Debugging {

void Assert(bool condition, const QString& conditionText, const QString& message, const QString& location) {
    if (condition || !installedHandler()) {
        return;
    }
    // Taken here, where the caller is the next frame; inside the handler it would be several frames away.
    tCallerFrame = location.isEmpty() ? callerOfAssert(captureStack()) : QString();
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

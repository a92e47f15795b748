#include "core/Debugging.h"

namespace {

Debugging::AssertHandler& installedHandler() {
    static Debugging::AssertHandler handler;
    return handler;
}

} // namespace

namespace Debugging {

void Assert(bool condition, const QString& conditionText, const QString& message, const QString& location) {
    if (!condition && installedHandler()) {
        installedHandler()(conditionText, message, location);
    }
}

void InstallAssertHandler(AssertHandler handler) { installedHandler() = std::move(handler); }

} // namespace Debugging

#pragma once

#include <QString>

#include <functional>

// Assertions that must never stop a user's work: a failed one is reported by the
// installed handler (the diagnostics' "Assert" dialog in pre-release builds) and the
// program carries on; with no handler, as in release builds, it does nothing.
namespace Debugging {

using AssertHandler =
    std::function<void(const QString& conditionText, const QString& message, const QString& location)>;

void Assert(bool condition, const QString& conditionText, const QString& message, const QString& location);

// Installs the handler for failed assertions; an empty one restores the silent default.
void InstallAssertHandler(AssertHandler handler);

// While a handler runs for an assertion given no location: the stack frame text of the function that called
// Assert (as RuntimeException::stack() gives frames), so the handler can name it. Empty otherwise.
QString AssertCallerFrame();

} // namespace Debugging

#pragma once

struct AppWindows;

// The diagnostics' part of start-up.
namespace Diagnostics {

// Installs the report window as the application's sendReports and sendReport windows, and the "Assert"
// dialog as the handler of Debugging::Assert.
void Install(AppWindows& windows);

} // namespace Diagnostics

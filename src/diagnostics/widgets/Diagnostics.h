#pragma once

#include "diagnostics/widgets/SendReportWindow.h"

#include <functional>

struct AppWindows;

// The diagnostics' part of start-up.
namespace Diagnostics {

// Installs the report window as the application's sendReports and sendReport windows, and the "Assert"
// dialog as the handler of Debugging::Assert. The report windows take their services from services, the
// program's unless tests direct them elsewhere.
void Install(AppWindows& windows,
             std::function<SendReportWindow::Services()> services = &SendReportWindow::Services::Program);

} // namespace Diagnostics

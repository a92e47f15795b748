#pragma once

struct AppWindows;

// Puts the help window, the first-time help, the splash and the About window behind the application's
// commands.
namespace HelpWindowsInstaller {

void Install(AppWindows& windows);

} // namespace HelpWindowsInstaller

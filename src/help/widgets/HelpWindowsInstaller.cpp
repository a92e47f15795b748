/*
 * Hooks the application's help, first-time help, splash and About commands to these windows'
 * static entry points, passing the splash's closing callback on.
 */
#include "help/widgets/HelpWindowsInstaller.h"

#include "app/AppWindows.h"
#include "help/widgets/AboutWindow.h"
#include "help/widgets/HelpWindow.h"
#include "help/widgets/SplashScreen.h"

void HelpWindowsInstaller::Install(AppWindows& windows) {
    windows.showHelp = &HelpWindow::ShowAtFront;
    windows.firstHelp = &HelpWindow::DoFirstHelp;
    windows.showSplash = [](std::function<void()> closed) { SplashScreen::Show(std::move(closed)); };
    windows.showAbout = &AboutWindow::ShowModal;
}

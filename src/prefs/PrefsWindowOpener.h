#pragma once

#include <QString>

struct AppWindows;
class PrefsWindow;

// How the program's commands reach the preferences window.
namespace PrefsWindowOpener {

// The open preferences window, or a new one (closing deletes it); not shown yet.
PrefsWindow* GetPrefsWindow();
// Brings the open preferences window forward, or shows a new one, on the tab of the section key.
void Show(const QString& sectionKey);
// The same as a modal window, for a command that needs the settings before it can go on; returns once the
// window has closed. The one window keeps whatever it showed, so every tab shows what was saved.
void RunModally(const QString& sectionKey);
// Installs Show and the device panes (in tab order) into the application's windows.
void Install(AppWindows& windows);

} // namespace PrefsWindowOpener

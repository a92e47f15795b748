#pragma once

#include "app/AppWindows.h"

#include <vector>

// Opens the sessions the application read (a file, a tutorial, a second launch's documents) in a new session
// window: the first as the window's session, a second as its comparison. Installed as the application's
// showSessionWindow.
namespace SessionWindowOpener {

void Show(const std::vector<LoadedSession>& sessions);

} // namespace SessionWindowOpener

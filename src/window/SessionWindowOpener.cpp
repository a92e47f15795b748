#include "window/SessionWindowOpener.h"

#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"

#include <memory>

void SessionWindowOpener::Show(const std::vector<LoadedSession>& sessions) {
    if (sessions.empty()) {
        return;
    }
    // Once shown, the window deletes itself when it closes; a window that fails before (no memory for a
    // further session) goes at once, leaving the menus and lists it joined.
    auto window = std::make_unique<DisplayWindow>(sessions[0].data, sessions[0].file);
    for (size_t i = 1; i < sessions.size(); ++i) {
        window->GetProxy().AddData(sessions[i].data, sessions[i].file);
    }
    window->show();
    window->raise();
    window->activateWindow();
    window.release();
}

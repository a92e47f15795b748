#include "window/SessionWindowOpener.h"

#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"

void SessionWindowOpener::Show(const std::vector<LoadedSession>& sessions) {
    if (sessions.empty()) {
        return;
    }
    // The window deletes itself when it closes.
    auto* window = new DisplayWindow(sessions[0].data, sessions[0].file);
    for (size_t i = 1; i < sessions.size(); ++i) {
        window->GetProxy().AddData(sessions[i].data, sessions[i].file);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

#pragma once

#include "app/App.h"
#include "prefs/PrefsWindow.h"
#include "prefs/SystemAlert.h"

#include <QApplication>

#include <vector>

// The suite's application object, made at the first call (the harness runs widgets offscreen).
inline App& ensureGuiApp() {
    static int argc = 1;
    static char name[] = "test_prefs";
    static char* argv[] = {name, nullptr};
    static App* app = new App(argc, argv);
    return *app;
}

// The preferences windows on the screen.
inline std::vector<PrefsWindow*> openPrefsWindows() {
    std::vector<PrefsWindow*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* prefs = qobject_cast<PrefsWindow*>(window); prefs && prefs->isVisible()) {
            windows.push_back(prefs);
        }
    }
    return windows;
}

// Counts the alert sounds while it lives (the offscreen platform plays none).
class AlertCounter {
public:
    AlertCounter() : mPrevious(SystemAlert::SetHandler([this] { ++mCount; })) {}
    ~AlertCounter() { SystemAlert::SetHandler(mPrevious); }
    AlertCounter(const AlertCounter&) = delete;
    AlertCounter& operator=(const AlertCounter&) = delete;

    int count() const { return mCount; }

private:
    std::function<void()> mPrevious;
    int mCount = 0;
};

#pragma once

#include <QApplication>

// The suite's QApplication, made at the first call (widgets need one; the harness runs them offscreen).
inline void ensureGuiApp() {
    static int argc = 1;
    static char name[] = "test_charts";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// A base that makes the application before the members of a fixture deriving from it.
struct GuiAppFirst {
    GuiAppFirst() { ensureGuiApp(); }
};

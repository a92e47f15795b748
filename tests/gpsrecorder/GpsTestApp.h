#pragma once

#include <QApplication>
#include <QTimeZone>

// The suite's application object, made at the first call (the harness runs widgets offscreen).
inline QApplication& ensureGpsTestApp() {
    static int argc = 1;
    static char name[] = "test_gpsrecorder";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

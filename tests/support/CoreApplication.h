#pragma once

// Makes sure a QCoreApplication exists, for tests that run an event loop (timers, queued calls, serial
// notifiers). Suites that need a QApplication create theirs before any test runs.
void ensureCoreApplication();

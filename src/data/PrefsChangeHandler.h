#pragma once

class QObject;

// Told after the preferences have changed. The application controller keeps the
// registered handlers and notifies them on the main thread.
class PrefsChangeHandler {
public:
    virtual ~PrefsChangeHandler() = default;

    // `sender` is the object that changed the preferences (the preferences window after
    // a save, or the application controller); a handler may ignore its own changes.
    virtual void PrefsStateChanged(QObject* sender) = 0;
};

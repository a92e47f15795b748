#pragma once

#include "app/DynMenuItem.h"

#include <QAction>

// The preferences item: disabled while no handler set is pushed. On macOS Qt moves it to the application
// menu.
class DynPrefsMenuItem final : public DynMenuItem {
    Q_OBJECT
public:
    explicit DynPrefsMenuItem(const QString& text = {}) : DynMenuItem(text) {
        action()->setMenuRole(QAction::PreferencesRole);
    }

protected:
    bool EnabledWithoutHandlers() const override { return false; }
};

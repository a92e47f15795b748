#pragma once

#include "app/DynMenuItem.h"

#include <QAction>

// The About item and the separator below it: disabled while no handler set is pushed. On macOS Qt moves it
// to the application menu.
class DynAppleMenuItem final : public DynMenuItem {
    Q_OBJECT
public:
    explicit DynAppleMenuItem(const QString& text = {}) : DynMenuItem(text) {
        action()->setMenuRole(QAction::AboutRole);
    }

protected:
    bool EnabledWithoutHandlers() const override { return false; }
};

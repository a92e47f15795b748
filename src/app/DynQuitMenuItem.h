#pragma once

#include "app/DynMenuItem.h"

#include <QAction>

// The quit item: disabled while no handler set is pushed; a command its handlers leave unhandled quits the
// application.
class DynQuitMenuItem final : public DynMenuItem {
    Q_OBJECT
public:
    explicit DynQuitMenuItem(const QString& text = {});

protected:
    bool EnabledWithoutHandlers() const override { return false; }
    void FrameworkAction() override;
};

#pragma once

#include "app/MenuItem.h"

#include <QPointer>
#include <QWidget>

// The entry of the Windows menu that stands for one open window. The window creates it when it opens, sets
// windowToSelect to itself and appends it to Menus::mWindowsMenu; it checks the entry while it is the active
// window and removes the entry (and deletes it) when it closes. The entry always shows the window's current
// title, and choosing it brings the window to the front.
class WindowMenuItem : public MenuItem {
    Q_OBJECT
public:
    WindowMenuItem();

    QPointer<QWidget> windowToSelect;

    bool Checked() const;
    void SetChecked(bool checked);

    bool Event_Action() override;
    void Event_EnableMenu() override;
};

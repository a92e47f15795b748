#pragma once

// A window with menu-enabling code of its own. While it is the active window, EnableMenuItems runs after
// every menu item has brought its own enabled state up to date, so the window's settings stand.
class MenuEnablingWindow {
public:
    virtual ~MenuEnablingWindow() = default;
    virtual void EnableMenuItems() = 0;
};

#include "app/WindowMenuItem.h"

#include <QAction>

WindowMenuItem::WindowMenuItem() {
    action()->setCheckable(true);
}

bool WindowMenuItem::Checked() const {
    return action()->isChecked();
}

void WindowMenuItem::SetChecked(bool checked) {
    action()->setChecked(checked);
}

bool WindowMenuItem::Event_Action() {
    // Qt toggles a checkable action when it is chosen; the check mark is the window's to set.
    SetChecked(!Checked());
    if (windowToSelect) {
        windowToSelect->show();
        windowToSelect->raise();
        windowToSelect->activateWindow();
    }
    return false;
}

void WindowMenuItem::Event_EnableMenu() {
    if (windowToSelect) {
        // As it stands: an "&" in a title is shown, not taken as a mnemonic.
        SetLiteralText(windowToSelect->windowTitle());
    }
    SetEnabled(true);
}

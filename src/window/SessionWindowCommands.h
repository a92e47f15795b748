#pragma once

#include <QObject>

class DisplayWindow;
class DisplayWindowProxy;
class WindowMenuItem;

// The session window's menu commands: its entry in the Windows menu, the shared items it serves while it is
// frontmost (Compare with Session, Close, Close Session, Velmora Help) and their enabling.
class SessionWindowCommands final : public QObject {
    Q_OBJECT
public:
    SessionWindowCommands(DisplayWindow& window, DisplayWindowProxy& controller);

    // The window's entry in the Windows menu, from its opening to its closing.
    void JoinWindowsMenu();
    void LeaveWindowsMenu();
    // The window's minimised state unchecks its entry.
    void Uncheck();

    void HandleActivate();
    void HandleDeactivate();
    void HandleEnableMenuItems();

    bool MenuHandleFileAddSessionItem();
    bool MenuHandleFileCloseItem();
    bool MenuHandleFileCloseSessionItem();
    bool MenuHandleHelpVelmoraHelp();

private:
    DisplayWindow& mWindow;
    DisplayWindowProxy& mController;
    WindowMenuItem* mWindowMenuItem = nullptr;
};

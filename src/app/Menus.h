#pragma once

#include "app/DynAppleMenuItem.h"
#include "app/DynMenuItem.h"
#include "app/DynPrefsMenuItem.h"
#include "app/DynQuitMenuItem.h"
#include "app/MainMenuBar.h"

#include <optional>

// The run-time menus and items that the application and its windows serve: File with its "Read Data"
// submenu, the preferences item at the end of Edit, Windows, and Help with its "Tutorial Sessions" submenu.
// Init builds them once into the menu bar; the items live as long as the bar. Every item here but the
// separators is a dynamic item whose commands come from pushed handler sets.
class Menus {
public:
    // The application's menus, owned with the shared menu bar.
    static Menus& Shared();

    // Builds the menus into bar. defaultReadDataType is the "DefaultReadDataType" preference of the
    // "Application" section, when it has one: the Read Data item of that text gets Cmd-I.
    void Init(MainMenuBar& bar, const std::optional<QString>& defaultReadDataType);
    // Gives Cmd-I to the Read Data item whose text equals the preference ("GTech Pro" when it is absent),
    // or to neither when no item has that text; runs again whenever the preferences are saved.
    void SetDefaultReadDataShortcut(const std::optional<QString>& defaultReadDataType);

    DynMenuItem* mFileMenu = nullptr;
    DynMenuItem* mFileReadData = nullptr;
    DynMenuItem* mReadDataGTechPro = nullptr;
    DynMenuItem* mReadDataNMEA = nullptr;
    DynMenuItem* mFileOpenSessionItem = nullptr;
    DynMenuItem* mFileCloseItem = nullptr;
    DynMenuItem* mFIleAddSessionItem = nullptr;
    DynMenuItem* mFileCloseSessionItem = nullptr;
    DynQuitMenuItem* mFileQuit = nullptr;
    DynPrefsMenuItem* mEditPreferences = nullptr;
    DynMenuItem* mWindowsMenu = nullptr;
    DynMenuItem* mHelpMenu = nullptr;
    DynAppleMenuItem* mAboutVelmora = nullptr;
    DynAppleMenuItem* mAboutSeparator = nullptr;
    DynMenuItem* mHelpVelmoraHelp = nullptr;
    DynMenuItem* mHelpCheckforupdates = nullptr;
    DynMenuItem* mHelpTutorialSessions = nullptr;
    DynMenuItem* mTutorialSessionsComparisonTutorial = nullptr;
    DynMenuItem* mTutorialSessionsAdvancedReviewTutorialSession1 = nullptr;
    DynMenuItem* mTutorialSessionsAdvancedReviewTutorialSession2 = nullptr;
};

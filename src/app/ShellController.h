#pragma once

#include "app/AppController.h"

class App;
class MainMenuBar;
class Menus;

// The application controller of the shell alone, until the full controller with preferences, readers and
// windows takes its place: it builds the run-time menus, gives the application's items their handler sets
// and shows unhandled exceptions. Commands whose subsystems do not exist yet do nothing, and documents are
// not opened yet.
class ShellController final : public AppController {
public:
    // Builds menus into bar and pushes the application's handler sets on them.
    ShellController(App& app, Menus& menus, MainMenuBar& bar);

    void EventOpen() override {}
    void EventClose() override {}
    void EventOpenDocument(const FolderItem& item) override;
    bool EventUnhandledException(const std::exception& error) override;

    bool MenuHandlerAboutVelmora() override { return true; }
    bool MenuHandlerEditPreferences() override { return true; }
    bool MenuHandlerFileOpenSessionItem() override { return true; }
    bool MenuHandlerFileQuit() { return false; }
    bool MenuHandlerHelpVelmoraHelp() override { return true; }
    bool MenuHandlerHelpCheckforupdates() override { return true; }
    bool MenuHandlerReadDataGTechPro() override { return true; }
    bool MenuHandlerReadDataNMEA() { return true; }
    bool MenuHandlerTutorialSessionsAdvancedReviewTutorial() override { return true; }
    bool MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2() override { return true; }
    bool MenuHandlerTutorialSessionsComparisonTutorial() override { return true; }

private:
    void PushMenuHandlers(Menus& menus);

    App& mApp;
};

#pragma once

#include "platform/FolderItem.h"

#include <exception>

// What the application object hands its events and named menu commands to: the application controller.
// Each menu handler answers true when it handled the command.
class AppController {
public:
    virtual ~AppController() = default;

    // Once, when the event loop starts.
    virtual void EventOpen() = 0;
    // Once, when the program quits.
    virtual void EventClose() = 0;
    // A document handed over at launch, by a second launch or by a drop.
    virtual void EventOpenDocument(const FolderItem& item) = 0;
    // An exception no code caught; true when the program goes on.
    virtual bool EventUnhandledException(const std::exception& error) = 0;

    virtual bool MenuHandlerAboutVelmora() = 0;
    virtual bool MenuHandlerEditPreferences() = 0;
    virtual bool MenuHandlerFileOpenSessionItem() = 0;
    virtual bool MenuHandlerHelpVelmoraHelp() = 0;
    virtual bool MenuHandlerHelpCheckforupdates() = 0;
    virtual bool MenuHandlerReadDataGTechPro() = 0;
    virtual bool MenuHandlerTutorialSessionsAdvancedReviewTutorial() = 0;
    virtual bool MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2() = 0;
    virtual bool MenuHandlerTutorialSessionsComparisonTutorial() = 0;
};

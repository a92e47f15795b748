/*
 * Connects the shell's menus to this controller. The constructor builds the menus with the saved
 * default read-data type, then gives the application's menu items handler sets bound to this
 * controller's methods. Opening a document only logs its path. An unhandled exception is shown
 * through Whoops, whose quit action ends the application.
 */
#include "app/ShellController.h"

#include "app/App.h"
#include "app/Menus.h"
#include "app/Whoops.h"
#include "core/PrefsSource.h"

#include <QtGlobal>

namespace {

std::optional<QString> defaultReadDataType() {
    const DictionaryPtr application = PrefsSource::instance().GetPrefsFor(QStringLiteral("Application"));
    // A nil value counts as no preference, as everywhere in the preferences.
    const Value stored = application->Lookup(QStringLiteral("DefaultReadDataType"));
    // Only a nil value means no preference; any other value is passed on in its string form.
    if (stored.isNil()) {
        return std::nullopt;
    }
    return stored.toString();
}

} // namespace

ShellController::ShellController(App& app, Menus& menus, MainMenuBar& bar) : mApp(app) {
    menus.Init(bar, defaultReadDataType());
    PushMenuHandlers(menus);
}

void ShellController::PushMenuHandlers(Menus& menus) {
    using Select = DynMenuItem::SelectItem1;
    menus.mAboutVelmora->SetItemHandlers(Select(this, &ShellController::MenuHandlerAboutVelmora));
    menus.mEditPreferences->SetItemHandlers(Select(this, &ShellController::MenuHandlerEditPreferences));
    menus.mFileOpenSessionItem->SetItemHandlers(
        Select(this, &ShellController::MenuHandlerFileOpenSessionItem));
    menus.mHelpVelmoraHelp->SetItemHandlers(Select(this, &ShellController::MenuHandlerHelpVelmoraHelp));
    menus.mHelpCheckforupdates->SetItemHandlers(
        Select(this, &ShellController::MenuHandlerHelpCheckforupdates));
    menus.mReadDataGTechPro->SetItemHandlers(Select(this, &ShellController::MenuHandlerReadDataGTechPro));
    menus.mReadDataNMEA->SetItemHandlers(Select(this, &ShellController::MenuHandlerReadDataNMEA));
    menus.mTutorialSessionsAdvancedReviewTutorialSession1->SetItemHandlers(
        Select(this, &ShellController::MenuHandlerTutorialSessionsAdvancedReviewTutorial));
    menus.mTutorialSessionsAdvancedReviewTutorialSession2->SetItemHandlers(
        Select(this, &ShellController::MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2));
    menus.mTutorialSessionsComparisonTutorial->SetItemHandlers(
        Select(this, &ShellController::MenuHandlerTutorialSessionsComparisonTutorial));
    menus.mFileQuit->SetItemHandlers(Select(this, &ShellController::MenuHandlerFileQuit));
}

void ShellController::EventOpenDocument(const FolderItem& item) {
    // Nothing is opened; the path is written to the info log.
    qInfo("Not opened yet: %s", qUtf8Printable(item.AbsolutePath()));
}

bool ShellController::EventUnhandledException(const std::exception& error) {
    // Whoops gets no parent window and a quit action that goes through mApp. Its Show result is
    // returned as the event's result.
    const Whoops whoops(nullptr, [this] { mApp.Quit(); });
    return whoops.Show(error);
}

/*
 * Connects the application's shared menus to this window. On activation, four menu items get this
 * window's handlers and the window's Window-menu entry is checked and retitled; deactivation
 * removes the same handlers, so the menus act on the active window. HandleEnableMenuItems allows
 * adding a session only while at most one is open and closing one only while two or more are open,
 * neither while the window is minimized. Handlers that change the window's sessions or close it
 * stop playback first.
 */
#include "window/DisplayWindowProxy.h"

#include "app/AppProxy.h"
#include "app/Menus.h"
#include "app/WindowMenuItem.h"
#include "charts/PlayController.h"
#include "core/FolderLoc.h"
#include "platform/Prompter.h"
#include "window/DisplayWindow.h"
#include "window/WindowHelp.h"

namespace {

// Preferences key that holds the folder of the last added session.
const QString kDocumentFolder = QStringLiteral("DocumentFolder");

struct MenuHandler {
    DynMenuItem* item;
    bool (DisplayWindowProxy::*handler)();
};

// The list is built fresh from Menus::Shared on each call, so activation and deactivation pair the
// same items with the same handlers.
std::vector<MenuHandler> menuHandlers() {
    const Menus& menus = Menus::Shared();
    return {{menus.mFIleAddSessionItem, &DisplayWindowProxy::MenuHandleFileAddSessionItem},
            {menus.mFileCloseItem, &DisplayWindowProxy::MenuHandleFileCloseItem},
            {menus.mFileCloseSessionItem, &DisplayWindowProxy::MenuHandleFileCloseSessionItem},
            {menus.mHelpVelmoraHelp, &DisplayWindowProxy::MenuHandleHelpVelmoraHelp}};
}

} // namespace

void DisplayWindowProxy::HandleActivate() {
    if (windowMenuItem) {
        windowMenuItem->SetChecked(true);
        windowMenuItem->SetText(window().windowTitle());
    }
    for (const MenuHandler& menu : menuHandlers()) {
        // The member handler is bound to this window.
        menu.item->SetItemHandlers(DynMenuItem::SelectItem1(this, menu.handler));
    }
}

void DisplayWindowProxy::HandleDeactivate() {
    for (const MenuHandler& menu : menuHandlers()) {
        menu.item->ClearItemHandlers(DynMenuItem::SelectItem1(this, menu.handler));
    }
    if (windowMenuItem) {
        windowMenuItem->SetChecked(false);
    }
}

void DisplayWindowProxy::HandleEnableMenuItems() {
    const Menus& menus = Menus::Shared();
    const int32_t sessions = GetNumSessionEntries();
    // Adding is allowed while there is at most one session, so the window holds at most two after
    // an add.
    menus.mFIleAddSessionItem->SetEnabled(sessions <= 1 && !mMinimized);
    menus.mFileCloseSessionItem->SetEnabled(sessions >= 2 && !mMinimized);
}

bool DisplayWindowProxy::MenuHandleFileAddSessionItem() {
    window().PositionController()->StopPlaying();
    AppProxy& app = *AppProxy::instance();
    const DictionaryPtr product = app.GetAppPrefs();
    PromptFileRequest request;
    request.title = QStringLiteral("Add Session");
    request.prompt = QStringLiteral("Select a session to add:");
    request.filters = app.GetFileOpenTypes();
    // The dialog opens in the remembered folder, or in the documents folder when none is stored.
    request.startFolder = product->HasKey(kDocumentFolder)
                              ? product->Value(kDocumentFolder).toFolderItem().AbsolutePath()
                              : FolderLoc::Documents(true).AbsolutePath();
    const QString chosen = Prompter::current().openFile(request);
    // An empty choice means the dialog was cancelled; true still reports the command as handled.
    if (chosen.isEmpty()) {
        return true;
    }
    const FolderItem file(chosen);
    // The folder is remembered even when the file turns out to be unsupported.
    product->SetValue(kDocumentFolder, file.Parent());
    bool cancelled = false;
    // A null result with cancelled still false means the file is unsupported; a cancelled load
    // shows no message.
    std::unique_ptr<AccelData> session = app.GetFileAccelDataObject(file, cancelled);
    if (session) {
        AddData(std::move(session), file);
        // The new session becomes the current one.
        SetCurrentEntry(GetNumSessionEntries() - 1);
        WindowHelp::DoFirstHelp(QStringLiteral("comparing_runs"));
    } else if (!cancelled) {
        Prompter::current().message(QStringLiteral("This was not a file that Velmora supports!"));
    }
    return true;
}

bool DisplayWindowProxy::MenuHandleFileCloseItem() {
    DisplayWindow& w = window();
    w.PositionController()->StopPlaying();
    w.close();
    return true;
}

bool DisplayWindowProxy::MenuHandleFileCloseSessionItem() {
    // The last session cannot be closed this way, which matches the enabling rule.
    if (GetNumSessionEntries() >= 2) {
        window().PositionController()->StopPlaying();
        RemoveData();
    }
    return true;
}

bool DisplayWindowProxy::MenuHandleHelpVelmoraHelp() {
    WindowHelp::ShowAt(QStringLiteral("session_window"));
    return true;
}

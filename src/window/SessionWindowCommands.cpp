/*
 * Handles the session window's menu commands and its item in the shared Windows menu. While the
 * window is active, HandleActivate binds each shared menu item to this object's handler and
 * HandleDeactivate unbinds them, so the items act on whichever session window is in front. Adding
 * a session prompts for a file, reads it through AppProxy and hands it to DisplayWindowProxy.
 */
#include "window/SessionWindowCommands.h"

#include "app/AppProxy.h"
#include "app/Menus.h"
#include "app/ReaderRegistry.h"
#include "app/WindowMenuItem.h"
#include "charts/PlayController.h"
#include "core/FolderLoc.h"
#include "platform/Prompter.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionSet.h"
#include "window/WindowHelp.h"

#include <new>

namespace {

const QString kDocumentFolder = QStringLiteral("DocumentFolder");

struct MenuHandler {
    DynMenuItem* item;
    bool (SessionWindowCommands::*handler)();
};

// Built again on each call from the shared menus, so activation and deactivation pair each item
// with the same handler.
std::vector<MenuHandler> menuHandlers() {
    const Menus& menus = Menus::Shared();
    return {{menus.mFIleAddSessionItem, &SessionWindowCommands::MenuHandleFileAddSessionItem},
            {menus.mFileCloseItem, &SessionWindowCommands::MenuHandleFileCloseItem},
            {menus.mFileCloseSessionItem, &SessionWindowCommands::MenuHandleFileCloseSessionItem},
            {menus.mHelpVelmoraHelp, &SessionWindowCommands::MenuHandleHelpVelmoraHelp}};
}

} // namespace

SessionWindowCommands::SessionWindowCommands(DisplayWindow& window, DisplayWindowProxy& controller)
    : mWindow(window), mController(controller) {}

void SessionWindowCommands::JoinWindowsMenu() {
    // Kept so that activation can check and retitle it, and so that LeaveWindowsMenu can remove
    // and free it.
    mWindowMenuItem = new WindowMenuItem();
    mWindowMenuItem->windowToSelect = &mWindow;
    Menus::Shared().mWindowsMenu->Append(mWindowMenuItem);
}

void SessionWindowCommands::LeaveWindowsMenu() {
    if (mWindowMenuItem) {
        Menus::Shared().mWindowsMenu->Remove(mWindowMenuItem);
        // deleteLater frees the item once control returns to the event loop; clearing the pointer
        // makes a second call a no-op.
        mWindowMenuItem->deleteLater();
        mWindowMenuItem = nullptr;
    }
}

void SessionWindowCommands::Uncheck() {
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(false);
    }
}

void SessionWindowCommands::HandleActivate() {
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(true);
        // The item's text follows the window title each time the window comes to the front.
        mWindowMenuItem->SetText(mWindow.windowTitle());
    }
    for (const MenuHandler& menu : menuHandlers()) {
        menu.item->SetItemHandlers(DynMenuItem::SelectItem1(this, menu.handler));
    }
}

void SessionWindowCommands::HandleDeactivate() {
    for (const MenuHandler& menu : menuHandlers()) {
        menu.item->ClearItemHandlers(DynMenuItem::SelectItem1(this, menu.handler));
    }
    Uncheck();
}

void SessionWindowCommands::HandleEnableMenuItems() {
    const Menus& menus = Menus::Shared();
    const bool minimized = mController.Minimized();
    const int32_t sessions = mController.Sessions().Count();
    // Adding is offered only with one session or none, and closing one only with two or more, so
    // the last session never closes this way. A minimized window offers neither.
    menus.mFIleAddSessionItem->SetEnabled(sessions <= 1 && !minimized);
    menus.mFileCloseSessionItem->SetEnabled(sessions >= 2 && !minimized);
}

bool SessionWindowCommands::MenuHandleFileAddSessionItem() {
    mWindow.PositionController()->StopPlaying();
    AppProxy& app = *AppProxy::instance();
    const DictionaryPtr product = app.GetAppPrefs();
    PromptFileRequest request;
    request.title = QStringLiteral("Add Session");
    request.prompt = QStringLiteral("Select a session to add:");
    request.filters = app.GetFileOpenTypes();
    request.selectedFilter = FileTypes::kAllFilesFilter;
    // The folder a session was last added from, kept in the app prefs, or the documents folder the
    // first time.
    request.startFolder = product->HasKey(kDocumentFolder)
                              ? product->Value(kDocumentFolder).toFolderItem().AbsolutePath()
                              : FolderLoc::Documents(true).AbsolutePath();
    const QString chosen = Prompter::current().openFile(request);
    if (chosen.isEmpty()) {
        // An empty path is taken as nothing chosen: nothing changes and no message is shown.
        return true;
    }
    // The dialog shows names that are no UTF-8 with U+FFFD: find the file it means.
    const FolderItem file = FolderItem::FromShownPath(chosen);
    // Remembered before reading, so the next dialog starts there even when the file turns out
    // unreadable.
    product->SetValue(kDocumentFolder, file.Parent());
    bool cancelled = false;
    // A null result with cancelled set shows nothing; a null result otherwise reports an
    // unsupported file.
    std::unique_ptr<AccelData> session = app.GetFileAccelDataObject(file, cancelled);
    if (session) {
        try {
            mController.AddData(std::move(session), file);
        } catch (const std::bad_alloc&) {
            // The session's points, the bulk of what it needs, are made before the window changes: the
            // window is as it was, the session is gone by now and the message has memory to show in.
            Prompter::current().message(ReaderRegistry::OutOfMemoryMessage(file.Name()));
            return true;
        }
        // The new session, last in the set, becomes current only once AddData has returned.
        mController.Sessions().SetCurrentEntry(mController.Sessions().Count() - 1);
        WindowHelp::DoFirstHelp(QStringLiteral("comparing_runs"));
    } else if (!cancelled) {
        Prompter::current().message(QStringLiteral("This was not a file that Velmora supports!"));
    }
    return true;
}

bool SessionWindowCommands::MenuHandleFileCloseItem() {
    mWindow.PositionController()->StopPlaying();
    mWindow.close();
    return true;
}

bool SessionWindowCommands::MenuHandleFileCloseSessionItem() {
    if (mController.Sessions().Count() >= 2) {
        mWindow.PositionController()->StopPlaying();
        mController.RemoveData();
        // Checked again after the removal: going from two sessions to one turns the item off at
        // once.
        Menus::Shared().mFileCloseSessionItem->SetEnabled(mController.Sessions().Count() >= 2);
    }
    return true;
}

bool SessionWindowCommands::MenuHandleHelpVelmoraHelp() {
    WindowHelp::ShowAt(QStringLiteral("session_window"));
    return true;
}

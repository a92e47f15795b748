/*
 * Builds the window shown when no session is open: a centred hint, file drops routed to the given
 * open function, and the shared menu bar; a close is accepted only if the quit goes through.
 */
#include "app/HomeWindow.h"

#include "app/App.h"
#include "app/FileDropTarget.h"
#include "app/MainMenuBar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

HomeWindow::HomeWindow(MainMenuBar& menuBar, std::function<void(const FolderItem&)> openDocument,
                       std::function<void()> quit)
    : mQuit(std::move(quit)) {
    setWindowTitle(QStringLiteral("Velmora"));
    FileDropTarget::Install(*this, std::move(openDocument));
    auto* hint =
        new QLabel(QStringLiteral("Open a session with File > Open Session… or drop its file here."));
    hint->setAlignment(Qt::AlignCenter);
    hint->setMargin(24);
    setCentralWidget(hint);
    menuBar.AttachTo(this->menuBar());
    resize(560, 160);
}

// The window closes with the program: when a window with unsaved work cancels the quit, it stays.
void HomeWindow::closeEvent(QCloseEvent* event) {
    // The quit runs first so that QuitRequested reflects its outcome; with no App, the close is
    // always accepted.
    mQuit();
    const App* app = App::Get();
    event->setAccepted(!app || app->QuitRequested());
}

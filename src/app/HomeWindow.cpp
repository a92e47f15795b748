#include "app/HomeWindow.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "platform/QtBoundary.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>

namespace {

QList<FolderItem> localFiles(const QMimeData* mime) {
    QList<FolderItem> files;
    for (const QUrl& url : mime->urls()) {
        const FolderItem file = FolderItem::FromLocalURL(url);
        if (!file.IsNull()) {
            files.append(file);
        }
    }
    return files;
}

} // namespace

HomeWindow::HomeWindow(MainMenuBar& menuBar, std::function<void(const FolderItem&)> openDocument,
                       std::function<void()> quit)
    : mOpenDocument(std::move(openDocument)), mQuit(std::move(quit)) {
    setWindowTitle(QStringLiteral("Velmora"));
    setAcceptDrops(true);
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
    mQuit();
    const App* app = App::Get();
    event->setAccepted(!app || app->QuitRequested());
}

void HomeWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void HomeWindow::dropEvent(QDropEvent* event) {
    const QList<FolderItem> files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Opening may ask the user (the import dialog, a message): open after the drop has returned, never with a
    // modal dialog inside the drag and drop.
    QMetaObject::invokeMethod(this, QtBoundary::Slot([this, files] {
                                  for (const FolderItem& file : files) {
                                      mOpenDocument(file);
                                  }
                              }),
                              Qt::QueuedConnection);
}

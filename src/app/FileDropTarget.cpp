#include "app/FileDropTarget.h"

#include "app/App.h"
#include "platform/QtBoundary.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

// The local files a drag carries; addresses of anything else are left out.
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

void FileDropTarget::Install(QWidget& window, Open open) {
    window.setAcceptDrops(true);
    window.installEventFilter(new FileDropTarget(window, std::move(open)));
}

FileDropTarget::FileDropTarget(QWidget& window, Open open) : QObject(&window), mOpen(std::move(open)) {}

void FileDropTarget::OpenDocument(const FolderItem& file) {
    if (App* app = App::Get()) {
        app->Event_OpenDocument(file);
    }
}

// Qt hands a drag over a view that takes no drops to the nearest window up its parents that does: this one.
bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    auto* drag = static_cast<QDropEvent*>(event);
    const QList<FolderItem> files = localFiles(drag->mimeData());
    if (files.isEmpty() || QApplication::activeModalWidget()) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (type == QEvent::Drop) {
        QMetaObject::invokeMethod(this, QtBoundary::Slot([open = mOpen, files] {
                                      for (const FolderItem& file : files) {
                                          open(file);
                                      }
                                  }),
                                  Qt::QueuedConnection);
    }
    return true;
}

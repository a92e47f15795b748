#pragma once

#include "platform/FolderItem.h"

#include <QObject>

#include <functional>

class QWidget;

// Lets a window take files dropped anywhere on it, its views included (none of them takes drops itself), and
// open each as a file handed over by the system opens: through the application's open-document event. The
// files open once the drop has returned, so a dialog that opening asks (the import dialog, a message) never
// runs inside the drag and drop. Nothing is taken while a modal window is up.
class FileDropTarget final : public QObject {
public:
    using Open = std::function<void(const FolderItem& file)>;

    // From now on the window takes dropped files; the target lives as long as the window.
    static void Install(QWidget& window, Open open = &OpenDocument);
    // The application's open-document event; nothing without an application.
    static void OpenDocument(const FolderItem& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDropTarget(QWidget& window, Open open);

    Open mOpen;
};

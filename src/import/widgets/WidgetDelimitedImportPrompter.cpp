/*
 * Shows the delimited import dialog for a file and returns whether the user cancelled, always on
 * the application's thread. A call from another thread hands the dialog over and blocks until it
 * ends, and any error it raised is raised again in the caller.
 */
#include "import/widgets/WidgetDelimitedImportPrompter.h"

#include "import/widgets/DelimitedImporter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

bool runOnThisThread(const FolderItem& file, DelimitedImportHandler& handler) {
    DelimitedImporter dialog(QStringLiteral(","), handler);
    dialog.SetInputFile(file);
    dialog.exec();
    if (dialog.Failure()) {
        std::rethrow_exception(dialog.Failure());
    }
    return dialog.cancelled;
}

} // namespace

bool WidgetDelimitedImportPrompter::Run(const FolderItem& file, DelimitedImportHandler& handler) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        return runOnThisThread(file, handler);
    }
    // Widgets live on the main thread only: it runs the dialog while this thread waits for the answer.
    bool cancelled = true;
    std::exception_ptr failure;
    // The call blocks, so the locals captured by reference outlive it. The check above keeps the
    // main thread from queuing to itself, which would never return.
    QMetaObject::invokeMethod(
        application,
        [&] {
            try {
                cancelled = runOnThisThread(file, handler);
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        std::rethrow_exception(failure);
    }
    return cancelled;
}

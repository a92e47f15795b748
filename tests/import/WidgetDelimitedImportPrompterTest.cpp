/*
 * Checks that WidgetDelimitedImportPrompter, called from a worker thread, shows its dialog on the
 * application's main thread and hands the cancel back to the caller.
 */
#include "import/widgets/WidgetDelimitedImportPrompter.h"

#include "import/DelimitedImportHandler.h"
#include "import/widgets/DelimitedImporter.h"

#include "ImportFixtures.h"
#include "support/ScopedPrefs.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Takes no data; the dialog is cancelled before anything is imported.
struct NoHandler final : DelimitedImportHandler {
    void ImportData(ImportSeries) override {}
};

TEST(WidgetDelimitedImportPrompter, AReaderSearchOffTheMainThreadHasTheMainThreadShowTheDialog) {
    ScopedPrefs prefs;
    QTemporaryDir folder;
    const FolderItem file = ImportFixtures::Write(folder, "x.csv", "1,2,3\n");

    // The user's part: cancel the dialog once it is up, noting the thread it lives on.
    QThread* dialogThread = nullptr;
    // Stands in for the user, polling every 10 ms from the main thread's event loop for the modal
    // dialog.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<DelimitedImporter*>(QApplication::activeModalWidget())) {
            dialogThread = QThread::currentThread();
            dialog->CancelButton()->click();
        }
    });
    user.start(10);

    WidgetDelimitedImportPrompter prompter;
    NoHandler handler;
    bool cancelled = false;
    QEventLoop loop;
    std::thread search([&] {
        cancelled = prompter.Run(file, handler);
        // Queued so the loop quits on its own thread once Run has returned.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // never wait for ever
    // Running the main loop here is what lets the dialog be shown on the main thread.
    loop.exec();
    search.join();

    EXPECT_EQ(dialogThread, QApplication::instance()->thread());
    EXPECT_TRUE(cancelled);
}

} // namespace

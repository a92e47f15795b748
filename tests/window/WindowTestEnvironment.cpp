/*
 * Builds, once for the whole test program, the application that the window tests run against, and
 * gives the tests their helpers. A gtest global environment makes a temporary home, the
 * application, the bundle resources and, through the application's constructor hook, the
 * controller. It keeps them in one Suite reached through a global pointer. The helpers read that
 * pointer, so they work only between SetUp and TearDown. The window helpers look for session
 * windows among Qt's top-level widgets, and settle flushes deferred deletions on both sides of an
 * event-loop pass.
 */
#include "WindowTestEnvironment.h"
#include "app/BundleResources.h"
#include "charts/SliderThumbs.h"

#include "app/App.h"
#include "app/AppProxy.h"
#include "window/DisplayWindow.h"
#include "window/SessionWindowOpener.h"

#include "support/TempHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct Suite {
    std::unique_ptr<App> app;
    std::unique_ptr<TempHome> home;
    std::unique_ptr<BundleResources> resources;
    AppProxy* proxy = nullptr; // the application's controller, owned by it
};

Suite* gEnvironment = nullptr;

class WindowEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // When no display platform is chosen, the offscreen one lets windows be made and painted
        // with no screen; a platform set from outside is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // The arguments are static so they outlive SetUp, because the App made from them is kept
        // long after it.
        static int argc = 1;
        static char name[] = "test_window";
        static char* argv[] = {name, nullptr};
        gEnvironment = new Suite;
        // The temporary home is made before the application, so it is in place when the
        // application starts.
        gEnvironment->home = std::make_unique<TempHome>();
        gEnvironment->app = std::make_unique<App>(argc, argv);
        gEnvironment->resources = std::make_unique<BundleResources>(
            FolderItem(QStringLiteral(VELMORA_SOURCE_DIR "/resources/files")));
        // The application hands its open-document events (drops) to the controller, as in the program.
        gEnvironment->app->Constructor([](App& app) {
            AppProxy::Services services;
            // The services point at the Suite's resources, which must outlive the controller;
            // TearDown resets the app before it deletes the Suite.
            services.resources = gEnvironment->resources.get();
            services.windows.showSessionWindow = &SessionWindowOpener::Show;
            auto proxy =
                std::make_unique<AppProxy>(app, app.SharedMenus(), app.SharedMenuBar(), std::move(services));
            // Only a raw pointer is kept here, because ownership goes to the application with the
            // returned unique_ptr.
            gEnvironment->proxy = proxy.get();
            return proxy;
        });
        gEnvironment->app->Register();
        SliderThumbs::SetProgramPictures([] { return BundleResources::Shared().SliderThumbPictures(); });
    }
    void TearDown() override {
        // Windows are closed while the application still exists, and the application goes before
        // the home and resources it uses.
        WindowTest::closeAllWindows();
        gEnvironment->app.reset();
        delete gEnvironment;
        gEnvironment = nullptr;
    }
};

// Registering during static initialization puts the environment in place before the tests run;
// gtest takes ownership of it.
[[maybe_unused]] ::testing::Environment* const gWindowEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

} // namespace

AppProxy& WindowTest::appProxy() {
    return *gEnvironment->proxy;
}

BundleResources& WindowTest::resources() {
    return *gEnvironment->resources;
}

std::vector<DisplayWindow*> WindowTest::openWindows() {
    std::vector<DisplayWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Only visible windows count, so a window that has been closed but not yet deleted is left
        // out.
        if (auto* window = qobject_cast<DisplayWindow*>(widget); window && window->isVisible()) {
            windows.push_back(window);
        }
    }
    return windows;
}

DisplayWindow& WindowTest::lastWindow() {
    const std::vector<DisplayWindow*> windows = openWindows();
    if (windows.empty()) {
        throw std::runtime_error("no session window is open");
    }
    // The last window found is taken.
    return *windows.back();
}

DisplayWindow& WindowTest::openTutorial(bool comparison) {
    // The window is looked up as soon as the menu handler returns, with no settle in between.
    comparison ? appProxy().MenuHandlerTutorialSessionsComparisonTutorial()
               : appProxy().MenuHandlerTutorialSessionsAdvancedReviewTutorial();
    return lastWindow();
}

QString WindowTest::writeHomeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir::homePath() + QLatin1Char('/') + folder;
    QDir().mkpath(path);
    QFile file(path + QLatin1Char('/') + name);
    // A failed open is recorded as a test failure, but the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
    file.write(bytes);
    return file.fileName();
}

void WindowTest::settle() {
    // Deferred deletions are sent explicitly before and after the pass: first those already
    // queued, then those the pass posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowTest::closeAllWindows() {
    // Shown or not: a window a test made itself and never showed goes too.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<DisplayWindow*>(widget)) {
            window->close();
        }
    }
    // Runs any deletions the closes posted, so those windows are gone before the next test.
    settle();
}

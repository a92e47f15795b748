/*
 * Tests that Startup::Run takes the suite's shared App through start-up in order, then routes
 * launch documents, menu commands and escaped exceptions to the controller. RecordingController
 * appends one line per call to a log owned by the test. Its constructor also records whether
 * App::Get was set and whether a menu bar existed when it was built. Because the App comes from
 * testApp, start-up and quitting run once for the whole suite.
 */
#include "app/Startup.h"
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "platform/RuntimeException.h"

#include "TestApp.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A controller that records what reaches it, and what start-up had done when it was made.
class RecordingController final : public AppController {
public:
    // Logs 0 or 1 for each check. With the order checked below, this shows the controller is made
    // before the App is registered and before the menu bar exists.
    RecordingController(App& app, QStringList& log) : mLog(log) {
        mLog.append(QStringLiteral("controller (registered: %1, menu bar: %2)")
                        .arg(App::Get() != nullptr)
                        .arg(app.MenuBar() != nullptr));
    }

    // Returned by EventUnhandledException: true keeps the program running, false leads to
    // quitting.
    bool goOnAfterErrors = true;

    void EventOpen() override { mLog.append(QStringLiteral("Open")); }
    void EventClose() override { mLog.append(QStringLiteral("Close")); }
    void EventOpenDocument(const FolderItem& item) override {
        mLog.append(QStringLiteral("OpenDocument ") + item.AbsolutePath());
    }
    bool EventUnhandledException(const std::exception& error) override {
        mLog.append(QStringLiteral("Unhandled ") + QString::fromUtf8(error.what()));
        return goOnAfterErrors;
    }
    bool MenuHandlerAboutVelmora() override { return record("About"); }
    bool MenuHandlerEditPreferences() override { return record("Preferences"); }
    bool MenuHandlerFileOpenSessionItem() override { return record("Open Session"); }
    bool MenuHandlerHelpVelmoraHelp() override { return record("Help"); }
    bool MenuHandlerHelpCheckforupdates() override { return record("Check for updates"); }
    bool MenuHandlerReadDataGTechPro() override { return record("GTech Pro"); }
    bool MenuHandlerTutorialSessionsAdvancedReviewTutorial() override { return record("Tutorial 1"); }
    bool MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2() override { return record("Tutorial 2"); }
    bool MenuHandlerTutorialSessionsComparisonTutorial() override { return record("Comparison"); }

private:
    // Each menu handler reports the command as handled.
    bool record(const char* what) {
        mLog.append(QString::fromLatin1(what));
        return true;
    }

    QStringList& mLog;
};

// Runs a local event loop, checking done every millisecond, until it holds or 5 seconds pass. On
// timeout the caller's comparison fails instead of hanging.
void runEventLoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// One run of the application object, from start-up to quitting; the suite's App goes through it once.
TEST(Startup, RunsInOrderAndHandsEveryEventToTheController) {
    App& app = testApp();
    QStringList log;
    RecordingController* controller = nullptr;
    Startup::Steps steps;
    steps.bindPluginMethods = [&] { log.append(QStringLiteral("plug-in methods")); };
    steps.initFileTypes = [&] { log.append(QStringLiteral("file types")); };
    // Keeps a raw pointer while ownership goes to start-up, so the test can later change
    // goOnAfterErrors.
    steps.createController = [&](App& application) {
        auto created = std::make_unique<RecordingController>(application, log);
        controller = created.get();
        return created;
    };
    // No App is registered before Run, so the registration seen afterwards comes from start-up.
    ASSERT_EQ(App::Get(), nullptr);
    Startup::Run(app, steps);

    EXPECT_EQ(log, (QStringList{"plug-in methods", "file types", "controller (registered: 0, menu bar: 0)"}));
    EXPECT_EQ(App::Get(), &app);
    EXPECT_EQ(&app.GetAppProxy(), controller);
    EXPECT_EQ(app.MenuBar(), &app.SharedMenuBar());
    EXPECT_EQ(app.MenuHandlerNames(),
              (QStringList{
                  "AboutVelmora", "EditPreferences", "FileOpenSessionItem", "HelpVelmoraHelp",
                  "HelpCheckforupdates", "ReadDataGTechPro", "TutorialSessionsAdvancedReviewTutorial",
                  "TutorialSessionsAdvancedReviewTutorialSession2", "TutorialSessionsComparisonTutorial"}));
    log.clear();
    // Invoking each name in turn must reach the controller method of that name, as the log order
    // below shows.
    for (const QString& name : app.MenuHandlerNames()) {
        EXPECT_TRUE(app.InvokeMenuHandler(name));
    }
    EXPECT_EQ(log, (QStringList{"About", "Preferences", "Open Session", "Help", "Check for updates",
                                "GTech Pro", "Tutorial 1", "Tutorial 2", "Comparison"}));

    // Documents of the command line arrive after the Open event, in order.
    log.clear();
    app.DeliverLaunchEvents({FolderItem("/data/run 1.grr"), FolderItem("/data/track.gps")});
    // Launch events come through the event loop, so it runs until the log has three entries.
    runEventLoopUntil([&] { return log.size() == 3; });
    EXPECT_EQ(log, (QStringList{"Open", "OpenDocument /data/run 1.grr", "OpenDocument /data/track.gps"}));

    // An exception escaping an event handler reaches the controller; going on keeps the program running.
    log.clear();
    // A zero-delay timer throws from inside the App's event loop, which is how an exception
    // escapes an event handler.
    QTimer::singleShot(0, &app, [] { throw NilObjectException(QStringLiteral("no session")); });
    runEventLoopUntil([&] { return !log.isEmpty(); });
    EXPECT_EQ(log, QStringList{"Unhandled no session"});
    EXPECT_FALSE(app.QuitRequested());

    // Not going on leaves the main event loop, and the close handling runs once however often quitting is
    // asked for (here also by the loop's own end).
    log.clear();
    controller->goOnAfterErrors = false;
    QTimer::singleShot(0, &app, [] { throw std::runtime_error("disk full"); });
    QTimer guard;
    // If quitting never happens, this guard ends the loop with code 1 after 5 seconds, so the
    // expected 0 fails instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, &app, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(App::exec(), 0);
    EXPECT_TRUE(app.QuitRequested());
    // A further Quit after the loop ended must add no second Close.
    app.Quit();
    EXPECT_EQ(log, (QStringList{"Unhandled disk full", "Close"}));
}

#pragma once

#include "app/AppController.h"
#include "core/Delegate.h"
#include "platform/FolderItem.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class MainMenuBar;
class Menus;
class TerminationSignals;

// The application object: the program's one QApplication. It hands the application events (Open, Close,
// OpenDocument, unhandled exceptions) and the named menu commands to the application controller it owns,
// and owns the shared menus. It is the handling behind QtBoundary: an exception that escapes program code
// called by Qt ends in the controller's error dialog instead of ending the process.
class App : public QApplication {
    Q_OBJECT
public:
    using ControllerFactory = std::function<std::unique_ptr<AppController>(App&)>;

    App(int& argc, char** argv);
    ~App() override;

    // The registered application object; nullptr until start-up has registered it.
    static App* Get();

    // Creates the application controller (which builds the run-time menus into the shared menu bar).
    void Constructor(const ControllerFactory& createController);
    AppController& GetAppProxy();
    // Sets the menu bar that windows show; nullptr until start-up installs the shared one.
    void SetMenuBar(MainMenuBar* bar);
    MainMenuBar* MenuBar() const { return mMenuBar; }
    // From here on Get() returns this object.
    void Register() { sRegistered = this; }
    // Registers the named application menu handlers.
    void ApplicationAddMenuHandlers();

    // The shared menus, created on first use; they live until the application object goes.
    MainMenuBar& SharedMenuBar();
    Menus& SharedMenus();

    void Event_Open();
    void Event_OpenDocument(const FolderItem& item);
    // A later launch handed over its documents: each is opened in order; with none, the window the user
    // last worked in comes to the front.
    void Event_Relaunch(const QList<FolderItem>& documents);
    bool Event_UnhandledException(const std::exception& error);

    bool AboutVelmora_Action();
    bool EditPreferences_Action();
    bool FileOpenSessionItem_Action();
    bool HelpVelmoraHelp_Action();
    bool HelpCheckforupdates_Action();
    bool ReadDataGTechPro_Action();
    bool TutorialSessionsAdvancedReviewTutorial_Action();
    bool TutorialSessionsAdvancedReviewTutorialSession2_Action();
    bool TutorialSessionsComparisonTutorial_Action();

    // The registered handler names, in registration order.
    QStringList MenuHandlerNames() const;
    // Runs the handler registered under name; false when there is none or it did not handle the command.
    bool InvokeMenuHandler(const QString& name) const;

    // After the event loop has started: the Open event, then one OpenDocument per path, in order.
    void DeliverLaunchEvents(const QList<FolderItem>& documents);

    // Runs the close handling once and leaves the event loop. Asked before the loop runs, the loop is not
    // entered at all (QuitRequested). Windows that hold unsaved work are asked to close first (they carry
    // the property kAsksBeforeQuit); one that stays open cancels the quit.
    void Quit();
    static constexpr char kAsksBeforeQuit[] = "velmoraAsksBeforeQuit";
    bool QuitRequested() const { return mClosed; }

    // From here on SIGTERM, SIGHUP, SIGINT and the end of the desktop session quit as the Quit command does
    // (a signal without asking the windows that hold unsaved work).
    void QuitAtSessionEnd();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Event_Close();
    bool closeWindowsThatAskBeforeQuit();
    void quitNow();
    void handleEscapedException(const std::exception& error);

    static App* sRegistered;

    std::unique_ptr<MainMenuBar> mSharedMenuBar;
    std::unique_ptr<Menus> mSharedMenus;
    MainMenuBar* mMenuBar = nullptr;
    QPointer<QWidget> mFrontWindow;
    std::unique_ptr<TerminationSignals> mTerminationSignals;
    std::unique_ptr<AppController> mAppProxy;
    std::vector<std::pair<QString, Delegate<bool()>>> mMenuHandlers;
    bool mClosed = false;
    bool mAskingWindows = false; // a window's close while quitting must not start another quit
    int mHandlingException = 0;
};

#include "app/App.h"

#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "platform/EventBoundary.h"
#include "platform/RuntimeException.h"

#include <QTimer>
#include <QWindow>

#include <stdexcept>

App* App::sRegistered = nullptr;

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Velmora"));
    // The home window decides when the program ends: closing it quits.
    setQuitOnLastWindowClosed(false);
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
    // Exceptions caught at the program's event boundaries end in the same handling as escaped ones.
    EventBoundary::SetHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            handleEscapedException(caught);
        } catch (...) {
            handleEscapedException(std::runtime_error("An unknown error occurred"));
        }
    });
    connect(this, &QGuiApplication::focusWindowChanged, this, [this] {
        if (mMenuBar) {
            mMenuBar->RefreshEnabling();
        }
    });
}

// The controller may still refer to the menus, and the menus are widgets: both go before QApplication.
App::~App() {
    EventBoundary::SetHandler({});
    if (sRegistered == this) {
        sRegistered = nullptr;
    }
    mAppProxy.reset();
    mSharedMenus.reset();
    mSharedMenuBar.reset();
}

App* App::Get() {
    return sRegistered;
}

void App::Constructor(const ControllerFactory& createController) {
    mAppProxy = createController(*this);
}

AppController& App::GetAppProxy() {
    if (!mAppProxy) {
        throw NilObjectException(QStringLiteral("The application controller does not exist yet"));
    }
    return *mAppProxy;
}

void App::SetMenuBar(MainMenuBar* bar) {
    mMenuBar = bar;
    if (mMenuBar) {
        mMenuBar->RefreshEnabling();
    }
}

void App::ApplicationAddMenuHandlers() {
    const std::pair<const char*, bool (App::*)()> handlers[] = {
        {"AboutVelmora", &App::AboutVelmora_Action},
        {"EditPreferences", &App::EditPreferences_Action},
        {"FileOpenSessionItem", &App::FileOpenSessionItem_Action},
        {"HelpVelmoraHelp", &App::HelpVelmoraHelp_Action},
        {"HelpCheckforupdates", &App::HelpCheckforupdates_Action},
        {"ReadDataGTechPro", &App::ReadDataGTechPro_Action},
        {"TutorialSessionsAdvancedReviewTutorial", &App::TutorialSessionsAdvancedReviewTutorial_Action},
        {"TutorialSessionsAdvancedReviewTutorialSession2",
         &App::TutorialSessionsAdvancedReviewTutorialSession2_Action},
        {"TutorialSessionsComparisonTutorial", &App::TutorialSessionsComparisonTutorial_Action},
    };
    for (const auto& [name, action] : handlers) {
        mMenuHandlers.emplace_back(QString::fromLatin1(name), Delegate<bool()>(this, action));
    }
}

MainMenuBar& App::SharedMenuBar() {
    if (!mSharedMenuBar) {
        mSharedMenuBar = std::make_unique<MainMenuBar>();
    }
    return *mSharedMenuBar;
}

Menus& App::SharedMenus() {
    if (!mSharedMenus) {
        mSharedMenus = std::make_unique<Menus>();
    }
    return *mSharedMenus;
}

void App::Event_Open() {
    GetAppProxy().EventOpen();
}

void App::Event_OpenDocument(const FolderItem& item) {
    GetAppProxy().EventOpenDocument(item);
}

bool App::Event_UnhandledException(const std::exception& error) {
    return mAppProxy && mAppProxy->EventUnhandledException(error);
}

bool App::AboutVelmora_Action() {
    return GetAppProxy().MenuHandlerAboutVelmora();
}
bool App::EditPreferences_Action() {
    return GetAppProxy().MenuHandlerEditPreferences();
}
bool App::FileOpenSessionItem_Action() {
    return GetAppProxy().MenuHandlerFileOpenSessionItem();
}
bool App::HelpVelmoraHelp_Action() {
    return GetAppProxy().MenuHandlerHelpVelmoraHelp();
}
bool App::HelpCheckforupdates_Action() {
    return GetAppProxy().MenuHandlerHelpCheckforupdates();
}
bool App::ReadDataGTechPro_Action() {
    return GetAppProxy().MenuHandlerReadDataGTechPro();
}
bool App::TutorialSessionsAdvancedReviewTutorial_Action() {
    return GetAppProxy().MenuHandlerTutorialSessionsAdvancedReviewTutorial();
}
bool App::TutorialSessionsAdvancedReviewTutorialSession2_Action() {
    return GetAppProxy().MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2();
}
bool App::TutorialSessionsComparisonTutorial_Action() {
    return GetAppProxy().MenuHandlerTutorialSessionsComparisonTutorial();
}

QStringList App::MenuHandlerNames() const {
    QStringList names;
    for (const auto& handler : mMenuHandlers) {
        names.append(handler.first);
    }
    return names;
}

bool App::InvokeMenuHandler(const QString& name) const {
    for (const auto& [registered, handler] : mMenuHandlers) {
        if (registered == name) {
            return handler();
        }
    }
    return false;
}

void App::DeliverLaunchEvents(const QStringList& documentPaths) {
    QTimer::singleShot(0, this, [this, documentPaths] {
        Event_Open();
        for (const QString& path : documentPaths) {
            Event_OpenDocument(FolderItem(path));
        }
    });
}

QStringList App::DocumentPaths(const QStringList& arguments) {
    return arguments.mid(1);
}

// Only the first request leaves the event loop: asked again, exit() would end the next loop that starts.
void App::Quit() {
    if (mClosed) {
        return;
    }
    Event_Close();
    QCoreApplication::exit(0);
}

// Quitting can arrive more than once (the home window, the Quit item, the error dialog, the session
// ending); the controller's close handling runs for the first only.
void App::Event_Close() {
    if (mClosed) {
        return;
    }
    mClosed = true;
    if (mAppProxy) {
        mAppProxy->EventClose();
    }
}

bool App::notify(QObject* receiver, QEvent* event) {
    // Shortcuts act on enabled states only; bring them up to date before Qt matches the key.
    if (event->type() == QEvent::ShortcutOverride && mMenuBar) {
        mMenuBar->RefreshEnabling();
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleEscapedException(error);
    } catch (...) {
        handleEscapedException(std::runtime_error("An unknown error occurred"));
    }
    return false;
}

void App::handleEscapedException(const std::exception& error) {
    // The error dialog runs an event loop of its own; a second failure while it is up is only logged,
    // so a failing handler cannot stack dialogs without end.
    if (mHandlingException > 0) {
        qCritical("Unhandled exception while showing another: %s", error.what());
        return;
    }
    ++mHandlingException;
    bool goOn = false;
    try {
        goOn = Event_UnhandledException(error);
    } catch (const std::exception& failure) {
        qCritical("The error dialog failed: %s", failure.what());
    }
    --mHandlingException;
    if (!goOn) {
        Quit();
    }
}

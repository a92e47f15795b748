#include "app/App.h"

#include "app/BundleResources.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "app/TerminationSignals.h"
#include "platform/QtBoundary.h"
#include "platform/RuntimeException.h"

#include <QIcon>
#include <QPixmap>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <stdexcept>

App* App::sRegistered = nullptr;

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Velmora"));
    // Every window shows our icon, and the desktop matches the windows to the installed velmora.desktop.
    setDesktopFileName(QStringLiteral("velmora"));
    if (const BundleResources::Picture icon = BundleResources::Shared().Icon()) {
        setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
    }
    // The home window decides when the program ends: closing it quits.
    setQuitOnLastWindowClosed(false);
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
    // Qt emits the focus change outside notify(), so the slot needs the boundary of its own.
    connect(this, &QGuiApplication::focusWindowChanged, this, QtBoundary::Slot([this] {
                if (QWidget* window = activeWindow()) {
                    mFrontWindow = window;
                }
                if (mMenuBar) {
                    mMenuBar->RefreshEnabling();
                }
            }));
    QtBoundary::SetHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            handleEscapedException(exception);
        } catch (...) {
            handleEscapedException(std::runtime_error("An unknown error occurred"));
        }
    });
}

// The controller may still refer to the menus, and the menus are widgets: both go before QApplication.
App::~App() {
    QtBoundary::SetHandler(nullptr);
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

void App::Event_Relaunch(const QList<FolderItem>& documents) {
    for (const FolderItem& document : documents) {
        Event_OpenDocument(document);
    }
    if (!documents.isEmpty()) {
        return;
    }
    QWidget* window = mFrontWindow;
    const QWidgetList windows = topLevelWidgets();
    for (auto candidate = windows.begin(); !window && candidate != windows.end(); ++candidate) {
        if ((*candidate)->isVisible() && (*candidate)->isWindow()) {
            window = *candidate;
        }
    }
    if (window) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    }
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

void App::DeliverLaunchEvents(const QList<FolderItem>& documents) {
    QTimer::singleShot(0, this, QtBoundary::Slot([this, documents] {
                           Event_Open();
                           for (const FolderItem& document : documents) {
                               Event_OpenDocument(document);
                           }
                       }));
}

void App::Quit() {
    if (mClosed || mAskingWindows) {
        return;
    }
    mAskingWindows = true;
    const bool windowsClosed = closeWindowsThatAskBeforeQuit();
    mAskingWindows = false;
    if (windowsClosed) {
        quitNow();
    }
}

// Only the first request leaves the event loop: asked again, exit() would end the next loop that starts.
void App::quitNow() {
    if (mClosed) {
        return;
    }
    Event_Close();
    QCoreApplication::exit(0);
}

bool App::closeWindowsThatAskBeforeQuit() {
    for (QWidget* window : topLevelWidgets()) {
        if (window->isVisible() && window->property(kAsksBeforeQuit).toBool() && !window->close()) {
            return false;
        }
    }
    return true;
}

void App::QuitAtSessionEnd() {
    mTerminationSignals = std::make_unique<TerminationSignals>();
    // Nobody may be there to answer a window's question when a signal ends the program.
    connect(mTerminationSignals.get(), &TerminationSignals::received, this,
            QtBoundary::Slot([this] { quitNow(); }));
    connect(this, &QGuiApplication::commitDataRequest, this, QtBoundary::Slot([this] { Quit(); }));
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

// The last net: code that Qt reaches through an event and that has no boundary of its own.
bool App::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    QtBoundary::Run([&] {
        // Shortcuts act on enabled states only; bring them up to date before Qt matches the key.
        if (event->type() == QEvent::ShortcutOverride && mMenuBar) {
            mMenuBar->RefreshEnabling();
        }
        result = QApplication::notify(receiver, event);
    });
    return result;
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

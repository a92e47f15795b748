#pragma once

#include "app/AppController.h"
#include "app/AppWindows.h"
#include "app/BundleResources.h"
#include "app/DeferredCrashReports.h"
#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/ReaderRegistry.h"
#include "app/SavedFolderResolver.h"
#include "app/SessionSettings.h"

#include <QMutex>
#include <QObject>

#include <memory>
#include <optional>

class App;
class CarGearingInfo;
class MainMenuBar;
class Menus;

// The application controller, one for the whole run: it owns the preferences ("Velmora.prefs", read at start
// and written at quit when their text changed), the per-file session settings, the store of error reports
// waiting to be sent ("DeferredCrashLogs.xml"), the file types and the reader search, and it serves the
// application's menu commands. Every part of the program reaches it as AppProxy::instance().
class AppProxy final : public QObject, public AppController {
    Q_OBJECT
public:
    // What the controller works with; the defaults are the program's own.
    struct Services {
        ReaderRegistry readers = ReaderRegistry::Standard();
        BundleResources* resources = nullptr; // null: BundleResources::Shared()
        AppWindows windows;
        SessionSettings::Clock now = &QDateTime::currentDateTime;
        // The folder the software update downloads into; only items inside it are deleted at start.
        FolderItem updateDownloadFolder = DefaultUpdateDownloadFolder();
    };

    // Loads and upgrades the preferences, builds the run-time menus into bar and gives the application's
    // items their handler sets, and loads the saved error reports.
    AppProxy(App& app, Menus& menus, MainMenuBar& bar, Services services);
    AppProxy(App& app, Menus& menus, MainMenuBar& bar);
    ~AppProxy() override;

    // The controller; null before it is made.
    static AppProxy* instance() { return sInstance; }

    static FolderItem DefaultUpdateDownloadFolder();

    // Application events.
    void EventOpen() override;
    void EventClose() override;
    void EventOpenDocument(const FolderItem& item) override;
    bool EventUnhandledException(const std::exception& error) override;

    // Menu commands; each answers whether it handled the command.
    bool MenuHandlerAboutVelmora() override;
    bool MenuHandlerEditPreferences() override;
    bool MenuHandlerFileOpenSessionItem() override;
    bool MenuHandlerFileQuit() { return false; } // the application quits by itself
    bool MenuHandlerHelpVelmoraHelp() override;
    bool MenuHandlerHelpCheckforupdates() override;
    bool MenuHandlerReadDataGTechPro() override;
    bool MenuHandlerReadDataNMEA();
    bool MenuHandlerTutorialSessionsAdvancedReviewTutorial() override;
    bool MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2() override;
    bool MenuHandlerTutorialSessionsComparisonTutorial() override;

    // Preferences.
    PrefsStore& Prefs() { return mPrefs; }
    DictionaryPtr GetPrefsFor(const QString& key, bool create) { return mPrefs.GetPrefsFor(key, create); }
    void SetPrefsFor(const QString& key, const Value& value) { mPrefs.SetPrefsFor(key, value); }
    DictionaryPtr GetAppPrefs() { return mPrefs.GetAppPrefs(); }
    Value GetAppUserPref(const QString& key) { return mPrefs.GetAppUserPref(key); }
    void SetAppUserPref(const QString& key, const Value& value) { mPrefs.SetAppUserPref(key, value); }
    void PrefsChangeHandlerAdd(PrefsChangeHandler* handler) { mPrefs.PrefsChangeHandlerAdd(handler); }
    void PrefsChangeHandlerRemove(PrefsChangeHandler* handler) { mPrefs.PrefsChangeHandlerRemove(handler); }
    void PrefsChangeHandlerNotify(QObject* sender) { mPrefs.PrefsChangeHandlerNotify(sender); }

    // Per-file session settings.
    DictionaryPtr GetSettingsForSessionFile(const FolderItem& file) const {
        return mSessionSettings.GetSettingsForSessionFile(file);
    }
    void SetSettingsForSessionFile(const FolderItem& file, const DictionaryPtr& settings) const {
        mSessionSettings.SetSettingsForSessionFile(file, settings);
    }
    // The track map renamed a session file: its entry moves along ("FileMovedNotification").
    void MovedFile(const QString& name, const Value& userData, const DictionaryPtr& information);
    // The splash window has closed: offer to forget the settings of session files that are gone.
    void SplashScreenClosed() const { mSessionSettings.SplashScreenClosed(); }

    // File types and the reader search.
    std::vector<FileType> GetFileTypes(bool ignoreDefault) {
        const std::optional<QString> preferred = mPrefs.AppUserText(QStringLiteral("DefaultFileType"));
        return FileTypes::GetFileTypes(ignoreDefault, preferred ? Value(*preferred) : Value());
    }
    QStringList GetFileOpenTypes() { return FileTypes::GetFileOpenTypes(GetFileTypes(false)); }
    std::unique_ptr<AccelData> GetFileAccelDataObject(const FolderItem& file, bool& cancelled) const {
        return mServices.readers.GetFileAccelDataObject(file, cancelled);
    }
    std::unique_ptr<AccelData> GetFileAccelDataObject(const QString& name, const QByteArray& data) const {
        return mServices.readers.GetFileAccelDataObject(name, data);
    }
    // Shows sessions read by the reader search in a new session window. Running out of memory while the
    // window is made ends as running out while reading: the window and the sessions go, the user reads
    // ReaderRegistry::OutOfMemoryMessage naming the first session, and the windows already open keep all they
    // have. False then.
    bool ShowSessions(std::vector<LoadedSession> sessions) const;

    // The device preference panes, new ones on every call, and the help topics the help window lists.
    std::vector<std::unique_ptr<SubprefsPrefsPanel>> GetPrefsPanels() const;
    QStringList GetVisibleHelpTopics() const;
    // The help window at a topic (nothing while no help window is installed).
    void ShowHelpAt(const QString& topic) const {
        if (mServices.windows.showHelp) {
            mServices.windows.showHelp(topic);
        }
    }
    // The help window at a topic the first time its key is ever asked for; the help window records the key
    // once it has shown the topic (nothing, and nothing recorded, while no help window is installed).
    void DoFirstHelp(const QString& topic) const {
        if (mServices.windows.firstHelp) {
            mServices.windows.firstHelp(topic);
        }
    }

    // Error reports waiting to be sent.
    void DeferredCrashReportAdd(const QString& key, const QString& report);
    void DeferredCrashReportRemove(const QString& key);

    // Fixed options and the car registry, which holds no cars.
    bool UseAverageForCornering() const { return true; }
    bool UseForceAngle() const { return false; }
    QStringList GetAddlDataRows() const { return {}; }
    std::shared_ptr<CarGearingInfo> CarEntryDefault() const { return mCarEntryDefault; }
    void SetCarEntryDefault(std::shared_ptr<CarGearingInfo> car) { mCarEntryDefault = std::move(car); }
    std::shared_ptr<CarGearingInfo> CarEntryFind(const QString& id) const { return nullptr; }
    int32_t CarEntryCount() const { return 0; }

    // A baud-rate text as the preference panes store it ("115,200"); -1 unless it is a positive rate.
    static int32_t ParseBaudRate(const Value& text);

private:
    static FolderItem preferencesFile(const QString& name);
    static DictionaryPtr loadPreferences();
    void loadDeferredCrashLogs();
    void saveDeferredCrashLogs();
    void pushMenuHandlers();
    std::optional<QString> defaultReadDataType();
    void moveReadDataShortcut();
    void deleteTemporaryFiles();
    void offerSavedReports();
    bool openTutorial(const std::vector<std::pair<QString, QByteArray>>& sessions) const;
    BundleResources& resources() const;
    bool whoops(const std::exception& error);

    static AppProxy* sInstance;

    App& mApp;
    Menus& mMenus;
    Services mServices;
    PrefsStore mPrefs;
    SessionSettings mSessionSettings;
    DeferredCrashReports mDeferredCrashLogs;
    QMutex mDeferredCrashLogsFileLock;
    std::shared_ptr<CarGearingInfo> mCarEntryDefault;
};

/*
 * Acts as the program's single controller: it loads and upgrades the preferences, builds the menus
 * and attaches their handlers, then answers application events and menu commands. Start-up runs
 * the constructor first, then EventOpen, which waits for the splash window, deletes the files an
 * update left behind and offers any saved error reports. The saved-report store is written to its
 * own file after each change, under a lock shared with the report window's thread. The preferences
 * file is written only at EventClose. Commands reach other subsystems through the optional
 * callbacks in Services, so any callback that is not installed makes its command do nothing.
 */
#include "app/AppProxy.h"

#include "app/App.h"
#include "app/Menus.h"
#include "app/PrefsUpgrades.h"
#include "app/SettingsFile.h"
#include "app/Whoops.h"
#include "core/FolderLoc.h"
#include "core/NotificationCenter.h"
#include "core/SerialPortLister.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "platform/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <new>

namespace {

const QString kPrefsFileName = QStringLiteral("Velmora.prefs");
const QString kSessionSettingsFileName = QStringLiteral("SessionSettings.prefs");
const QString kDeferredCrashLogsFileName = QStringLiteral("DeferredCrashLogs.xml");
const QString kNotSupported = QStringLiteral("This was not a file that Velmora supports!");
const QString kDocumentFolder = QStringLiteral("DocumentFolder");

// A file, or a folder with everything in it; links are removed, never followed.
void RecursiveDelete(const FolderItem& item) {
    // QFileInfo follows links, so a link to a folder reports isDir and isSymLink together and
    // takes the QFile::remove branch, which removes only the link.
    const QFileInfo info(item.AbsolutePath());
    if (info.isDir() && !info.isSymLink()) {
        QDir(item.AbsolutePath()).removeRecursively();
    } else {
        QFile::remove(item.AbsolutePath());
    }
}

// Whether item lies below folder, links in the path resolved.
bool isInside(const FolderItem& item, const FolderItem& folder) {
    // Only the parent is made canonical, so a link item is judged by the folder it sits in, not by
    // its target. canonicalFilePath is empty for a path that does not exist, and that counts as
    // outside. Appending the slash keeps "/x/Updates2" from matching the root "/x/Updates". The
    // download folder itself is never inside, because its parent is not below it.
    const QString parent = QFileInfo(item.Parent().AbsolutePath()).canonicalFilePath();
    const QString root = QFileInfo(folder.AbsolutePath()).canonicalFilePath();
    return !parent.isEmpty() && !root.isEmpty() &&
           (parent == root || parent.startsWith(root + QLatin1Char('/')));
}

} // namespace

// Set by the constructor and cleared only by the instance that set it, so a second, shorter-lived
// controller cannot clear the first one's pointer.
AppProxy* AppProxy::sInstance = nullptr;

// Members are built in declaration order, so mServices exists before mSessionSettings reads
// mServices.now, and the error lambda can reach mServices and mApp.
AppProxy::AppProxy(App& app, Menus& menus, MainMenuBar& bar, Services services)
    : mApp(app), mMenus(menus), mServices(std::move(services)), mPrefs(loadPreferences(), this),
      mSessionSettings(
          preferencesFile(kSessionSettingsFileName), [this](const std::exception& error) { whoops(error); },
          mServices.now) {
    // Set before the steps that can throw, so code reached during the rest of the start-up already
    // finds the instance.
    sInstance = this;
    NotificationCenter::Common().Add(NotificationCenter::Handler(this, &AppProxy::MovedFile),
                                     NotificationCenter::kFileMovedNotification);
    // An error stops the construction but not the program: the error dialog shows it, and Ignore goes on
    // with what was built (Quit ends the program before its event loop starts).
    try {
        PrefsUpgrades::UpgradePrefs(mPrefs);
        mPrefs.SetPrefsFor(QStringLiteral("gearing_prefs"), Value());
        // After each preferences broadcast, the read-data shortcut moves to the current default
        // read type.
        mPrefs.SetAfterBroadcast([this] { moveReadDataShortcut(); });
        // Init builds the menus into bar before pushMenuHandlers attaches handlers to their items,
        // so these two calls must stay in this order.
        menus.Init(bar, defaultReadDataType());
        pushMenuHandlers();
        loadDeferredCrashLogs();
    } catch (const std::exception& error) {
        whoops(error);
    }
}

AppProxy::AppProxy(App& app, Menus& menus, MainMenuBar& bar) : AppProxy(app, menus, bar, Services()) {}

AppProxy::~AppProxy() {
    // Paired with the Add in the constructor, so no moved-file notification reaches a destroyed
    // controller.
    NotificationCenter::Common().Remove(NotificationCenter::Handler(this, &AppProxy::MovedFile),
                                        NotificationCenter::kFileMovedNotification);
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

FolderItem AppProxy::DefaultUpdateDownloadFolder() {
    return FolderItem(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .Child(QStringLiteral("Velmora"))
        .Child(QStringLiteral("Updates"));
}

FolderItem AppProxy::preferencesFile(const QString& name) {
    // Every settings file the controller keeps (preferences, session settings, saved reports) lies
    // side by side in this folder.
    return FolderLoc::Preferences(true).Child(name);
}

DictionaryPtr AppProxy::loadPreferences() {
    // The resolver lives only for this call and turns folder entries in the XML back into folder
    // items while the file is read.
    const SavedFolderResolver resolver;
    return SettingsFile::Load(preferencesFile(kPrefsFileName),
                              XmlDictionaryExt::FolderItemResolutionDelegate(
                                  &resolver, &SavedFolderResolver::XMLFolderItemResolver));
}

// Reads without a folder resolver, because the report store holds only texts.
void AppProxy::loadDeferredCrashLogs() {
    // The file stays until the store is written again, so a run that ends without quitting loses nothing.
    mDeferredCrashLogs.Load(SettingsFile::Load(preferencesFile(kDeferredCrashLogsFileName), {},
                                               SettingsFile::Contents::ErrorReports));
}

// The report window changes the store from its own thread: the file is written from a snapshot taken under
// the same lock, so the last write always holds the latest store.
void AppProxy::saveDeferredCrashLogs() {
    const QMutexLocker lock(&mDeferredCrashLogsFileLock);
    const FolderItem file = preferencesFile(kDeferredCrashLogsFileName);
    // A null snapshot means the store is empty, so the file is removed rather than written empty.
    // WriteIfChanged leaves the file untouched when its text is unchanged.
    if (const DictionaryPtr store = mDeferredCrashLogs.Snapshot()) {
        SettingsFile::WriteIfChanged(file, SettingsFile::Text(*store), SettingsFile::Contents::ErrorReports);
    } else if (!file.IsNull()) {
        QFile::remove(file.AbsolutePath());
    }
}

// Each handler is bound to this controller. The two advanced-review tutorial items map to two
// different methods.
void AppProxy::pushMenuHandlers() {
    using Select = DynMenuItem::SelectItem1;
    mMenus.mAboutVelmora->SetItemHandlers(Select(this, &AppProxy::MenuHandlerAboutVelmora));
    mMenus.mEditPreferences->SetItemHandlers(Select(this, &AppProxy::MenuHandlerEditPreferences));
    mMenus.mFileOpenSessionItem->SetItemHandlers(Select(this, &AppProxy::MenuHandlerFileOpenSessionItem));
    mMenus.mHelpVelmoraHelp->SetItemHandlers(Select(this, &AppProxy::MenuHandlerHelpVelmoraHelp));
    mMenus.mHelpCheckforupdates->SetItemHandlers(Select(this, &AppProxy::MenuHandlerHelpCheckforupdates));
    mMenus.mReadDataGTechPro->SetItemHandlers(Select(this, &AppProxy::MenuHandlerReadDataGTechPro));
    mMenus.mReadDataNMEA->SetItemHandlers(Select(this, &AppProxy::MenuHandlerReadDataNMEA));
    mMenus.mTutorialSessionsAdvancedReviewTutorialSession1->SetItemHandlers(
        Select(this, &AppProxy::MenuHandlerTutorialSessionsAdvancedReviewTutorial));
    mMenus.mTutorialSessionsAdvancedReviewTutorialSession2->SetItemHandlers(
        Select(this, &AppProxy::MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2));
    mMenus.mTutorialSessionsComparisonTutorial->SetItemHandlers(
        Select(this, &AppProxy::MenuHandlerTutorialSessionsComparisonTutorial));
    mMenus.mFileQuit->SetItemHandlers(Select(this, &AppProxy::MenuHandlerFileQuit));
}

std::optional<QString> AppProxy::defaultReadDataType() {
    // Passing true creates the application section when it is missing, so dereferencing it below
    // is always valid.
    const DictionaryPtr application = mPrefs.GetPrefsFor(PrefsStore::kApplicationSection, true);
    // A nil value counts as no preference, as everywhere in the preferences.
    return PrefsStore::TextValue(*application, QStringLiteral("DefaultReadDataType"));
}

void AppProxy::moveReadDataShortcut() {
    mMenus.SetDefaultReadDataShortcut(defaultReadDataType());
}

bool AppProxy::whoops(const std::exception& error) {
    // The dialog can send a report through sendReport or quit the application. Its answer is
    // returned to the caller, as EventUnhandledException expects.
    return Whoops(mServices.windows.sendReport, [this] { mApp.Quit(); }).Show(error);
}

void AppProxy::EventOpen() {
    // The splash window reports its own closing. Without one, a 4000 ms timer stands in, and
    // because this controller is the timer's context, the timer never fires after the controller
    // is gone.
    if (mServices.windows.showSplash) {
        mServices.windows.showSplash([this] { SplashScreenClosed(); });
    } else {
        QTimer::singleShot(4000, this, QtBoundary::Slot([this] { SplashScreenClosed(); }));
    }
    deleteTemporaryFiles();
    offerSavedReports();
}

void AppProxy::deleteTemporaryFiles() {
    const DictionaryPtr product = GetAppPrefs();
    const QString key = QStringLiteral("TemporaryFileURLs");
    if (!product->HasKey(key)) {
        return;
    }
    // The key is removed before anything is deleted, so each list is handled at one start only.
    // Entries that fail or are skipped are forgotten too. A value that is not a dictionary yields
    // null, and the loop guard stops at once.
    const DictionaryPtr files = product->Value(key).toDictionary();
    product->Remove(key);
    for (int i = 0; files && i < files->Count(); ++i) {
        // Only what the update download left behind; an entry naming anything else is skipped.
        const Value url = files->Value(i);
        // Only texts name files; anything else in a damaged list is skipped.
        const FolderItem item =
            url.kind() == Value::Kind::String ? FolderItem::FromURLPath(url.toString()) : FolderItem();
        // An item is deleted only if it exists and its canonical parent lies in or under the
        // update download folder.
        if (!item.IsNull() && item.Exists() && isInside(item, mServices.updateDownloadFolder)) {
            RecursiveDelete(item);
        }
    }
}

void AppProxy::offerSavedReports() {
    // Without a report window there is nothing to offer; the reports wait for a program that can send them.
    if (!mDeferredCrashLogs.Snapshot() || !mServices.windows.sendReports) {
        return;
    }
    const PromptQuestion question = PromptQuestion::YesNoCancel(
        QStringLiteral("Saved error reports"),
        QStringLiteral("You have saved error reports that you wanted to send, send them now?"));
    // Action sends the reports, Cancel discards them, and Alternate keeps them saved so they are
    // offered again at the next start.
    const PromptChoice choice = Prompter::current().ask(question);
    if (mApp.QuitRequested()) {
        return; // the program quit while asking: that closed the question, nobody answered it
    }
    switch (choice) {
    case PromptChoice::Action:
        // The report window puts each report back into the store until the service has answered it.
        mServices.windows.sendReports(mDeferredCrashLogs.Take());
        break;
    case PromptChoice::Cancel:
        // Taking everything empties the store, so the save that follows removes the file.
        mDeferredCrashLogs.Take();
        saveDeferredCrashLogs();
        break;
    case PromptChoice::Alternate:
        break;
    }
}

void AppProxy::EventClose() {
    // The preferences are tidied before their text is written, and the file changes only when that
    // text differs from what is on disk.
    mPrefs.CleanPrefs();
    const FolderItem prefsFile = preferencesFile(kPrefsFileName);
    if (!prefsFile.IsNull()) {
        SettingsFile::WriteIfChanged(prefsFile, SettingsFile::Text(*mPrefs.prefs()));
    }
    saveDeferredCrashLogs();
}

bool AppProxy::EventUnhandledException(const std::exception& error) {
    return whoops(error);
}

void AppProxy::DeferredCrashReportAdd(const QString& key, const QString& report) {
    mDeferredCrashLogs.DeferredCrashReportAdd(key, report);
    // Each change is written at once, so a report survives a run that ends without EventClose.
    saveDeferredCrashLogs();
}

void AppProxy::DeferredCrashReportRemove(const QString& key) {
    mDeferredCrashLogs.DeferredCrashReportRemove(key);
    saveDeferredCrashLogs();
}

bool AppProxy::ShowSessions(std::vector<LoadedSession> sessions) const {
    // Nothing to show, or no session window installed, counts as success.
    if (!mServices.windows.showSessionWindow || sessions.empty()) {
        return true;
    }
    const LoadedSession& first = sessions.front();
    // The name is taken before the window is tried, because the failure path clears the sessions
    // and the message still needs it. A tutorial session has a null file, so its title is used
    // instead.
    const QString name = first.file.IsNull() ? first.data->Title() : first.file.Name();
    try {
        mServices.windows.showSessionWindow(sessions);
        return true;
    } catch (const std::bad_alloc&) {
    }
    // The sessions go before the message, so that it has memory to show in.
    sessions.clear();
    Prompter::current().message(ReaderRegistry::OutOfMemoryMessage(name));
    return false;
}

void AppProxy::EventOpenDocument(const FolderItem& item) {
    bool cancelled = false;
    // The reader search sets cancelled when the user gave up during reading. In that case no data
    // comes back and no message is shown.
    std::unique_ptr<AccelData> data = GetFileAccelDataObject(item, cancelled);
    if (data) {
        ShowSessions({{std::move(data), item}});
    } else if (!cancelled) {
        Prompter::current().message(kNotSupported);
    }
}

bool AppProxy::MenuHandlerFileOpenSessionItem() {
    const DictionaryPtr product = GetAppPrefs();
    PromptFileRequest request;
    request.title = QStringLiteral("Open Session");
    request.prompt = QStringLiteral("Select a session to open:");
    request.filters = GetFileOpenTypes();
    request.selectedFilter = FileTypes::kAllFilesFilter;
    // The dialog starts in the folder last used for opening, or in Documents when none has been
    // saved.
    const FolderItem documentFolder = PrefsStore::FolderValue(*product, kDocumentFolder);
    request.startFolder =
        documentFolder.IsNull() ? FolderLoc::Documents(true).AbsolutePath() : documentFolder.AbsolutePath();
    const QString chosen = Prompter::current().openFile(request);
    // An empty answer means the dialog was dismissed, and nothing changes.
    if (!chosen.isEmpty()) {
        // The dialog shows names that are no UTF-8 with U+FFFD: find the file it means.
        const FolderItem file = FolderItem::FromShownPath(chosen);
        // The chosen file's folder is saved before the file is read, so it is remembered even when
        // reading fails.
        product->SetValue(kDocumentFolder, file.Parent());
        EventOpenDocument(file);
    }
    return true;
}

BundleResources& AppProxy::resources() const {
    // With no resources given, the program's shared resources from the folder beside the
    // executable are used.
    return mServices.resources ? *mServices.resources : BundleResources::Shared();
}

bool AppProxy::openTutorial(const std::vector<std::pair<QString, QByteArray>>& sessions) const {
    std::vector<LoadedSession> loaded;
    // Every session must read before any is shown: the first failure shows the unsupported-file
    // message and stops, and nothing opens. The command counts as handled either way.
    for (const auto& [name, data] : sessions) {
        std::unique_ptr<AccelData> session = GetFileAccelDataObject(name, data);
        if (!session) {
            Prompter::current().message(kNotSupported);
            return true;
        }
        loaded.push_back({std::move(session), FolderItem()});
    }
    ShowSessions(std::move(loaded));
    return true;
}

bool AppProxy::MenuHandlerTutorialSessionsAdvancedReviewTutorial() {
    return openTutorial(
        {{QStringLiteral("Advanced Review Tutorial Session 1"), resources().AdvancedReviewTutorial()}});
}

bool AppProxy::MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2() {
    return openTutorial({{QStringLiteral("Advanced Review Tutorial Session 2"),
                          resources().ComparisonReviewTutorialLastSession()}});
}

bool AppProxy::MenuHandlerTutorialSessionsComparisonTutorial() {
    // The comparison pairs the two bundled tutorial files, and the session window treats the
    // second as the comparison.
    return openTutorial(
        {{QStringLiteral("Comparison Session 1"), resources().AdvancedReviewTutorial()},
         {QStringLiteral("Comparison Session 2"), resources().ComparisonReviewTutorialLastSession()}});
}

bool AppProxy::MenuHandlerAboutVelmora() {
    if (mServices.windows.showAbout) {
        mServices.windows.showAbout();
    }
    return true;
}

bool AppProxy::MenuHandlerEditPreferences() {
    if (mServices.windows.showPreferences) {
        mServices.windows.showPreferences(PrefsStore::kApplicationSection);
    }
    return true;
}

bool AppProxy::MenuHandlerHelpVelmoraHelp() {
    if (mServices.windows.showHelp) {
        mServices.windows.showHelp(QStringLiteral("index"));
    }
    return true;
}

bool AppProxy::MenuHandlerHelpCheckforupdates() {
    if (mServices.windows.checkForUpdates) {
        mServices.windows.checkForUpdates();
    }
    return true;
}

bool AppProxy::MenuHandlerReadDataGTechPro() {
    if (mServices.windows.runGTechProDownload) {
        mServices.windows.runGTechProDownload();
    }
    return true;
}

int32_t AppProxy::ParseBaudRate(const Value& text) {
    // For "115,200", the comma is removed, leaving "115200" and returning 115200. The same happens
    // with " 9600 " after trimming. For "0", "abc" or "3000000000" (above the int32 maximum), the
    // result is -1.
    QString digits = text.toString().trimmed();
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 rate = digits.toLongLong(&ok);
    return ok && rate > 0 && rate <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(rate) : -1;
}

bool AppProxy::MenuHandlerReadDataNMEA() {
    const DictionaryPtr gps = GetPrefsFor(QStringLiteral("NMEA"), true);
    GPSPortSettings settings;
    const QString portName = PrefsStore::TextValue(*gps, QStringLiteral("Port")).value_or(QString());
    // A saved port is used only if the serial lister currently reports it, so an unplugged
    // receiver counts as no port.
    if (!portName.isEmpty() && SerialPortLister::instance().portNames().contains(portName)) {
        settings.port = portName;
    }
    settings.baudRate =
        ParseBaudRate(PrefsStore::TextValue(*gps, QStringLiteral("Baudrate")).value_or(QString()));
    const FolderItem folder = PrefsStore::FolderValue(*gps, QStringLiteral("NMEA_XMLSavedFolder"));
    // A folder that does not exist yet is accepted and created below. A path naming an existing
    // regular file is rejected.
    if (!folder.Exists() || folder.IsFolder()) {
        settings.saveFolder = folder;
    }
    // If any setting is missing, the NMEA tab of the preferences opens instead of the GPS window,
    // so the user can complete it.
    if (settings.port.isEmpty() || settings.baudRate == -1 || settings.saveFolder.IsNull()) {
        if (mServices.windows.showPreferences) {
            mServices.windows.showPreferences(QStringLiteral("NMEA"));
        }
        return true;
    }
    // The save folder is created before the GPS window runs, and it is created even when that
    // window is not installed.
    QDir().mkpath(settings.saveFolder.AbsolutePath());
    if (mServices.windows.runGPSStatus) {
        mServices.windows.runGPSStatus(settings);
    }
    return true;
}

std::vector<std::unique_ptr<SubprefsPrefsPanel>> AppProxy::GetPrefsPanels() const {
    std::vector<std::unique_ptr<SubprefsPrefsPanel>> panels;
    // Each factory makes a new pane, so the caller owns panes that no other call shares.
    for (const auto& make : mServices.windows.prefsPanels) {
        panels.push_back(make());
    }
    return panels;
}

QStringList AppProxy::GetVisibleHelpTopics() const {
    QStringList topics = {"index",          "session_window", "setting_time",    "app_prefs_nmea",
                          "autocrop",       "reading_data",   "recording_gps",   "loading_runs",
                          "reviewing_data", "comparing_runs", "advanced_review", "support"};
    // The panes exist only for this loop. Their topics follow the fixed list in tab order.
    for (const std::unique_ptr<SubprefsPrefsPanel>& panel : GetPrefsPanels()) {
        if (panel->HasHelp()) {
            topics.append(panel->GetHelpFileName());
        }
    }
    return topics;
}

void AppProxy::MovedFile(const QString&, const Value&, const DictionaryPtr& information) {
    // A notification without information carries no file URLs and is ignored.
    if (information) {
        mSessionSettings.MovedFile(information->Lookup(NotificationCenter::kFileMovedOldFileURL).toString(),
                                   information->Lookup(NotificationCenter::kFileMovedNewFileURL).toString());
    }
}

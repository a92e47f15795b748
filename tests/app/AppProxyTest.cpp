/*
 * Tests the application controller against a temporary home folder, driving it through its menu
 * items, open events and preference accessors. Each test builds the controller through start(),
 * which wires in a reader registry, a resource folder and fake window callbacks. The fake windows
 * only record requests in a WindowLog, so assertions read that log, the scripted prompter's
 * messages and questions, and the files under the home's configuration folder. quit() sends the
 * close event before the controller is destroyed, and preferences and saved reports reach the disk
 * then, so file checks come after quit(). Tests that touch SettingsFile's problem record reset it
 * before and after, so its state does not carry into other tests.
 */
#include "app/AppProxy.h"

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/HomeWindow.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "app/SettingsFile.h"
#include "core/FolderLoc.h"
#include "core/NotificationCenter.h"
#include "core/SerialPortLister.h"

#include "FakeReader.h"
#include "TestApp.h"
#include "fixtures/GrrFixture.h"
#include "support/GTestPrinters.h"
#include "support/NoFileAccessOverride.h"
#include "support/ScriptedPrompter.h"
#include "support/SpecialFiles.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The exact message shown when no reader accepts a file. Tests compare whole messages for
// equality, so a change of wording must be made here too.
const QString kNotSupported = QStringLiteral("This was not a file that Velmora supports!");

// Installs itself as the global port lister for its lifetime and uninstalls itself on destruction,
// so its scope must cover every command that lists ports. Only the names it returns count as
// attached ports.
class FakePortLister final : public SerialPortLister {
public:
    explicit FakePortLister(QStringList names) : mNames(std::move(names)) { SerialPortLister::install(this); }
    ~FakePortLister() override { SerialPortLister::install(nullptr); }
    QStringList portNames() const override { return mNames; }

private:
    QStringList mNames;
};

// A device pane of which the help window needs only its topic.
class HelpOnlyPane final : public SubprefsPrefsPanel {
public:
    // The help file name, title and prefs key are all the one topic string. The topics listed from
    // panes are therefore exactly those passed in WindowLog::windows.
    explicit HelpOnlyPane(QString topic) : mTopic(std::move(topic)) {}
    QString GetHelpFileName() override { return mTopic; }
    QString GetPanelTitle() override { return mTopic; }
    QString GetPrefsKey() override { return mTopic; }
    bool HasHelp() override { return true; }
    void InitPanel(const DictionaryPtr&, PrefsWindow&) override {}
    bool IsValid() override { return true; }
    DictionaryPtr SavePanel(const DictionaryPtr& prefs) override { return prefs; }
    QString ValidationFailureMsg() override { return {}; }

private:
    QString mTopic;
};

// What the commands asked of the windows of other subsystems.
struct WindowLog {
    QStringList calls;
    std::vector<std::vector<LoadedSession>> sessionWindows;
    std::vector<GPSPortSettings> gpsRuns;
    // Null until sendReports is called; tests reset it before each run so an earlier run's reports
    // are not mistaken for a new offer.
    DictionaryPtr sentReports;

    // Every callback captures this, so the WindowLog must outlive the controller that holds them.
    // The fixture's destructor quits before any member is destroyed, which keeps that order.
    AppWindows windows() {
        AppWindows installed;
        installed.showSessionWindow = [this](const std::vector<LoadedSession>& sessions) {
            sessionWindows.push_back(sessions);
        };
        // Records the section key, so a failed GPS check shows as "preferences NMEA" and the
        // Preferences menu item shows as "preferences Application".
        installed.showPreferences = [this](const QString& key) { calls.append("preferences " + key); };
        installed.runGPSStatus = [this](const GPSPortSettings& settings) { gpsRuns.push_back(settings); };
        installed.sendReports = [this](const DictionaryPtr& reports) { sentReports = reports; };
        installed.showAbout = [this] { calls.append("about"); };
        installed.showHelp = [this](const QString& topic) { calls.append("help " + topic); };
        installed.checkForUpdates = [this] { calls.append("updates"); };
        installed.runGTechProDownload = [this] { calls.append("download"); };
        // These three pane topics are expected to follow the fixed help topics, in this order.
        for (const char* topic : {"gtp_prefs", "gps_prefs", "quikdata_prefs"}) {
            installed.prefsPanels.push_back([topic] { return std::make_unique<HelpOnlyPane>(topic); });
        }
        return installed;
    }
};

// One run of the controller over a temporary home: made when the test asks, closed like the program quits.
class AppProxyTest : public ::testing::Test {
protected:
    // Quitting here means a test that ends early on a failed ASSERT still closes the controller.
    // Its files are written while the temporary home, which is destroyed last, still exists.
    ~AppProxyTest() override { quit(); }

    // Quits any earlier controller first, so a second call acts like a second launch that reads
    // what the first one wrote. The menu bar and menus are replaced each time, so nothing built by
    // an earlier run is reused.
    AppProxy& start(ReaderRegistry readers = ReaderRegistry({})) {
        quit();
        bar = std::make_unique<MainMenuBar>();
        menus = std::make_unique<Menus>();
        AppProxy::Services services;
        services.readers = std::move(readers);
        services.resources = &resources;
        services.windows = log.windows();
        // With reportWindow false, sendReports is null; the saved reports test uses this to check
        // that nothing is offered and nothing is dropped.
        if (!reportWindow) {
            services.windows.sendReports = nullptr;
        }
        // The only folder whose leftover update files may be deleted; the clean-up test puts files
        // inside and outside it.
        services.updateDownloadFolder = FolderItem(home.path() + "/updates");
        proxy = std::make_unique<AppProxy>(testApp(), *menus, *bar, std::move(services));
        return *proxy;
    }
    void quit() {
        if (proxy) {
            // The close event comes before the reset because the files are written on close;
            // resetting alone would leave nothing on disk to check.
            proxy->EventClose();
            proxy.reset();
        }
    }

    // prefsPath("") gives the configuration folder itself, which tests create before putting
    // special files in it.
    QString prefsPath(const QString& name) const { return home.path() + "/.config/Velmora/" + name; }
    QByteArray read(const QString& path) const {
        QFile file(path);
        // An unopenable or absent file reads as empty bytes, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString& path, const QByteArray& bytes) {
        // Creates the missing parent folders first. The ASSERT inside this void helper returns
        // only from the helper, so the calling test carries on after a failed open.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns the absolute path of the new file, relative to the home. The default content is a
    // single short text line.
    QString makeFile(const QString& relativePath, const QByteArray& bytes = "12:00 hello\n") {
        const QString path = home.path() + "/" + relativePath;
        write(path, bytes);
        return path;
    }
    // Moves the modification time two days back, so a rewrite shows as a changed time even within
    // the filesystem's timestamp resolution. The file is opened for append because setFileTime
    // needs an open file, and append mode leaves the content intact.
    void backdate(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    QDateTime modified(const QString& path) const { return QFileInfo(path).lastModified(); }

    // Declared first so it is built before resources, which uses its path, and destroyed after
    // everything that writes into it.
    TempHome home;
    ScriptedPrompter prompter;
    BundleResources resources{FolderItem(home.path() + "/Resources")};
    WindowLog log;
    std::unique_ptr<MainMenuBar> bar;
    std::unique_ptr<Menus> menus;
    std::unique_ptr<AppProxy> proxy;
    // Cleared only by the saved reports test, to start a controller that has no way to send
    // reports.
    bool reportWindow = true;
};

} // namespace

// The first start leaves a preferences file that carries the upgrade marker, and writes no saved
// reports file because there are no reports.
TEST_F(AppProxyTest, FirstStartWritesThePreferencesAndAnUnchangedQuitRewritesNothing) {
    AppProxy& proxy = start();
    EXPECT_EQ(AppProxy::instance(), &proxy);
    quit();
    const QString prefs = prefsPath("Velmora.prefs");
    ASSERT_TRUE(QFileInfo::exists(prefs));
    EXPECT_FALSE(QFileInfo::exists(prefsPath("DeferredCrashLogs.xml")));
    EXPECT_TRUE(
        SettingsFile::Load(FolderItem(prefs))->Value("PrefUpgrades").toDictionary()->HasKey("FolderItems-5"));

    // Backdated so any rewrite by the next unchanged start and quit would change the time.
    backdate(prefs);
    const QDateTime before = modified(prefs);
    start();
    quit();
    EXPECT_EQ(modified(prefs), before);

    // A change of letter case alone is a change.
    start().Prefs().SetStripTop("Speed");
    quit();
    backdate(prefs);
    const QDateTime beforeCaseChange = modified(prefs);
    // Only the letter case differs from the saved "Speed". A case-insensitive comparison would
    // skip this write and fail the checks below.
    start().Prefs().SetStripTop("speed");
    quit();
    EXPECT_NE(modified(prefs), beforeCaseChange);
    EXPECT_TRUE(read(prefs).contains("speed"));
}

TEST_F(AppProxyTest, DamagedPreferencesStartEmptyAndAreKeptAsBadCopy) {
    // Truncated XML whose elements are never closed.
    const QByteArray damaged = "<?xml version=\"1.0\"?><Dictionary><Dictionary Key=\"NMEA\">";
    write(prefsPath("Velmora.prefs"), damaged);
    AppProxy& proxy = start();
    // Passing false asks only for an existing section, so a null result shows the damaged file
    // contributed nothing.
    EXPECT_EQ(proxy.GetPrefsFor("NMEA", false), nullptr);
    // The damaged bytes are kept unchanged beside the preferences file, under the .bad name.
    EXPECT_EQ(read(prefsPath("Velmora.prefs.bad")), damaged);
    quit();
    // After the quit, a loadable file stands in place of the damaged one, and no question was
    // asked on the way.
    EXPECT_NE(SettingsFile::Load(FolderItem(prefsPath("Velmora.prefs"))), nullptr);
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(AppProxyTest, UnreadablePreferencesAreKeptAsideAndTheUserIsToldOnce) {
    SettingsFile::ResetProblems();
    const QByteArray theirs =
        "<?xml version=\"1.0\"?><Dictionary><String Key=\"x\">mine</String></Dictionary>";
    write(prefsPath("Velmora.prefs"), theirs);
    // Owner write only, so the file exists but cannot be read.
    ASSERT_TRUE(QFile::setPermissions(prefsPath("Velmora.prefs"), QFile::WriteOwner));
    {
        // The override lasts only for one start and quit; its scope ends before the copy is made
        // readable again below.
        const NoFileAccessOverride asAnyUser;
        start();
        quit();
    }
    // Exactly one message for the whole start and quit, and it names the kept-aside copy.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("Velmora.prefs.bad"));
    // The copy is made readable before its bytes are compared with what was written.
    ASSERT_TRUE(QFile::setPermissions(prefsPath("Velmora.prefs.bad"), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(read(prefsPath("Velmora.prefs.bad")), theirs);
    EXPECT_NE(SettingsFile::Load(FolderItem(prefsPath("Velmora.prefs"))), nullptr);
    SettingsFile::ResetProblems();
}

// Run as root, the quit once saved the preferences through a link made while the program ran onto a device
// node, replacing the node. Neither that nor a pipe is saved over, and the user hears why; saved error
// reports that cannot be read are named as such.
TEST_F(AppProxyTest, ALinkOntoADeviceOrPipeIsNeverSavedOverAndTheSavedReportsAreNamedAsSuch) {
    SettingsFile::ResetProblems();
    QDir().mkpath(prefsPath(""));
    // The saved reports path is a pipe, so reading the reports at start is refused with a message.
    ASSERT_TRUE(makePipe(prefsPath("DeferredCrashLogs.xml")));
    const QString node = home.path() + "/node";
    if (!makeNullDeviceNode(node)) {
        ASSERT_TRUE(makePipe(node)); // where this process may not make a device node
    }
    // The node's file type is noted so the check after quit holds whichever kind of special file
    // was made.
    const mode_t type = fileTypeAt(node);
    AppProxy& proxy = start();
    // The link is made after start, so the controller only meets it when saving at quit.
    ASSERT_TRUE(QFile::link(node, prefsPath("Velmora.prefs")));
    // A change of setting ensures the quit tries to save.
    proxy.Prefs().SetStripTop("Speed");
    quit();
    // An unchanged file type shows the node was not replaced by a saved file, and the preferences
    // path is still the link.
    EXPECT_EQ(fileTypeAt(node), type);
    EXPECT_TRUE(QFileInfo(prefsPath("Velmora.prefs")).isSymLink());
    // The order matters: the reports message comes from start, the settings message from quit.
    ASSERT_EQ(prompter.messages().size(), 2) << prompter.messages().join("\n").toStdString();
    EXPECT_TRUE(prompter.messages()[0].startsWith("Velmora could not read its saved error reports "
                                                  "\"DeferredCrashLogs.xml\" (it is not a regular file)"))
        << prompter.messages()[0].toStdString();
    EXPECT_TRUE(prompter.messages()[1].startsWith("Velmora could not save its settings file \"" +
                                                  prefsPath("Velmora.prefs") +
                                                  "\" (it is not a regular file)"))
        << prompter.messages()[1].toStdString();
    SettingsFile::ResetProblems();
}

TEST_F(AppProxyTest, ObsoleteAndDamagedSectionsDoNotSurviveTheFirstRun) {
    // An old-style file with a section unknown to the program and an Application entry that is a
    // string, not a section.
    const DictionaryPtr old = Dictionary::Create();
    const DictionaryPtr gearing = Dictionary::Create();
    gearing->SetValue("car", "350Z");
    old->SetValue("gearing_prefs", gearing);
    old->SetValue("Application", "not a section");
    write(prefsPath("Velmora.prefs"), SettingsFile::Text(*old));

    AppProxy& proxy = start();
    // The menus were built from a fresh "Application" section.
    ASSERT_NE(menus->mFileOpenSessionItem, nullptr);
    // The default shortcut shows the menus were built from defaults and not from the bad entry.
    EXPECT_EQ(menus->mReadDataGTechPro->KeyboardShortcut(), "CmdI");
    EXPECT_NE(proxy.GetPrefsFor("Application", false), nullptr);
    quit();
    const DictionaryPtr written = SettingsFile::Load(FolderItem(prefsPath("Velmora.prefs")));
    // Neither the unknown section nor the bad Application entry is written back by this quit.
    EXPECT_FALSE(written->HasKey("gearing_prefs"));
    EXPECT_FALSE(written->HasKey("Application"));
}

TEST_F(AppProxyTest, PreferencesFolderThatCannotBeMadeStillGivesPreferencesAndMenus) {
    // A plain file sits where the configuration folder would be created, so the folder cannot be
    // made.
    write(home.path() + "/blocked", "a file where the configuration folder should be");
    qputenv("XDG_CONFIG_HOME", (home.path() + "/blocked").toUtf8());

    AppProxy& proxy = start();
    ASSERT_NE(proxy.GetAppPrefs(), nullptr);
    // Preferences must still accept values although nothing can be saved.
    proxy.GetAppPrefs()->SetValue("DocumentFolder", FolderItem(home.path()));
    ASSERT_NE(menus->mFileQuit, nullptr);
    // The Quit item reports the event as not handled, leaving quitting to the application.
    EXPECT_FALSE(menus->mFileQuit->Event_Action());
    quit();
    // The failed save at quit raises no question.
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(AppProxyTest, SavedReportsStayOnDiskUntilTheStoreIsWrittenAgain) {
    Dictionary reports;
    reports.SetValue("2008-06-14 13:05:09", "Error report\r\nNilObjectException (0) at Run");
    write(prefsPath("DeferredCrashLogs.xml"), SettingsFile::Text(reports));

    struct Case {
        PromptChoice answer;
        bool fileAfterQuit;
        bool sent;
    };
    // Each case sets the prompter's answer to the offer that EventOpen makes; the file is checked
    // after each quit.
    for (const Case c : {Case{PromptChoice::Alternate, true, false},  // No: offered again next time
                         Case{PromptChoice::Action, true, true},      // Yes: the report window keeps them
                         Case{PromptChoice::Cancel, false, false}}) { // Cancel: dropped
        // Cleared so a case that does not send cannot see reports sent in the case before it.
        log.sentReports.reset();
        prompter.answerAsk(c.answer);
        AppProxy& proxy = start();
        EXPECT_TRUE(QFileInfo::exists(prefsPath("DeferredCrashLogs.xml")));
        // Opening the application offers the saved reports and, on a yes, hands them to the report
        // window.
        proxy.EventOpen();
        if (c.sent) {
            ASSERT_NE(log.sentReports, nullptr);
            EXPECT_EQ(*log.sentReports, reports);
            // The report window puts each report back before sending it.
            proxy.DeferredCrashReportAdd(reports.Key(0), reports.Value(0).toString());
        }
        quit();
        EXPECT_EQ(QFileInfo::exists(prefsPath("DeferredCrashLogs.xml")), c.fileAfterQuit);
    }
    EXPECT_EQ(prompter.questions().back().message,
              "You have saved error reports that you wanted to send, send them now?");

    // Without a report window nothing is offered and nothing is lost.
    reportWindow = false;
    write(prefsPath("DeferredCrashLogs.xml"), SettingsFile::Text(reports));
    start().EventOpen();
    quit();
    EXPECT_EQ(*SettingsFile::Load(FolderItem(prefsPath("DeferredCrashLogs.xml"))), reports);
    // Three questions in total: one per loop case and none in the run without a report window.
    EXPECT_EQ(prompter.questions().size(), 3u);

    // Reports sent and answered leave no file behind.
    QFile::remove(prefsPath("DeferredCrashLogs.xml"));
    AppProxy& proxy = start();
    proxy.DeferredCrashReportAdd("2008-06-15 10:00:00", "report");
    EXPECT_TRUE(QFileInfo::exists(prefsPath("DeferredCrashLogs.xml")));
    // Removing the last report deletes the file rather than leaving an empty store.
    proxy.DeferredCrashReportRemove("2008-06-15 10:00:00");
    EXPECT_FALSE(QFileInfo::exists(prefsPath("DeferredCrashLogs.xml")));
}

TEST_F(AppProxyTest, LeftOverUpdateFilesAreDeletedOnlyInsideTheDownloadFolder) {
    const QString archive = makeFile("updates/Velmora 2.1.zip");
    const QString unpacked = makeFile("updates/Velmora 2.1/Contents/Velmora");
    const QString elsewhere = makeFile("Documents/keep me.txt");
    // A link inside the download folder that leads to a folder outside it.
    QFile::link(home.path() + "/Documents", home.path() + "/updates/link to documents");
    const DictionaryPtr urls = Dictionary::Create();
    urls->SetValue("1", FolderItem(archive).URLPath());
    urls->SetValue("2", FolderItem(home.path() + "/updates/Velmora 2.1").URLPath());
    urls->SetValue("3", FolderItem(elsewhere).URLPath());
    // Reached through the link, this file lies outside the download folder and must survive.
    urls->SetValue("4", FolderItem(home.path() + "/updates/link to documents/keep me.txt").URLPath());
    // Names a file that does not exist, so clean-up must pass over it.
    urls->SetValue("5", FolderItem(home.path() + "/updates/gone.zip").URLPath());

    AppProxy& proxy = start();
    // Set after start, so the list is found by EventOpen and not while loading preferences.
    proxy.GetAppPrefs()->SetValue("TemporaryFileURLs", urls);
    proxy.EventOpen();

    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/updates/Velmora 2.1"));
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    // The list is removed once clean-up is done, so it is not acted on again next launch.
    EXPECT_FALSE(proxy.GetAppPrefs()->HasKey("TemporaryFileURLs"));
}

TEST_F(AppProxyTest, ReadDataGPSChecksItsSettingsFirst) {
    // Only these two ports count as attached; "ttyACM0" below is not among them.
    FakePortLister ports({"ttyS0", "ttyUSB0"});
    const QString folder = home.path() + "/GPS";
    const QString file = makeFile("not a folder");
    struct Case {
        const char* name;
        Value port;
        Value baud;
        Value saveFolder;
        int32_t expectedBaud; // 0: the preferences open on the GPS tab instead
    };
    const Case cases[] = {
        {"nothing set", Value(), Value(), Value(), 0},
        {"port not attached", "ttyACM0", "4,800", FolderItem(folder), 0},
        {"no baud rate", "ttyUSB0", Value(), FolderItem(folder), 0},
        {"baud rate not a rate", "ttyUSB0", "fast", FolderItem(folder), 0},
        {"baud rate zero", "ttyUSB0", "0", FolderItem(folder), 0},
        {"folder is a file", "ttyUSB0", "4,800", FolderItem(file), 0},
        {"no folder", "ttyUSB0", "4,800", Value(), 0},
        {"thousands separator", "ttyUSB0", "115,200", FolderItem(folder), 115200},
        {"plain number", "ttyS0", "4800", FolderItem(folder), 4800},
    };
    AppProxy& proxy = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        log.gpsRuns.clear();
        // Storing a nil value clears the section, so each case starts empty; GetPrefsFor with true
        // then creates it again.
        proxy.SetPrefsFor("NMEA", Value());
        const DictionaryPtr gps = proxy.GetPrefsFor("NMEA", true);
        for (const auto& [key, value] : {std::pair{"Port", c.port}, std::pair{"Baudrate", c.baud},
                                         std::pair{"NMEA_XMLSavedFolder", c.saveFolder}}) {
            // Nil values are skipped to model keys that are absent, not keys holding nil.
            if (!value.isNil()) {
                gps->SetValue(key, value);
            }
        }
        // The item reports the event as handled whether it starts a GPS run or opens the
        // preferences.
        EXPECT_TRUE(menus->mReadDataNMEA->Event_Action());
        if (c.expectedBaud == 0) {
            EXPECT_EQ(log.calls, QStringList{"preferences NMEA"});
            EXPECT_TRUE(log.gpsRuns.empty());
        } else {
            ASSERT_EQ(log.gpsRuns.size(), 1u);
            EXPECT_EQ(log.gpsRuns[0].port, c.port.toString());
            EXPECT_EQ(log.gpsRuns[0].baudRate, c.expectedBaud);
            // The first good case starts with no GPS folder, so its existence shows the run
            // created it.
            EXPECT_TRUE(QFileInfo(folder).isDir()); // a missing folder is made
        }
    }
}

TEST_F(AppProxyTest, HelpListsTheFixedTopicsThenThoseOfThePanes) {
    // The fixed topics come first, then the three pane topics in the order the panes were
    // installed.
    EXPECT_EQ(
        start().GetVisibleHelpTopics(),
        (QStringList{"index", "session_window", "setting_time", "app_prefs_nmea", "autocrop", "reading_data",
                     "recording_gps", "loading_runs", "reviewing_data", "comparing_runs", "advanced_review",
                     "support", "gtp_prefs", "gps_prefs", "quikdata_prefs"}));
}

TEST_F(AppProxyTest, ApplicationMenuItemsReachTheirCommands) {
    start();
    const std::pair<DynMenuItem*, const char*> commands[] = {
        {menus->mAboutVelmora, "about"},         {menus->mEditPreferences, "preferences Application"},
        {menus->mHelpVelmoraHelp, "help index"}, {menus->mHelpCheckforupdates, "updates"},
        {menus->mReadDataGTechPro, "download"},
    };
    // Each item must produce exactly one recorded call, and the log is cleared before each item.
    for (const auto& [item, call] : commands) {
        log.calls.clear();
        EXPECT_TRUE(item->Event_Action()) << call;
        EXPECT_EQ(log.calls, QStringList{call});
    }
    // Quitting is left to the application.
    EXPECT_FALSE(menus->mFileQuit->Event_Action());
}

TEST_F(AppProxyTest, UnsupportedFileIsReportedOnEveryRoadToTheReaderSearch) {
    QStringList readerLog;
    // This reader accepts nothing and records "A test" in the log each time it is asked, so the
    // log counts the searches.
    AppProxy& proxy = start(ReaderRegistry({FakeReader::factory("A", {}, readerLog)}));
    const QString unsupported = makeFile("Downloads/notes.txt");

    // A document named on the command line.
    for (const FolderItem& document : CommandLine::Parse({QFile::encodeName(unsupported)}).documents) {
        proxy.EventOpenDocument(document);
    }
    // "Open Session…", which remembers the folder whatever the outcome.
    prompter.answerOpenFile(unsupported);
    EXPECT_TRUE(menus->mFileOpenSessionItem->Event_Action());
    ASSERT_EQ(prompter.fileRequests().size(), 1u);
    const PromptFileRequest& request = prompter.fileRequests()[0];
    EXPECT_EQ(request.title, "Open Session");
    EXPECT_EQ(request.prompt, "Select a session to open:");
    // With no remembered folder, the dialog starts in the documents folder.
    EXPECT_EQ(request.startFolder, FolderLoc::Documents(false).AbsolutePath());
    EXPECT_EQ(request.filters.value(0), "GTechPro RR Datafile (*.grr)");
    EXPECT_EQ(request.filters.value(7), "All files (*)");
    // The last filter, which matches all files, is preselected.
    EXPECT_EQ(request.selectedFilter, "All files (*)"); // logs named ".nmea" or ".log" show at once
    // The folder of the chosen file is remembered although the open failed.
    EXPECT_EQ(proxy.GetAppPrefs()->Value("DocumentFolder").toFolderItem(),
              FolderItem(home.path() + "/Downloads"));
    // A file dropped on the home window.
    HomeWindow window(
        *bar, [&proxy](const FolderItem& item) { proxy.EventOpenDocument(item); }, [] {});
    window.show();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(unsupported)});
    // The enter event goes first, as in a real drag, and the drop follows with the same data.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Delivers any events the window posted while handling the drop, so the open has happened
    // before the checks.
    QCoreApplication::sendPostedEvents();

    // One message and one reader search for each of the three roads, and no session window.
    EXPECT_EQ(prompter.messages(), QStringList(3, kNotSupported));
    EXPECT_EQ(readerLog, QStringList(3, "A test"));
    EXPECT_TRUE(log.sessionWindows.empty());

    // The next dialog starts in the remembered folder; cancelling it changes nothing.
    prompter.answerOpenFile(QString());
    menus->mFileOpenSessionItem->Event_Action();
    // The empty answer cancels the dialog, which still starts in the folder remembered above.
    EXPECT_EQ(prompter.fileRequests().back().startFolder, home.path() + "/Downloads");
}

TEST_F(AppProxyTest, RecognisedFileOpensOneWindowAndCancelledImportSaysNothing) {
    QStringList readerLog;
    AppProxy& proxy =
        start(ReaderRegistry({FakeReader::factory("Device", {.claimsFiles = true}, readerLog)}));
    const FolderItem run(makeFile("run.grr"));
    proxy.EventOpenDocument(run);
    proxy.EventOpenDocument(run);
    // The same file opened twice gives two separate windows.
    ASSERT_EQ(log.sessionWindows.size(), 2u); // no window is reused
    ASSERT_EQ(log.sessionWindows[0].size(), 1u);
    EXPECT_EQ(log.sessionWindows[0][0].file, run);
    EXPECT_EQ(log.sessionWindows[0][0].data->Title(), "run.grr");

    // Restarting replaces the controller. The reader log is shared, but only the messages are
    // checked here.
    AppProxy& cancelling = start(ReaderRegistry({FakeReader::factory("CSV", {.cancels = true}, readerLog)}));
    cancelling.EventOpenDocument(run);
    // A reader that cancels its import leads to no message.
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(AppProxyTest, ComparisonTutorialReadsBothSessionsIntoOneWindow) {
    GrrSession session;
    // A 200-sample session whose first 50 samples differ from the rest; the same bytes are written
    // as both tutorial files.
    for (int i = 0; i < 200; ++i) {
        session.samples.push_back({int16_t(i < 50 ? 0 : 300), 0, 1000, 2000});
    }
    write(home.path() + "/Resources/Advanced Review Tutorial.grr", session.fileBytes());
    write(home.path() + "/Resources/Comparison Review Tutorial Last Run.grr", session.fileBytes());

    // The standard readers are used so the tutorial files are really parsed.
    AppProxy& proxy = start(ReaderRegistry::Standard());
    EXPECT_TRUE(menus->mTutorialSessionsComparisonTutorial->Event_Action());
    ASSERT_EQ(log.sessionWindows.size(), 1u);
    ASSERT_EQ(log.sessionWindows[0].size(), 2u);
    EXPECT_EQ(log.sessionWindows[0][0].data->Title(), "Comparison Session 1");
    EXPECT_EQ(log.sessionWindows[0][1].data->Title(), "Comparison Session 2");
    // The second comparison session is shown without a file behind it.
    EXPECT_TRUE(log.sessionWindows[0][1].file.IsNull());

    // The handler is called directly, not through a menu item.
    proxy.MenuHandlerTutorialSessionsAdvancedReviewTutorialSession2();
    ASSERT_EQ(log.sessionWindows.size(), 2u);
    EXPECT_EQ(log.sessionWindows[1][0].data->Title(), "Advanced Review Tutorial Session 2");
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(AppProxyTest, MissingTutorialGivesOneMessageAndNoWindow) {
    // One tutorial file holds bytes no reader accepts, and the other comparison file is absent.
    write(home.path() + "/Resources/Advanced Review Tutorial.grr", "not a datafile");
    start(ReaderRegistry::Standard());
    EXPECT_TRUE(menus->mTutorialSessionsComparisonTutorial->Event_Action());
    EXPECT_TRUE(menus->mTutorialSessionsAdvancedReviewTutorialSession1->Event_Action());
    // One message per command, and no window opens for either.
    EXPECT_EQ(prompter.messages(), QStringList(2, kNotSupported));
    EXPECT_TRUE(log.sessionWindows.empty());
}

// A name that is no UTF-8 reads as U+FFFD in Qt, which cannot open it by that text. The program keeps the
// system's bytes on every road to the reader search, shows the name as it reads, and keeps its settings apart
// from a look-alike's.
TEST_F(AppProxyTest, FileNamedInBytesThatAreNoUtf8OpensOnEveryRoadAndKeepsItsSettings) {
    GrrSession session;
    for (int i = 0; i < 200; ++i) {
        session.samples.push_back({int16_t(i < 50 ? 0 : 300), 0, 1000, 2000});
    }
    const QByteArray folder = QFile::encodeName(home.path());
    // Both names contain a byte that is invalid as UTF-8, so both read as the same text in Qt.
    const QByteArray native = folder + "/run\xff.grr";
    const QByteArray lookAlike = folder + "/run\xfe.grr";
    for (const QByteArray& path : {native, lookAlike}) {
        QFile file;
        // Created through the system call with raw bytes, because QFile opens by text and could
        // not name these files.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(session.fileBytes());
    }
    // The temporary home cannot remove them by their text.
    const auto removeFiles = qScopeGuard([&] {
        ::unlink(native.constData());
        ::unlink(lookAlike.constData());
    });
    // The text form that both files show as, and the only form the dialog can return.
    const QString shownPath = home.path() + QStringLiteral("/run\ufffd.grr");
    AppProxy& proxy = start(ReaderRegistry::Standard());

    for (const FolderItem& document : CommandLine::Parse({native}).documents) {
        proxy.EventOpenDocument(document);
    }
    // While two files read the same, the dialog's answer could mean either: neither is guessed.
    prompter.answerOpenFile(shownPath);
    EXPECT_TRUE(menus->mFileOpenSessionItem->Event_Action());
    ::unlink(lookAlike.constData());
    prompter.answerOpenFile(shownPath);
    EXPECT_TRUE(menus->mFileOpenSessionItem->Event_Action());
    HomeWindow window(
        *bar, [&proxy](const FolderItem& item) { proxy.EventOpenDocument(item); }, [] {});
    window.show();
    QMimeData files;
    // The URI carries the byte percent-encoded, so the drop keeps the system's bytes instead of
    // going through text.
    files.setData("text/uri-list", "file://" + folder.toPercentEncoding("/") + "/run%FF.grr\r\n");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(prompter.messages(), QStringList{kNotSupported}); // only the ambiguous answer
    // Three windows: from the command line, from the second dialog and from the drop.
    ASSERT_EQ(log.sessionWindows.size(), 3u);
    for (const std::vector<LoadedSession>& shown : log.sessionWindows) {
        // Every window's file keeps the original bytes, while its title shows the replacement
        // character.
        EXPECT_EQ(shown[0].file.NativePath(), native);
        EXPECT_EQ(shown[0].data->Title(), QStringLiteral("run\ufffd.grr"));
        EXPECT_EQ(shown[0].data->SampleCount(), log.sessionWindows[0][0].data->SampleCount());
    }

    // The file is named by its bytes, so its settings cannot be mixed up with the look-alike's.
    const FolderItem file = FolderItem::FromNativePath(native);
    const DictionaryPtr settings = Dictionary::Create();
    settings->SetValue("startAngle", 0.25);
    proxy.SetSettingsForSessionFile(file, settings);
    // A second launch reads back the settings saved at the first quit under the same byte path.
    AppProxy& nextRun = start();
    ASSERT_NE(nextRun.GetSettingsForSessionFile(file), nullptr);
    EXPECT_EQ(*nextRun.GetSettingsForSessionFile(file), *settings);
}

TEST_F(AppProxyTest, RenamedSessionFileKeepsItsSettings) {
    AppProxy& proxy = start();
    const FolderItem before(makeFile("before.grr"));
    const DictionaryPtr settings = Dictionary::Create();
    settings->SetValue("startAngle", 0.25);
    proxy.SetSettingsForSessionFile(before, settings);
    // Renamed on disk only; the controller learns of it from the notification below.
    QFile::rename(before.AbsolutePath(), home.path() + "/after.grr");

    const DictionaryPtr info = Dictionary::Create();
    info->SetValue("FileMovedOldFileURL", before.URLPath());
    info->SetValue("FileMovedNewFileURL", FolderItem(home.path() + "/after.grr").URLPath());
    // The notification carries the old and new URLs; afterwards the settings are found under the
    // new name.
    NotificationCenter::Common().Post("FileMovedNotification", info);
    ASSERT_NE(proxy.GetSettingsForSessionFile(FolderItem(home.path() + "/after.grr")), nullptr);
    EXPECT_EQ(*proxy.GetSettingsForSessionFile(FolderItem(home.path() + "/after.grr")), *settings);
}

// A hand-edited or damaged file may hold any kind of value under any key. None of them may stop the
// program: the reader gets its default, and the next quit writes the file without the bad value.
TEST_F(AppProxyTest, WrongTypedPreferencesFallBackToTheirDefaultsAndAreRepairedAtQuit) {
    const DictionaryPtr aSection = Dictionary::Create();
    aSection->SetValue("x", 1);
    // A folder value, wrong for keys that hold strings; aSection is wrong for keys that hold
    // strings or folders.
    const Value aFolder = FolderItem(home.path());
    // Each case gives a section, a key, a value of the wrong type and a check that reads that key
    // while the controller runs.
    const struct {
        const char* section;
        const char* key;
        Value wrong;
        std::function<void(AppProxy&)> read;
    } cases[] = {
        {"Application", "DefaultReadDataType", aFolder,
         [&](AppProxy&) { EXPECT_EQ(menus->mReadDataGTechPro->KeyboardShortcut(), "CmdI"); }},
        {"Application", "DefaultFileType", aSection,
         [](AppProxy& proxy) { EXPECT_TRUE(proxy.GetFileOpenTypes().value(0).startsWith("GTechPro RR")); }},
        {"Application", "TopStrip", aFolder, [](AppProxy& p) { EXPECT_EQ(p.Prefs().GetStripTop(), "RPM"); }},
        {"Application", "MidStrip", aSection,
         [](AppProxy& p) { EXPECT_EQ(p.Prefs().GetStripMid(), "Cornering"); }},
        {"Application", "BotStrip", aFolder,
         [](AppProxy& p) { EXPECT_EQ(p.Prefs().GetStripBot(), "Acceleration"); }},
        {"Application", "EditorTopStrip", aSection,
         [](AppProxy& p) { EXPECT_EQ(p.Prefs().GetEditStripTop(), "RPM"); }},
        {"Application", "EditorMidStrip", aFolder,
         [](AppProxy& p) { EXPECT_EQ(p.Prefs().GetEditStripMid(), "Cornering"); }},
        {"Application", "EditorBotStrip", aSection,
         [](AppProxy& p) { EXPECT_EQ(p.Prefs().GetEditStripBot(), "Acceleration"); }},
        {"Velmora", "DocumentFolder", Value(QStringLiteral("Disk:Users:me")),
         [&](AppProxy&) {
             // An empty answer cancels the dialog; only its start folder is checked.
             prompter.answerOpenFile({});
             EXPECT_TRUE(menus->mFileOpenSessionItem->Event_Action());
             EXPECT_EQ(prompter.fileRequests().back().startFolder,
                       FolderLoc::Documents(false).AbsolutePath());
         }},
        {"Velmora", "TemporaryFileURLs", aFolder, [](AppProxy& p) { p.EventOpen(); }},
        {"NMEA", "Port", aSection, [&](AppProxy&) { EXPECT_TRUE(menus->mReadDataNMEA->Event_Action()); }},
        {"NMEA", "Baudrate", aFolder, [&](AppProxy&) { EXPECT_TRUE(menus->mReadDataNMEA->Event_Action()); }},
        {"NMEA", "NMEA_XMLSavedFolder", Value(3),
         [&](AppProxy&) { EXPECT_TRUE(menus->mReadDataNMEA->Event_Action()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const DictionaryPtr prefs = Dictionary::Create();
        const DictionaryPtr upgrades = Dictionary::Create();
        // Carries the same upgrade marker a first start writes, as in the first test.
        upgrades->SetValue("FolderItems-5", true);
        prefs->SetValue("PrefUpgrades", upgrades);
        const DictionaryPtr section = Dictionary::Create();
        // A good key beside the bad one shows the section is kept and only the bad key is dropped.
        section->SetValue("Kept", "yes");
        section->SetValue(c.key, c.wrong);
        prefs->SetValue(c.section, section);
        write(prefsPath("Velmora.prefs"), SettingsFile::Text(*prefs));

        AppProxy& proxy = start();
        // A null Quit item means the controller stopped before building its menus.
        ASSERT_NE(menus->mFileQuit, nullptr) << "the construction stopped";
        c.read(proxy);
        EXPECT_TRUE(prompter.questions().empty()) << "the error dialog came up";
        quit();
        const DictionaryPtr written = SettingsFile::Load(FolderItem(prefsPath("Velmora.prefs")));
        ASSERT_NE(written, nullptr);
        const DictionaryPtr writtenSection = written->Lookup(c.section).toDictionary();
        ASSERT_NE(writtenSection, nullptr);
        // The quit writes the section back without the wrong-typed key.
        EXPECT_FALSE(writtenSection->HasKey(c.key));
        EXPECT_EQ(writtenSection->Lookup("Kept"), Value(QStringLiteral("yes")));
    }
}

/*
 * Tests GTPRRDownloadStatus, the window that downloads logged sessions from a GTechPro RR and
 * saves each as a .grr file. The fixture builds it with Services: makeLink hands it a
 * SimulatedGrrLink over a GrrDeviceSimulator and keeps a raw pointer to it. runPreferences runs
 * the test's hook, and showSession records each file shown; settings sit in a scoped "GTechProRR"
 * section. A test usually runs configure, open, CanShow and findPort, settles until HasFinished,
 * and ends with Event_Close, which is when session windows appear. Cases cover year and month
 * folders, name collisions, cancel and failure cleanup, the save dialog, port errors and CanShow's
 * handling of missing settings.
 */
#include "SimulatedGrrLink.h"
#include "download/widgets/GTPRRDownloadStatus.h"
#include "fixtures/GrrFixture.h"
#include "prefs/PrefsTestSupport.h"
#include "support/GTestPrinters.h"
#include "support/ModalFrame.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The logger's port: listed by the fixture next to "ttyS0" and saved as Port by configure.
const QString kPort = QStringLiteral("ttyGTP");

QByteArray fileContents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so it compares unequal to any session's bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three sessions of 6, 3 and 9 samples, so progress maxima tell them apart. Month 3 of year 7
// since 2000 gives the "2007/03" folders. "Day:2" is saved as "Day_2" in file names.
std::vector<GrrSession> sessionsWithSamples() {
    std::vector<GrrSession> sessions(3);
    const int counts[] = {6, 3, 9};
    for (int i = 0; i < 3; ++i) {
        sessions[size_t(i)].name = "Run " + QByteArray::number(i + 1);
        sessions[size_t(i)].secondName = "Day:2";
        sessions[size_t(i)].month = 3;
        sessions[size_t(i)].yearSince2000 = 7;
        for (int k = 0; k < counts[i]; ++k) {
            sessions[size_t(i)].samples.push_back(
                {int16_t(100 * k), int16_t(-50 * k), 1000, int16_t(2000 + k)});
        }
        // sessionsLeft counts 3, 2, 1; the window shows one less as "N sessions remaining" (3
        // gives "2 sessions remaining", 1 gives no label).
        sessions[size_t(i)].sessionsLeft = uint16_t(3 - i);
    }
    return sessions;
}

// What the window shows while the download runs, after each arrival.
struct Shown {
    QString status;
    QString sessions; // empty while hidden
    // maximum and value are the progress bar's, which counts samples of the current session.
    int maximum;
    int value;
    bool operator==(const Shown&) const = default;
};

class DownloadWindowTest : public ::testing::Test {
protected:
    // A GUI application must exist before any widget in the members below is made.
    DownloadWindowTest() { ensureGuiApp(); }

    QTemporaryDir folder;
    ScopedPrefs prefs;
    ScriptedPrompter prompter;
    ListedPorts ports{{"ttyS0", kPort}};
    // sessions is declared before device, which is built from it, so it is initialized first.
    std::vector<GrrSession> sessions = sessionsWithSamples();
    GrrDeviceSimulator device{sessions};
    // Not owned: the window owns the link that makeLink made, and this points at it until the next
    // makeLink.
    SimulatedGrrLink* link = nullptr;
    std::vector<FolderItem> shownFiles;
    std::function<void()> onPreferences;
    // Declared last, so the window is destroyed before the device, prompter and prefs its services
    // and link refer to.
    std::unique_ptr<GTPRRDownloadStatus> window;

    DictionaryPtr section() { return prefs.section("GTechProRR"); }

    void configure(bool organize = true) {
        section()->SetValue("Port", kPort);
        // Saved as the comma text the preferences use; BaudRateOf reads "57,600" as 57600.
        section()->SetValue("Baudrate", "57,600");
        section()->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));
        section()->SetValue("OrganizeFiles", organize);
    }

    GTPRRDownloadStatus::Services services() {
        GTPRRDownloadStatus::Services s;
        // The window calls this itself; its result replaces link each time.
        s.makeLink = [this] {
            auto made = std::make_unique<SimulatedGrrLink>(device);
            link = made.get();
            return made;
        };
        s.runPreferences = [this] {
            if (onPreferences) {
                onPreferences();
            }
        };
        s.readSession = &readGrrSession;
        s.showSession = [this](const LoadedSession& session) { shownFiles.push_back(session.file); };
        return s;
    }

    void open() { window = std::make_unique<GTPRRDownloadStatus>(services()); }
    // A window whose link leads to `logger` rather than to the shared one.
    void openWith(GrrDeviceSimulator& logger) {
        GTPRRDownloadStatus::Services s = services();
        s.makeLink = [this, &logger] {
            auto made = std::make_unique<SimulatedGrrLink>(logger);
            link = made.get();
            return made;
        };
        window = std::make_unique<GTPRRDownloadStatus>(s);
    }

    // The port search finds the port (its first firing, one second after construction).
    void findPort() { window->TimeoutTimer_Action(); }

    Shown shown() const {
        return {window->StatusText()->text(),
                window->SessionsRemainingText()->isVisibleTo(window.get())
                    ? window->SessionsRemainingText()->text()
                    : QString(),
                window->DownloadProgress()->maximum(), window->DownloadProgress()->value()};
    }

    // Lists files below path, by name and recursively, as "dir/file" paths; folders with no files
    // add nothing, so empty folders are checked separately.
    QStringList filesBelow(const QString& path) const {
        QStringList found;
        QDir dir(path);
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (info.isDir()) {
                for (const QString& inner : filesBelow(info.filePath())) {
                    found.append(info.fileName() + "/" + inner);
                }
            } else {
                found.append(info.fileName());
            }
        }
        return found;
    }
};

TEST_F(DownloadWindowTest, ThreeSessionsAreSavedInYearAndMonthFoldersAndShownInOrderWhenTheWindowCloses) {
    configure(true);
    open();
    EXPECT_EQ(window->StatusText()->text(), "Waiting for serial port...");
    EXPECT_TRUE(window->TimeoutTimer()->isActive());
    EXPECT_EQ(window->TimeoutTimer()->interval(), 1000);
    ASSERT_TRUE(window->CanShow());
    findPort();
    EXPECT_EQ(link->openedWith.portName, kPort);
    EXPECT_EQ(link->openedWith.baudRate, 57600);
    EXPECT_EQ(window->StatusText()->text(), "Waiting for GTechPro...");
    // Right after the port opens, the window has written only "-" to the logger.
    EXPECT_EQ(link->written, "-");

    std::vector<Shown> seen;
    // Snapshots taken after each arrival let the test find states the run passes through, not just
    // the end state.
    link->afterArrival = [&] { seen.push_back(shown()); };
    ASSERT_TRUE(settleUntil([&] { return window->HasFinished(); }));

    EXPECT_FALSE(window->isVisible());
    const QStringList expectedNames{"Run 1 Day_2.grr", "Run 2 Day_2.grr", "Run 3 Day_2.grr"};
    QStringList expectedPaths;
    for (const QString& name : expectedNames) {
        expectedPaths.append("2007/03/" + name);
    }
    // OrganizeFiles puts each session in year/month folders: 2007/03/Run 1 Day_2.grr and so on.
    EXPECT_EQ(filesBelow(folder.path()), expectedPaths);
    for (size_t i = 0; i < sessions.size(); ++i) {
        EXPECT_EQ(fileContents(folder.filePath(expectedPaths[int(i)])), sessions[i].fileBytes());
    }
    // During the first session two more follow, during the second one, during the third none.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Shown{"Downloading...", "2 sessions remaining", 6, 3}),
              seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), Shown{"Downloading...", "1 session remaining", 3, 1}),
              seen.end());
    // The third session has sessionsLeft 1, so the label is hidden and shown() gives an empty
    // text.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Shown{"Downloading...", "", 9, 9}), seen.end());

    EXPECT_TRUE(shownFiles.empty()) << "the session windows wait for the close";
    // Closing is what opens the session windows, in download order.
    window->Event_Close();
    ASSERT_EQ(shownFiles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shownFiles[size_t(i)].AbsolutePath(), folder.filePath(expectedPaths[i]));
    }
    EXPECT_FALSE(link->isOpen());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A logger plugged in after the window opened is found by a later look of the port search.
TEST_F(DownloadWindowTest, APortPluggedInLaterIsFound) {
    ListedPorts before{{"ttyS0"}}; // listed in place of the fixture's ports while it lives
    configure(false);
    open();
    // No arrivals are given, so the logger stays silent and only the port search can open the
    // link.
    link->arrivalsLeft = 0; // the logger stays silent
    ASSERT_TRUE(window->CanShow());
    // Runs the real event loop so the window's own timer drives the search, allowing up to three
    // search intervals.
    const auto waitUntil = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 3 * GTPRRDownloadStatus::kPortSearchInterval) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return done();
    };
    // Waits for a search that found no logger port, so the later find really comes from a later
    // search.
    ASSERT_TRUE(waitUntil([&] { return before.looks() > 0; }));
    EXPECT_FALSE(link->isOpen());
    before.plugIn(kPort);
    ASSERT_TRUE(waitUntil([&] { return link->isOpen(); }));
    EXPECT_EQ(link->openedWith.portName, kPort);
    EXPECT_EQ(window->StatusText()->text(), "Waiting for GTechPro...");
}

TEST_F(DownloadWindowTest, NameCollisionsGetUniqueNamesAndNothingIsOverwritten) {
    configure(false);
    QFile taken(folder.filePath("Run 1 Day_2.grr"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();
    // Both the plain name and its " 1" variant are taken, so the first session must go to "Run 1
    // Day_2 2.grr".
    QFile takenToo(folder.filePath("Run 1 Day_2 1.grr"));
    ASSERT_TRUE(takenToo.open(QIODevice::WriteOnly));
    takenToo.close();
    open();
    ASSERT_TRUE(window->CanShow());
    findPort();
    ASSERT_TRUE(settleUntil([&] { return window->HasFinished(); }));

    EXPECT_EQ(filesBelow(folder.path()),
              (QStringList{"Run 1 Day_2 1.grr", "Run 1 Day_2 2.grr", "Run 1 Day_2.grr", "Run 2 Day_2.grr",
                           "Run 3 Day_2.grr"}));
    // The file that was already there keeps its own contents.
    EXPECT_EQ(fileContents(folder.filePath("Run 1 Day_2.grr")), "mine");
    EXPECT_EQ(fileContents(folder.filePath("Run 1 Day_2 2.grr")), sessions[0].fileBytes());
}

TEST_F(DownloadWindowTest, CancelAtEachStageLeavesNoPartialFileAndShowsOnlyFinishedSessions) {
    struct Stage {
        const char* name;
        int arrivals; // -2: before the port is found, -1: port open, nothing received yet
        QStringList kept;
    };
    const Stage stages[] = {
        {"looking for the port", -2, {}},
        {"waiting for the logger", -1, {}},
        {"in the first session's samples", 5, {}},
        {"in the second session's samples", 14, {"Run 1 Day_2.grr"}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        QTemporaryDir stageFolder;
        configure(false);
        section()->SetValue("GTPRRSavedFolder", FolderItem(stageFolder.path()));
        GrrDeviceSimulator stageDevice(sessions);
        shownFiles.clear();
        openWith(stageDevice);
        ASSERT_TRUE(window->CanShow());
        // Stages of -2 never find the port; -1 opens it with zero arrivals so the logger says
        // nothing.
        if (stage.arrivals >= -1) {
            link->arrivalsLeft = std::max(stage.arrivals, 0);
            findPort();
            settle();
        }

        // Cancel must end the download and stop the timer at once, whatever the stage.
        window->CancelButton()->click();

        EXPECT_TRUE(window->HasFinished());
        EXPECT_FALSE(window->TimeoutTimer()->isActive());
        settle();
        window->Event_Close();
        // Only fully downloaded sessions leave files and get shown; a partly read session leaves
        // nothing.
        EXPECT_EQ(filesBelow(stageFolder.path()), stage.kept);
        EXPECT_EQ(int(shownFiles.size()), int(stage.kept.size()));
        // Records what the window wrote by Cancel, lets the link release its held arrivals, and
        // checks nothing more was written.
        const QByteArray writtenAtCancel = link ? link->written : QByteArray();
        if (link) {
            link->release();
        }
        settle();
        EXPECT_EQ(link ? link->written : QByteArray(), writtenAtCancel) << "nothing answered after Cancel";
        // The next stage's openWith sets link again.
        link = nullptr;
    }
}

// The year and month folders of a session that was never saved go; a folder that was there before, or that
// holds a saved session, stays.
TEST_F(DownloadWindowTest, ACancelledOrFailedDownloadRemovesTheFoldersItMadeAndLeftEmpty) {
    struct Case {
        const char* name;
        int arrivals;   // before the logger falls silent
        bool cancelled; // by the user; otherwise the logger never answers again
        QStringList before;
        QStringList after;
    };
    const Case cases[] = {
        {"cancelled in the first session", 5, true, {}, {}},
        {"failed in the first session", 5, false, {}, {}},
        {"the year folder was there", 5, true, {"2007"}, {"2007"}},
        {"cancelled in the second session", 14, true, {}, {"2007", "2007/03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseFolder;
        // Folders made before the download must stay after it.
        for (const QString& made : c.before) {
            ASSERT_TRUE(QDir(caseFolder.path()).mkpath(made));
        }
        configure(true);
        section()->SetValue("GTPRRSavedFolder", FolderItem(caseFolder.path()));
        GrrDeviceSimulator caseDevice(sessions);
        openWith(caseDevice);
        ASSERT_TRUE(window->CanShow());
        // After this many arrivals the logger falls silent, so the uncancelled case can only end
        // by timeouts.
        link->arrivalsLeft = c.arrivals;
        findPort();
        settle();
        if (c.cancelled) {
            window->CancelButton()->click();
        }
        // Fires the reply timer up to kMaxSilentTimeouts + 1 times, enough for a silent logger to
        // use up its retries; a cancelled window has finished already and skips the loop.
        for (int timeouts = 0; !window->HasFinished() && timeouts <= GTPRRBlockExchange::kMaxSilentTimeouts;
             ++timeouts) {
            window->TimeoutTimer_Action(); // the reply timer
        }
        ASSERT_TRUE(window->HasFinished());
        settle();
        window->Event_Close();
        QStringList folders;
        QDirIterator it(caseFolder.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            folders << QDir(caseFolder.path()).relativeFilePath(it.next());
        }
        // QDirIterator gives no set order, so the list is sorted before comparing.
        folders.sort();
        EXPECT_EQ(folders, c.after);
        // Destroys the window while caseDevice, which its link refers to, still exists.
        window.reset();
    }
}

TEST_F(DownloadWindowTest, EscapeCancelsLikeTheButton) {
    configure(false);
    open();
    ASSERT_TRUE(window->CanShow());
    // The frame has no close button, so only Cancel and Escape end the dialog.
    ExpectModalFrame(*window, false); // no close button: Cancel and Escape end it
    EXPECT_EQ(window->size(), QSize(480, 128));
    // reject() is what Escape calls on a dialog, so this stands in for the key.
    window->reject();
    EXPECT_TRUE(window->HasFinished());
}

TEST_F(DownloadWindowTest, AFileWhereTheYearFolderBelongsStopsTheDownloadWithAMessage) {
    configure(true);
    // A plain file named "2007" keeps the year folder from being made.
    QFile blocker(folder.filePath("2007"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open();
    ASSERT_TRUE(window->CanShow());
    findPort();
    ASSERT_TRUE(settleUntil([&] { return window->HasFinished() && !prompter.messages().isEmpty(); }));

    // The message names the session's full relative path, so the user sees which file failed.
    EXPECT_TRUE(prompter.messages()[0].contains("2007/03/Run 1 Day_2.grr"));
    EXPECT_FALSE(window->TimeoutTimer()->isActive());
    window->Event_Close();
    EXPECT_TRUE(shownFiles.empty());
    // Only the blocker remains: nothing was saved and no folder was made.
    EXPECT_EQ(filesBelow(folder.path()), QStringList{"2007"});
}

// Blocks can arrive before any folder is chosen (while the preferences are still being asked for): the
// session's file is then asked for with a save dialog, opened once the port's handler has returned.
TEST_F(DownloadWindowTest, WithoutAFolderTheFileIsAskedForAndTheDownloadWaitsForTheAnswer) {
    section()->SetValue("Port", kPort);
    section()->SetValue("Baudrate", "115,200");
    const QString chosen = folder.filePath("chosen.grr");
    // The prompter's next save dialog returns this path.
    prompter.answerSaveFile(chosen);
    // Runs inside CanShow while the folder is still unset, so the first session's blocks arrive
    // with no folder to save into.
    onPreferences = [&] {
        link->arrivalsLeft = 3; // start, header and info block of the first session
        findPort();
        ASSERT_TRUE(settleUntil([&] { return !prompter.fileRequests().empty(); }));
        settle();
        EXPECT_EQ(link->written, "-+++") << "the info block that waited for the name was taken after it";
        // Later sessions find this folder and are saved there under their own names, with no
        // dialog.
        section()->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));
    };
    open();
    ASSERT_TRUE(window->CanShow());
    // Lets the link deliver the rest of what it holds, so the download can finish.
    link->release();
    ASSERT_TRUE(settleUntil([&] { return window->HasFinished(); }));

    ASSERT_EQ(prompter.fileRequests().size(), 1u);
    EXPECT_EQ(prompter.fileRequests()[0].suggestedName, "Run 1 Day_2.grr");
    EXPECT_EQ(prompter.fileRequests()[0].filters, QStringList{"GTechPro RR Datafile (*.grr)"});
    EXPECT_EQ(fileContents(chosen), sessions[0].fileBytes());
    EXPECT_EQ(fileContents(folder.filePath("Run 2 Day_2.grr")), sessions[1].fileBytes());
}

TEST_F(DownloadWindowTest, CancellingTheSaveDialogCancelsTheDownload) {
    section()->SetValue("Port", kPort);
    section()->SetValue("Baudrate", "115,200");
    // An empty answer is a cancelled dialog.
    prompter.answerSaveFile(QString());
    onPreferences = [&] {
        findPort();
        ASSERT_TRUE(settleUntil([&] { return !prompter.fileRequests().empty(); }));
    };
    open();
    // The download ended inside CanShow, so the window is never shown.
    EXPECT_FALSE(window->CanShow());
    EXPECT_TRUE(window->HasFinished());
    window->Event_Close();
    EXPECT_TRUE(filesBelow(folder.path()).isEmpty());
}

TEST_F(DownloadWindowTest, PortThatCannotBeOpenedEndsTheDownloadWithAMessageAndNoWindow) {
    section()->SetValue("Port", kPort);
    onPreferences = [&] {
        // The simulated port refuses to open, so finding it fails straight away.
        link->acceptOpen = false;
        findPort();
        section()->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));
        section()->SetValue("Baudrate", "115,200");
    };
    open();
    EXPECT_FALSE(window->CanShow());
    EXPECT_TRUE(window->HasFinished());
    settle();
    EXPECT_TRUE(
        prompter.messages().contains("Unable to open the serial port to connect to the GTechPro RR."));
}

TEST_F(DownloadWindowTest, CanShowAsksForMissingSettingsAndMakesDoWithWhatThePreferencesAccept) {
    struct Case {
        const char* name;
        std::function<void(Dictionary&)> before;
        std::function<void(Dictionary&)> inPreferences;
        // asked: whether the preferences open; shows: CanShow's result; baud: the rate used when
        // it shows.
        bool asked;
        bool shows;
        int32_t baud;
    };
    const QString missing = folder.filePath("not/there/yet");
    const Case cases[] = {
        {"everything set", [](Dictionary&) {}, nullptr, false, true, 57600},
        {"port saved empty", [](Dictionary& d) { d.SetValue("Port", ""); }, nullptr, true, false, 57600},
        {"no speed, nothing changed", [](Dictionary& d) { d.Remove("Baudrate"); }, nullptr, true, true,
         115200},
        {"unknown speed", [](Dictionary& d) { d.SetValue("Baudrate", "9,600"); }, nullptr, false, true,
         115200},
        {"folder missing: made", [&](Dictionary& d) { d.SetValue("GTPRRSavedFolder", FolderItem(missing)); },
         nullptr, true, true, 57600},
        {"folder nil", [](Dictionary& d) { d.SetValue("GTPRRSavedFolder", Value()); }, nullptr, true, false,
         57600},
        {"port chosen in the preferences", [](Dictionary& d) { d.Remove("Port"); },
         [](Dictionary& d) { d.SetValue("Port", "ttyS0"); }, true, true, 57600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter casePrompter;
        configure(false);
        c.before(*section());
        int preferencesShown = 0;
        onPreferences = [&] {
            ++preferencesShown;
            if (c.inPreferences) {
                c.inPreferences(*section());
            }
        };
        open();
        EXPECT_EQ(window->CanShow(), c.shows);
        EXPECT_EQ(preferencesShown, c.asked ? 1 : 0);
        const QString asked =
            "You must specify what serial port to use and where downloaded files will be stored!";
        EXPECT_EQ(casePrompter.messages().value(0), c.asked ? asked : QString());
        // A refused case shows a second message after the request, so the user is told why nothing
        // happens.
        EXPECT_EQ(casePrompter.messages().size(), c.asked ? (c.shows ? 1 : 2) : 0) << "no silent refusal";
        if (c.shows) {
            EXPECT_EQ(window->BaudRate(), c.baud);
            EXPECT_TRUE(window->DownloadFolder().IsFolder());
        }
        window->Event_Close();
        window.reset();
    }
}

TEST_F(DownloadWindowTest, OrganizingChangedInThePreferencesOpenedByCanShowDoesNotApplyToThisDownload) {
    configure(false);
    section()->Remove("Baudrate");
    // The preferences turn organizing on while CanShow runs, yet the window keeps the value it
    // read before.
    onPreferences = [&] { section()->SetValue("OrganizeFiles", true); };
    open();
    ASSERT_TRUE(window->CanShow());
    EXPECT_FALSE(window->KeepFilesOrganized());
}

// VELMORA_DOWNLOAD_SHOT=<folder>: shows the window halfway through the first of three sessions and saves
// a picture of the screen as "download.png" there, for a look by eye (run on a real display or Xvfb).
TEST_F(DownloadWindowTest, PictureMidDownload) {
    const QString shots = qEnvironmentVariable("VELMORA_DOWNLOAD_SHOT");
    if (shots.isEmpty()) {
        GTEST_SKIP() << "VELMORA_DOWNLOAD_SHOT not set";
    }
    configure(false);
    open();
    ASSERT_TRUE(window->CanShow());
    window->show();
    // Six arrivals stop the first session halfway, matching the Shown checked below.
    link->arrivalsLeft = 6; // start, header, info and three of the six samples
    findPort();
    QElapsedTimer clock;
    clock.start();
    // Runs the real event loop for 1.5 s so the window is painted before the picture is taken.
    while (clock.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(shown(), (Shown{"Downloading...", "2 sessions remaining", 6, 3}));
    ASSERT_TRUE(QDir().mkpath(shots));
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/download.png"));
    // Stops the download so the held link and its timer do not outlive the test.
    window->CancelNow();
}

TEST(DownloadWindowRules, BaudRateTextsAndSessionsLabel) {
    // Only the comma texts the preferences list are known; any other text gives the second
    // argument.
    EXPECT_EQ(GTPRRDownloadStatus::BaudRateOf("57,600", 1), 57600);
    EXPECT_EQ(GTPRRDownloadStatus::BaudRateOf("19,200", 1), 19200);
    EXPECT_EQ(GTPRRDownloadStatus::BaudRateOf("9,600", 115200), 115200);
    EXPECT_EQ(GTPRRDownloadStatus::BaudRateOf("57600", 115200), 115200);
    // The label shows one less than sessionsLeft and is empty when just one session is left.
    EXPECT_EQ(GTPRRDownloadStatus::SessionsRemainingLabel(5), "4 sessions remaining");
    EXPECT_EQ(GTPRRDownloadStatus::SessionsRemainingLabel(2), "1 session remaining");
    EXPECT_EQ(GTPRRDownloadStatus::SessionsRemainingLabel(1), "");
}

} // namespace

/*
 * Drives DownloadUpdateProgress through real transfers from a loopback HTTP server, with a
 * scripted prompter that answers and records questions and messages, scoped preferences, and a
 * recorded system that notes opened URLs and quits. Each test queues server responses and prompt
 * answers, then calls StartDownload, which has the file saved by the time it returns, and
 * DownloadComplete, which asks the question, unpacks and hands over. Afterwards it checks the
 * files in the download folder, the temporary-file list recorded in preferences, what was opened,
 * the quit count and the messages. ProgressWindowWatch callbacks act on the progress window while
 * it is showing. The last test runs the whole path from the update check through the next start's
 * cleanup.
 */
#include "update/widgets/DownloadUpdateProgress.h"

#include "TestApp.h"
#include "UpdateTestSupport.h"
#include "app/AppProxy.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "update/widgets/UpdateHelper.h"

#include "support/GTestPrinters.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"
#include "support/TempHome.h"
#include "support/http/LoopbackHttpServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Every test works in one temporary directory. The archives SetUp writes sit beside the download
// folder, so a listing of the whole directory shows whether anything landed outside that folder.
class DownloadUpdateProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The package entry is the downloaded archive's decoded name with .deb in place of .zip,
        // so this archive carries its installer.
        ASSERT_TRUE(writeZip(dir.path() + "/with package.zip",
                             {{"Velmora 2.1.deb", "the package"}, {"read me.txt", "notes"}}));
        // This archive's only entry has a different name, so it lacks the package that the
        // download looks for.
        ASSERT_TRUE(writeZip(dir.path() + "/without package.zip", {{"Velmora.deb", "other name"}}));
    }
    // SetUp does not create this folder. The download does, which is why
    // HostileNamesStayInTheDownloadFolder finds "Updates" in its listing.
    QString folder() const { return dir.path() + "/Updates"; }
    QByteArray zip(const QString& name) const { return readZip(dir.path() + "/" + name); }
    // The name goes into the path as given, so escapes such as %20 reach the server undecoded and
    // the class must decode them itself.
    QString url(const QString& name) const { return server.url("/dl/" + name); }
    // The whole hand-over, as the update check makes it after the user's Yes.
    void run(const QString& address) { run(address, system.services(folder())); }
    // DownloadComplete always gets status 200 and empty extras, even when the server answered 404
    // or dropped the line. The messages the tests expect therefore come from what the class saw
    // during its own transfer, not from these arguments.
    void run(const QString& address, UpdateServices services) {
        DownloadUpdateProgress download(std::move(services));
        // Any shared object will do. StartDownload must hand back the same pointer it was given.
        const UpdateProgressObject object = std::make_shared<int>(1);
        EXPECT_EQ(download.StartDownload(object, address), object);
        download.DownloadComplete(object, address, 200, {}, {});
    }
    // The recorded update files, as URL paths in key order.
    QStringList recorded() {
        // A missing section or key gives a null dictionary. The files && test then yields an empty
        // list rather than a crash.
        const DictionaryPtr files =
            prefs.section("Velmora")->Lookup(DownloadUpdateProgress::kTemporaryFileURLs).toDictionary();
        QStringList paths;
        // Each entry becomes key=value, so a test can check the numbering as well as the paths.
        for (int i = 0; files && i < files->Count(); ++i) {
            paths.append(files->Key(i) + "=" + files->Value(i).toString());
        }
        return paths;
    }
    // Builds the expected value through FolderItem so that comparisons do not depend on how the
    // class escapes spaces.
    QString urlPath(const QString& name) const { return FolderItem(folder() + "/" + name).URLPath(); }
    // Lists the whole temporary directory, not just the download folder, so any file written
    // outside that folder would show up.
    QStringList everything() const { return filesBelow(dir.path()); }

    QTemporaryDir dir;
    LoopbackHttpServer server;
    ScriptedPrompter prompter;
    ScopedPrefs prefs;
    RecordedSystem system;
};

// An earlier entry under key "0" is already recorded. The new files must be appended as keys 1 and
// 2 without replacing it.
TEST_F(DownloadUpdateProgressTest, QuitAndUpdateRecordsBothFilesHandsThePackageOverAndQuits) {
    const DictionaryPtr earlier = Dictionary::Create();
    earlier->SetValue("0", "file:///earlier/download.zip");
    prefs.section("Velmora")->SetValue("TemporaryFileURLs", earlier);
    server.queue({.body = zip("with package.zip")});
    prompter.answerAsk(PromptChoice::Action);
    QString shownText;
    // The window copies its text on a timer, so the callback waits up to a second for the label to
    // be filled before reading it.
    ProgressWindowWatch watch([&](ProgressWindow& window) {
        (void)QTest::qWaitFor([&] { return !window.MessageText()->text().isEmpty(); }, 1000);
        shownText = window.MessageText()->text();
    });
    // The %20 in the address decodes to a space, giving the saved name "… 2.1.zip" and the package
    // name "… 2.1.deb" checked below.
    run(url("Velmora%202.1.zip"));

    ASSERT_EQ(prompter.questions().size(), 1u);
    const PromptQuestion& question = prompter.questions()[0];
    EXPECT_EQ(question.message, "Update Velmora");
    EXPECT_EQ(question.explanation, "Quit Velmora and update to the latest version now?");
    EXPECT_EQ(question.actionButton, "Quit and Update");
    EXPECT_EQ(question.cancelButton, "Cancel");
    EXPECT_EQ(question.alternateButton, "");
    // The archive is saved under its decoded name, and its package is unpacked beside it.
    EXPECT_EQ(readZip(folder() + "/Velmora 2.1.zip"), zip("with package.zip"));
    EXPECT_EQ(readZip(folder() + "/Velmora 2.1.deb"), "the package");
    // Only the archive and the package are recorded. The read-me stays unrecorded, and
    // UpdateRoadTest shows that the next start therefore leaves it in place.
    EXPECT_EQ(recorded(), QStringList({"0=file:///earlier/download.zip", "1=" + urlPath("Velmora 2.1.zip"),
                                       "2=" + urlPath("Velmora 2.1.deb")}));
    ASSERT_EQ(system.opened.size(), 1u);
    // The package is handed over as a local file URL, and the program then quits exactly once.
    EXPECT_EQ(system.opened[0], QUrl::fromLocalFile(folder() + "/Velmora 2.1.deb"));
    EXPECT_EQ(system.quits, 1);
    EXPECT_TRUE(prompter.messages().isEmpty());
    // The window may show or not in so quick a transfer; when it did, it named the decoded file.
    EXPECT_TRUE(watch.shown() == 0 || shownText == "Downloading Velmora 2.1.zip") << shownText.toStdString();
}

// The archive is still recorded for removal, but nothing is opened and nothing quits. The program
// keeps running, and the message names the package it expected.
TEST_F(DownloadUpdateProgressTest, AnArchiveWithoutItsPackageIsRecordedAndTheUserToldWhileVelmoraRuns) {
    server.queue({.body = zip("without package.zip")});
    prompter.answerAsk(PromptChoice::Action);
    run(url("Velmora%202.1.zip"));
    EXPECT_EQ(recorded(), QStringList({"0=" + urlPath("Velmora 2.1.zip")}));
    EXPECT_TRUE(system.opened.empty());
    EXPECT_EQ(system.quits, 0);
    EXPECT_EQ(
        prompter.messages(),
        QStringList({"The downloaded update does not contain its installer package \"Velmora 2.1.deb\", "
                     "so it cannot be installed. Please try again later."}));
}

// Each case passes the question and is then refused by UpdateArchive's bounds. The refusal shows
// as a message, and only the downloaded archive remains.
TEST_F(DownloadUpdateProgressTest, AnArchiveThatWouldUnpackPastItsBoundIsNotInstalledAndTheUserToldWhy) {
    ASSERT_TRUE(writeZip(dir.path() + "/bomb.zip", {{"Velmora 2.1.deb", QByteArray(1024 * 1024, '\0')}}));
    QFile declaring(dir.path() + "/declaring.zip");
    ASSERT_TRUE(declaring.open(QIODevice::WriteOnly));
    // A tiny archive whose one entry declares a gigabyte, as in UpdateArchiveTest.
    declaring.write(zipDeclaring("Velmora 2.1.deb", "5 B\n!", 1U << 30));
    declaring.close();
    const struct {
        const char* name;
        QString archive;
        qint64 freeSpace;
        QString message;
    } cases[] = {
        {"far past its size", "bomb.zip", 1LL << 40,
         "The update could not be unpacked: it unpacks to far more than any update, so it cannot be "
         "installed. "
         "Please try again later."},
        {"a gigabyte it only declares", "declaring.zip", 1LL << 40,
         "The update could not be unpacked: it unpacks to far more than any update, so it cannot be "
         "installed. Please try again later."},
        {"past the free space", "with package.zip", 10,
         "The update could not be unpacked: there is not enough free space on the disk for it (in \"" +
             folder() + "\"). Please make room and try again."},
    };
    // Preferences carry over from case to case. The archive is recorded before unpacking, so each
    // case appends one more entry, and three identical paths end up under keys 0, 1 and 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.queue({.body = zip(c.archive)});
        prompter.answerAsk(PromptChoice::Action);
        UpdateServices services = system.services(folder());
        // Replaces the free-space lookup. 1LL << 40 (a terabyte) rules that bound out, so the size
        // bound decides; 10 bytes is smaller than any archive here and forces the free-space
        // message. The lambda captures c by reference, which holds because run finishes inside
        // this iteration.
        services.freeSpace = [&c](const FolderItem&) { return c.freeSpace; };
        run(url("Velmora%202.1.zip"), services);
        // value() on an index of -1 gives an empty string, so if no message came, the comparison
        // fails instead of indexing out of range.
        EXPECT_EQ(prompter.messages().value(prompter.messages().size() - 1), c.message);
        // Everything the refused unpack wrote has been removed. The archive itself stays because
        // it is recorded for removal at the next start.
        EXPECT_EQ(filesBelow(folder()), QStringList({"Velmora 2.1.zip"}));
    }
    EXPECT_EQ(prompter.messages().size(), std::ssize(cases));
    EXPECT_EQ(recorded(), QStringList({"0=" + urlPath("Velmora 2.1.zip"), "1=" + urlPath("Velmora 2.1.zip"),
                                       "2=" + urlPath("Velmora 2.1.zip")}));
    EXPECT_TRUE(system.opened.empty());
    EXPECT_EQ(system.quits, 0);
}

// The archive is recorded only after the user agrees. Cancel deletes it at once, so nothing is
// left for the next start to clean up.
TEST_F(DownloadUpdateProgressTest, CancelInTheQuestionDeletesTheArchiveAndRecordsNothing) {
    server.queue({.body = zip("with package.zip")});
    prompter.answerAsk(PromptChoice::Cancel);
    run(url("Velmora.zip"));
    EXPECT_EQ(prompter.questions().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(folder() + "/Velmora.zip"));
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_EQ(system.quits, 0);
}

TEST_F(DownloadUpdateProgressTest, ATransferThatFailsLeavesNothingAndSaysWhy) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Takes a port that was just free on the loopback address and closes it again, so connecting
    // to it is refused. That gives the "could not be reached" case without any outside network.
    const QString refused = QString("http://127.0.0.1:%1/dl/Velmora.zip").arg(closed.serverPort());
    closed.close();
    struct Case {
        const char* name;
        LoopbackHttpServer::Response response;
        QString address;
        QString message;
    };
    // One message per failure kind: an HTTP error status names its code, a dropped connection and
    // a refused connection each get their own text.
    const Case cases[] = {
        {"not found",
         {.status = 404, .body = "<html>not here</html>"},
         url("Velmora.zip"),
         "The update could not be downloaded: the server answered with error 404. Please try again later."},
        {"server error",
         {.status = 500, .body = "down"},
         url("Velmora.zip"),
         "The update could not be downloaded: the server answered with error 500. Please try again later."},
        {"broken off",
         {.body = zip("with package.zip"), .dropConnection = true},
         url("Velmora.zip"),
         "The update could not be downloaded: the connection broke off before the download was complete. "
         "Please try again later."},
        {"not reached",
         {},
         refused,
         "The update could not be downloaded: the update server could not be reached. Please check the "
         "network connection and try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.queue(c.response);
        run(c.address);
        // A half-received body from the broken-off case must not stay behind either.
        EXPECT_FALSE(QFileInfo::exists(folder() + "/Velmora.zip"));
        EXPECT_EQ(prompter.messages().value(prompter.messages().size() - 1), c.message);
    }
    EXPECT_EQ(prompter.messages().size(), std::ssize(cases));
    // A failed transfer never reaches the question.
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_EQ(system.quits, 0);
}

// The server holds its answer for 1500 ms while the watch clicks Cancel as soon as the window
// shows. A finish under 1400 ms proves that Cancel aborted the transfer rather than waiting for
// the response.
TEST_F(DownloadUpdateProgressTest, CancelDuringTheTransferStopsItAndLeavesNothing) {
    server.queue({.body = zip("with package.zip"), .delay = 1500ms});
    ProgressWindowWatch watch([](ProgressWindow& window) { window.CancelButton()->click(); });
    QElapsedTimer clock;
    clock.start();
    run(url("Velmora.zip"));
    EXPECT_LT(clock.elapsed(), 1400) << "Cancel did not end the wait";
    EXPECT_EQ(watch.shown(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder() + "/Velmora.zip"));
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_TRUE(prompter.messages().isEmpty()) << "Cancel is the user's own choice";
}

// Calls HTTPReceiveProgress directly while the window shows and waits 150 ms each time for the
// timer to copy the values. A total of -1 (unknown) shows as the busy bar, with maximum 0 and
// value 0. The 600 ms delay keeps the real transfer from finishing during the three waits, about
// 450 ms.
TEST_F(DownloadUpdateProgressTest, TheWindowShowsTheTransfersProgress) {
    server.queue({.body = zip("with package.zip"), .delay = 600ms});
    DownloadUpdateProgress download(system.services(folder()));
    std::vector<std::pair<int, int>> bars;
    ProgressWindowWatch watch([&](ProgressWindow& window) {
        auto barAfter = [&](qint64 received, qint64 total) {
            download.HTTPReceiveProgress(received, total, {});
            QTest::qWait(150);
            bars.emplace_back(window.ProgressStatus()->value(), window.ProgressStatus()->maximum());
        };
        barAfter(0, -1);
        barAfter(250, 1000);
        barAfter(1000, 1000);
    });
    prompter.answerAsk(PromptChoice::Cancel);
    // A null object is accepted. The answered Cancel then removes the saved file.
    download.StartDownload(nullptr, url("Velmora.zip"));
    download.DownloadComplete(nullptr, url("Velmora.zip"), 200, {}, {});
    EXPECT_EQ(bars, (std::vector<std::pair<int, int>>{{0, 0}, {250, 1000}, {1000, 1000}}));
    EXPECT_EQ(prompter.questions().size(), 1u) << "the whole archive arrived after the reports";
}

TEST_F(DownloadUpdateProgressTest, HostileNamesStayInTheDownloadFolder) {
    // Each address's last path segment is percent-decoded. A segment that is empty or would climb
    // out of the folder falls back to "update.zip", and a query is dropped before naming the file.
    const std::pair<const char*, const char*> cases[] = {
        {"..%2F..%2Fx", "update.zip"},
        {"", "update.zip"},
        {"Velmora.zip?session=..%2F..%2Fy", "Velmora.zip"},
    };
    for (const auto& [name, saved] : cases) {
        SCOPED_TRACE(name);
        server.queue({.body = "archive bytes"});
        prompter.answerAsk(PromptChoice::Cancel);
        DownloadUpdateProgress download(system.services(folder()));
        download.StartDownload(nullptr, url(name));
        // Checked between the two calls: the file already exists after StartDownload, under the
        // name it was given.
        EXPECT_EQ(readZip(folder() + "/" + saved), "archive bytes");
        download.DownloadComplete(nullptr, url(name), 200, {}, {});
        // Only the empty download folder and the fixture's own archives remain. Nothing landed
        // outside, and the answered Cancel deleted each saved file.
        EXPECT_EQ(everything(), QStringList({"Updates", "with package.zip", "without package.zip"}));
    }
}

// An https address on the same host and port goes to the browser instead. The server gets no
// request, no window shows, and the file already in the folder under the same name is neither
// offered nor deleted.
TEST_F(DownloadUpdateProgressTest, AnOtherAddressGoesToTheBrowserAndAnOldFileIsNeverOffered) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QFile::copy(dir.path() + "/with package.zip", folder() + "/Velmora.zip"));
    const QString https = "https://" + server.hostAndPort() + "/dl/Velmora.zip";
    ProgressWindowWatch watch([](ProgressWindow& window) { window.CancelButton()->click(); });
    run(https);
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0], QUrl(https));
    EXPECT_EQ(watch.shown(), 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_TRUE(QFileInfo::exists(folder() + "/Velmora.zip"));
}

TEST_F(DownloadUpdateProgressTest, AnAddressThatIsNoWebAddressIsRefusedWithTheChecksErrorMessage) {
    // Each of these updateURL values makes the update check fail with its general error before any
    // download starts.
    const char* addresses[] = {"file:///tmp/payload.desktop", "ftp://h/Velmora.zip", "/usr/bin/xterm",
                               "javascript:alert(1)", "https:Velmora.zip"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        server.queue({.body = QByteArray("<Versions><VersionInfo version=\"2.1\" updateURL=\"") + address +
                              "\"/></Versions>"});
        prompter.answerAsk(PromptChoice::Action);
        UpdateHelper helper(server.url("/update.php"), "Velmora", system.services(folder()));
        DownloadUpdateProgress download(system.services(folder()));
        helper.CheckForUpdates(&download);
        EXPECT_EQ(prompter.messages().value(prompter.messages().size() - 1),
                  "An error occurred while checking for updates, please try again later.");
    }
    EXPECT_EQ(prompter.messages().size(), std::ssize(addresses));
    EXPECT_TRUE(system.opened.empty());
    // Requests equal the number of addresses, one check each, so none of the refused addresses was
    // fetched.
    EXPECT_EQ(server.requests().size(), std::size(addresses)) << "only the checks reached the server";
}

// The whole road: the menu command's check and download, then the next start.
TEST(UpdateRoadTest, TheNextStartRemovesExactlyTheFilesThisUpdateRecorded) {
    // TempHome gives the app a home of its own. The download folder lies in its cache, and
    // preferences written in the first run are what the second start reads.
    TempHome home;
    LoopbackHttpServer server;
    ScriptedPrompter prompter;
    RecordedSystem system;
    QTemporaryDir dir;
    const QString folder = home.path() + "/.cache/Velmora/Updates";
    ASSERT_TRUE(
        writeZip(dir.path() + "/update.zip", {{"Velmora 2.1.deb", "the package"}, {"read me.txt", "notes"}}));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file nobody recorded, to show that the cleanup removes only what was recorded.
    QFile other(folder + "/not ours.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    // Both runs build the app with no readers and the same download folder, so the second start
    // cleans up where the first one downloaded.
    auto start = [&](MainMenuBar& bar, Menus& menus) {
        AppProxy::Services services;
        services.readers = ReaderRegistry({});
        services.updateDownloadFolder = FolderItem(folder);
        return std::make_unique<AppProxy>(testApp(), menus, bar, std::move(services));
    };
    {
        MainMenuBar bar;
        Menus menus;
        auto controller = start(bar, menus);
        // The server answers in queue order: first the version check, whose updateURL points back
        // at this server, then the archive.
        server.queue({.body = "<Versions><VersionInfo version=\"2.1\" updateURL=\"" +
                              server.url("/dl/Velmora%202.1.zip").toUtf8() + "\"/></Versions>"});
        server.queue({.body = readZip(dir.path() + "/update.zip")});
        prompter.answerAsk(PromptChoice::Action); // Yes, download
        prompter.answerAsk(PromptChoice::Action); // Quit and Update
        UpdateHelper helper(server.url("/update.php"), "Velmora", system.services(folder));
        DownloadUpdateProgress download(system.services(folder));
        helper.CheckForUpdates(&download);
        EXPECT_EQ(system.quits, 1);
        EXPECT_TRUE(prompter.messages().isEmpty()) << "no error message while the installer opens";
        EXPECT_TRUE(QFileInfo::exists(folder + "/Velmora 2.1.deb"));
        // Closing the first app before the second start mirrors a quit followed by a fresh launch.
        controller->EventClose();
    }
    MainMenuBar bar;
    Menus menus;
    auto controller = start(bar, menus);
    // EventOpen is where the start removes the recorded archive and package.
    controller->EventOpen();
    EXPECT_FALSE(QFileInfo::exists(folder + "/Velmora 2.1.zip"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Velmora 2.1.deb"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/read me.txt")) << "only recorded files go";
    EXPECT_TRUE(QFileInfo::exists(folder + "/not ours.txt"));
    controller->EventClose();
}

} // namespace

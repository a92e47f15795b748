/*
 * Drives the map canvas's buttons inside a fake session window that logs each call it receives, so
 * the order of window steps can be checked. Auto-crop and start/end editing are checked for their
 * call sequence, and the real-location switch for its scroll ranges. Rename is checked for moving
 * the session file and posting a file-moved notification only on success. It is also checked for
 * refusing targets that are not regular files or that belong to another open session, for handling
 * names that are not UTF-8, and for carrying saved settings to the new name.
 */
#include "map/MapCanvas.h"

#include "MapTestSupport.h"
#include "app/App.h"
#include "app/AppProxy.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "core/NotificationCenter.h"
#include "core/widgets/DblBfrCanvas.h"
#include "map/MapSessionWindow.h"
#include "map/SessionFileMover.h"
#include "support/GTestPrinters.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"
#include "support/SpecialFiles.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QToolButton>

namespace {

// A session window as the map's buttons see it: it records what they ask.
class FakeSessionWindow : public QWidget, public MapSessionWindow {
public:
    // Each window call is appended as text, in the order the map makes it.
    QStringList calls;
    // Stands in for the start/end editor; when unset, the edit behaves as if cancelled.
    std::function<void(const std::shared_ptr<SessionEntry>&)> editor;

    void MapShowFirstHelp(const QString& topic) override { calls << "help " + topic; }
    void MapStopPlaying() override { calls << "stop"; }
    void MapEditStartEnd(const std::shared_ptr<SessionEntry>& entry) override {
        calls << "edit " + entry->Title();
        if (editor) {
            editor(entry);
        }
    }
    void MapSessionTimeChanged(const std::shared_ptr<SessionEntry>& entry) override {
        calls << "time " + entry->Title();
    }
    void MapRescaleStripChart() override { calls << "rescale"; }
};

// Records every "FileMovedNotification" while it lives.
class MoveLog {
public:
    // Registers for file-moved posts on construction and removes the handler on destruction, so
    // posts are gathered only while the log exists.
    MoveLog() { NotificationCenter::Common().Add(handler(), NotificationCenter::kFileMovedNotification); }
    ~MoveLog() { NotificationCenter::Common().Remove(handler(), NotificationCenter::kFileMovedNotification); }
    std::vector<DictionaryPtr> posts;

private:
    NotificationCenter::Handler handler() {
        return NotificationCenter::Handler::FromCallable(
            this, [this](const QString&, const Value&, const DictionaryPtr& info) { posts.push_back(info); });
    }
};

// Members are destroyed in reverse order, so rig goes before window; the map it holds is a child
// of window, and this order keeps window from deleting that map as its child first.
class MapButtonsTest : public ::testing::Test, private WithMapTestApp {
protected:
    // A map inside the fake session window, for a session read from `file`.
    MapRig& inWindow(std::shared_ptr<SessionEntry> entry, FolderItem file = {}) {
        // Replacing rig destroys any earlier one with its map.
        rig = std::make_unique<MapRig>(std::move(entry), std::move(file));
        rig->map->setParent(&window);
        return *rig;
    }
    QString makeFile(const QString& relative, const QByteArray& bytes) {
        const QString path = home.path() + "/" + relative;
        // Missing parent folders are created first, so a relative path such as runs/drive.grr can
        // be written.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        // A sentinel rather than empty bytes, so a missing file never matches the expected
        // contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TempHome home;
    ScopedPrefs prefs;
    ScriptedPrompter prompter;
    FakeSessionWindow window;
    std::unique_ptr<MapRig> rig;
};

TEST_F(MapButtonsTest, AutoCropStopsPlaybackCropsAndUpdatesTheWindowInOrder) {
    MapRig& r = inWindow(makeEntry(makeTrack({.title = "Run 1"})));
    // A click queues the action; it runs from the event loop.
    r.map->AutoCropButton()->click();
    EXPECT_TRUE(window.calls.isEmpty());
    // Processing events runs the queued crop: help, stop playback, report the new time, rescale
    // the chart, and the cache has finished rebuilding.
    QApplication::processEvents();
    EXPECT_EQ(window.calls, QStringList({"help autocrop", "stop", "time Run 1", "rescale"}));
    EXPECT_TRUE(r.entry->AutoCropped());
    EXPECT_EQ(r.entry->CacheState(), CacheUpdateHandshake::State::Idle) << "the crop waited for its rebuild";
}

TEST_F(MapButtonsTest, EditStartEndRefreshesTheWindowHoweverTheEditorClosed) {
    MapRig& r = inWindow(makeEntry(makeTrack({.title = "Run 2"})));
    // The editor sets the range to 10..200, so the start read back shows that the edit took
    // effect.
    window.editor = [](const std::shared_ptr<SessionEntry>& entry) { entry->RawSampleSetStartEnd(10, 200); };
    r.map->EditStartEndButton_Action();
    EXPECT_EQ(window.calls, QStringList({"help autocrop", "stop", "edit Run 2", "time Run 2", "rescale"}));
    EXPECT_EQ(r.entry->RawSampleStart(), 10);
    window.calls.clear();
    window.editor = nullptr; // cancelled: nothing changes, the window still refreshes
    r.map->EditStartEndButton_Action();
    EXPECT_EQ(window.calls, QStringList({"help autocrop", "stop", "edit Run 2", "time Run 2", "rescale"}));
}

TEST_F(MapButtonsTest, CropButtonsDoNothingOutsideASessionWindowOrWithoutASession) {
    // One map has no session window as parent and the other has no session; none of the actions
    // may reach the window's log.
    MapRig outside(makeEntry(makeTrack({})));
    outside.map->AutoCropButton_Action();
    outside.map->EditStartEndButton_Action();
    MapCanvas lone;
    lone.setParent(&window);
    lone.AutoCropButton_Action();
    lone.EditStartEndButton_Action();
    lone.ShowRealLocation_Action();
    lone.RenameButton_Action();
    lone.Car().Choose(0);
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(MapButtonsTest, RealPositionSwitchesTheTrackBothWaysWithFreshRanges) {
    MapRig r(makeEntry(makeTrack({.shape = TrackShape::FigureEight}), false));
    MapCanvas& map = *r.map;
    // The dead-reckoned scroll maximum is taken at zoom 300 before the switch, to compare with
    // after switching back.
    map.SetZoom(300);
    const int deadReckonedMax = map.VScroll()->maximum();
    r.render();
    map.ShowRealLocation()->setChecked(true);
    map.ShowRealLocation_Action();
    EXPECT_TRUE(r.entry->UseLocationData());
    EXPECT_FALSE(map.MapPicture());
    const RealRect gps = r.entry->Area();
    // With GPS data the ranges come from the entry's area less the draw area, clamped at zero.
    EXPECT_EQ(map.VScroll()->maximum(), std::max(0, static_cast<int>(gps.height - map.DrawArea()->height())));
    EXPECT_EQ(map.HScroll()->maximum(), std::max(0, static_cast<int>(gps.width - map.DrawArea()->width())));
    map.ShowRealLocation()->setChecked(false);
    map.ShowRealLocation_Action();
    EXPECT_FALSE(r.entry->UseLocationData());
    EXPECT_EQ(map.VScroll()->maximum(), deadReckonedMax);
}

TEST_F(MapButtonsTest, RenameMovesTheFileAndTellsTheProgramOnlyWhenItMoved) {
    const QString old = makeFile("runs/drive.grr", "session bytes");
    MapRig& r = inWindow(makeEntry(makeTrack({})), FolderItem(old));
    MoveLog log;

    // Cancelled, or the same name chosen: nothing moves, nothing is posted.
    prompter.answerSaveFile(QString());
    prompter.answerSaveFile(old);
    // The two calls consume the two answers queued above: an empty path as a cancel and the file's
    // own path as no change, so neither moves a file or posts.
    r.map->RenameButton_Action();
    r.map->RenameButton_Action();
    EXPECT_TRUE(log.posts.empty());
    ASSERT_FALSE(prompter.fileRequests().empty());
    // The first request shows what the dialog is given: title, a prompt with the current name, the
    // button, the suggested name and the file's folder.
    const PromptFileRequest& asked = prompter.fileRequests().front();
    EXPECT_EQ(asked.title, QStringLiteral("Rename file"));
    EXPECT_EQ(asked.prompt, QStringLiteral("Save drive.grr as:"));
    EXPECT_EQ(asked.actionButton, QStringLiteral("Rename"));
    EXPECT_EQ(asked.suggestedName, QStringLiteral("drive.grr"));
    EXPECT_EQ(asked.startFolder, home.path() + "/runs");

    // To another folder.
    QDir().mkpath(home.path() + "/archive");
    const QString moved = home.path() + "/archive/best.grr";
    prompter.answerSaveFile(moved);
    r.map->RenameButton_Action();
    EXPECT_EQ(read(moved), QByteArray("session bytes"));
    EXPECT_FALSE(QFile::exists(old));
    ASSERT_EQ(log.posts.size(), 1u);
    const DictionaryPtr info = log.posts[0];
    // The post carries the old and new URLs, and MovedMap finds the map that made the move.
    EXPECT_EQ(info->Value(NotificationCenter::kFileMovedOldFileURL).toString(), FolderItem(old).URLPath());
    EXPECT_EQ(info->Value(NotificationCenter::kFileMovedNewFileURL).toString(), FolderItem(moved).URLPath());
    EXPECT_EQ(SessionFileMover::MovedMap(info), r.map.get());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(MapButtonsTest, RenameOntoAnExistingFileReplacesItAndAFailedMoveIsReportedWithNothingPosted) {
    const QString old = makeFile("drive.grr", "new run");
    const QString existing = makeFile("older.grr", "older run");
    FolderItem current(old);
    MapRig& r = inWindow(makeEntry(makeTrack({})), current);
    MoveLog log;

    // The save dialog confirmed the replacement.
    prompter.answerSaveFile(existing);
    r.map->RenameButton_Action();
    // The chosen existing file now holds the moved contents, and one post is made.
    EXPECT_EQ(read(existing), QByteArray("new run"));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(log.posts.size(), 1u);

    // The provider still gives the old file (no window moved it): the move fails.
    prompter.answerSaveFile(home.path() + "/elsewhere.grr");
    // The provider's shown file still names drive.grr, which is gone, so the move fails: one
    // message, no new post, and no file at the target.
    r.map->RenameButton_Action();
    EXPECT_EQ(log.posts.size(), 1u);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("could not be renamed"))
        << prompter.messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(home.path() + "/elsewhere.grr"));

    // Into a folder that does not exist.
    r.provider.shown[0].file = FolderItem(existing);
    prompter.answerSaveFile(home.path() + "/no such folder/x.grr");
    // With the shown file pointed at the real one, a target in a missing folder also fails,
    // leaving the file as it was.
    r.map->RenameButton_Action();
    EXPECT_EQ(log.posts.size(), 1u);
    EXPECT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(read(existing), QByteArray("new run"));
}

// Renaming onto a name chosen in the save dialog once replaced whatever was there: run as root, a device node
// (the system's own, reached through a link or not) became the session file. The move is refused and told.
TEST_F(MapButtonsTest, RenameNeverReplacesADeviceOrPipeChosenAsTheNewName) {
    const QString old = makeFile("drive.grr", "new run");
    FolderItem current(old);
    MapRig& r = inWindow(makeEntry(makeTrack({})), current);
    MoveLog log;
    QStringList nodes{home.path() + "/pipe"};
    ASSERT_TRUE(makePipe(nodes[0]));
    // A device node is added only when one can be made here; the pipe is always required.
    if (makeNullDeviceNode(home.path() + "/device")) {
        nodes.append(home.path() + "/device");
    }
    for (const QString& node : nodes) {
        const mode_t type = fileTypeAt(node);
        // Each node is also reached through a .grr link, so both the node itself and a link to it
        // are tried as targets.
        ASSERT_TRUE(QFile::link(node, node + ".grr"));
        for (const QString& chosen : {node, node + ".grr"}) {
            SCOPED_TRACE(chosen.toStdString());
            prompter.answerSaveFile(chosen);
            r.map->RenameButton_Action();
            // The node keeps its type and the session file keeps its bytes; the message ends with
            // the reason for the refusal.
            EXPECT_EQ(fileTypeAt(node), type);
            EXPECT_EQ(read(old), QByteArray("new run"));
            ASSERT_FALSE(prompter.messages().isEmpty());
            EXPECT_TRUE(prompter.messages().back().endsWith(": it is not a regular file"))
                << prompter.messages().back().toStdString();
        }
    }
    EXPECT_TRUE(log.posts.empty());
}

TEST_F(MapButtonsTest, RenameMovesAFileWhoseNameIsNoUtf8) {
    // The system knows this file only by its bytes; its shown name has U+FFFD in place of \xff.
    const QByteArray oldBytes = QFile::encodeName(home.path()) + "/run\xff.grr";
    const QString written = makeFile("placeholder.grr", "session bytes");
    // The file is renamed by raw bytes to a name holding \xff, which is not valid UTF-8, and the
    // rig receives it through FromNativePath.
    ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), oldBytes.constData()), 0);
    MapRig& r = inWindow(makeEntry(makeTrack({})), FolderItem::FromNativePath(oldBytes));
    MoveLog log;
    const QString moved = home.path() + "/best.grr";
    prompter.answerSaveFile(moved);
    r.map->RenameButton_Action();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(read(moved), QByteArray("session bytes"));
    // access failing shows that the old byte name no longer exists.
    EXPECT_NE(::access(oldBytes.constData(), F_OK), 0);
    EXPECT_EQ(log.posts.size(), 1u);
}

TEST_F(MapButtonsTest, RenameRefusesTheFileOfAnotherOpenSession) {
    const QString mine = makeFile("a.grr", "a");
    const QString theirs = makeFile("b.grr", "b");
    MapRig& r = inWindow(makeEntry(makeTrack({})), FolderItem(mine));
    FakeSessionWindow otherWindow;
    MapRig other(makeEntry(makeTrack({})), FolderItem(theirs));
    other.map->setParent(&otherWindow);
    MoveLog log;
    // The other session's file is offered as the new name; neither file changes and one message is
    // shown.
    prompter.answerSaveFile(theirs);
    r.map->RenameButton_Action();
    EXPECT_TRUE(log.posts.empty());
    EXPECT_EQ(read(theirs), QByteArray("b"));
    EXPECT_EQ(read(mine), QByteArray("a"));
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(MapButtonsTest, SavedSettingsFollowARenameThroughTheApplicationController) {
    const QString old = makeFile("drive.grr", "bytes");
    MainMenuBar bar;
    Menus menus;
    AppProxy::Services services;
    services.readers = ReaderRegistry({});
    auto proxy = std::make_unique<AppProxy>(mapTestApp(), menus, bar, std::move(services));
    const DictionaryPtr settings = Dictionary::Create();
    settings->SetValue("start", 12);
    // Settings are stored under the old file before the rename, then must be found under the new
    // name and no longer under the old one.
    proxy->SetSettingsForSessionFile(FolderItem(old), settings);

    MapRig& r = inWindow(makeEntry(makeTrack({})), FolderItem(old));
    const QString renamed = home.path() + "/renamed.grr";
    prompter.answerSaveFile(renamed);
    r.map->RenameButton_Action();
    const DictionaryPtr moved = proxy->GetSettingsForSessionFile(FolderItem(renamed));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Value("start").toInt32(), 12);
    EXPECT_EQ(proxy->GetSettingsForSessionFile(FolderItem(old)), nullptr);
    proxy->EventClose();
}

} // namespace

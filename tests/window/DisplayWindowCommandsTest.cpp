/*
 * Drives the window's menu commands through the shared Menus items and the proxy's command
 * handlers. A ScriptedPrompter answers file and message prompts, and WindowHelp hooks record which
 * help topics were offered or shown. Each test opens a tutorial window, activates it where a menu
 * item must reach it, runs a command, and then checks the session set, data table, maps and
 * preferences. Enabled states are checked after a fresh HandleEnableMenuItems call.
 */
#include "WindowTestEnvironment.h"

#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "app/Menus.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "core/Debugging.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionMaps.h"
#include "window/SessionSet.h"
#include "window/SessionWindowCommands.h"
#include "window/WindowHelp.h"

#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace WindowTest;
namespace Codes = DataViewColumnCodes;

namespace {

// Writes the bytes as a named file in a "compare" folder through writeHomeFile and returns its
// path, so a prompt can be answered with it.
QString writeFile(const QString& name, const QByteArray& bytes) {
    return writeHomeFile(QStringLiteral("compare"), name, bytes);
}

class DisplayWindowCommands : public ::testing::Test {
protected:
    // The first hook records topics offered as first-time help and the second records topics
    // actually shown. Both lists start empty for each test.
    DisplayWindowCommands() {
        WindowHelp::Install([this](const QString& topic) { firstHelp.append(topic); },
                            [this](const QString& topic) { shownHelp.append(topic); });
    }
    ~DisplayWindowCommands() override {
        closeAllWindows();
        // Installing empty hooks leaves none holding a pointer to this fixture once it is
        // destroyed.
        WindowHelp::Install({}, {});
    }
    Menus& menus() { return Menus::Shared(); }

    ScriptedPrompter prompter;
    QStringList firstHelp;
    QStringList shownHelp;
};

} // namespace

TEST_F(DisplayWindowCommands, CompareWithSessionAddsTheFileAsTheCurrentSession) {
    DisplayWindow& window = openTutorial();
    window.GetProxy().Commands().HandleActivate();
    // Playback is started so the check after the command can show that adding a session stops it.
    window.PositionController()->StartPlaying();
    const QString path =
        writeFile(QStringLiteral("second.grr"), resources().ComparisonReviewTutorialLastSession());
    // The next open-file prompt will return this path.
    prompter.answerOpenFile(path);
    EXPECT_TRUE(menus().mFIleAddSessionItem->Event_Action());
    EXPECT_FALSE(window.PositionController()->IsPlaying());
    ASSERT_EQ(prompter.fileRequests().size(), 1u);
    EXPECT_EQ(prompter.fileRequests()[0].title, QStringLiteral("Add Session"));
    EXPECT_EQ(prompter.fileRequests()[0].prompt, QStringLiteral("Select a session to add:"));
    DisplayWindowProxy& proxy = window.GetProxy();
    ASSERT_EQ(proxy.Sessions().Count(), 2);
    EXPECT_EQ(proxy.Sessions().CurrentIndex(), 1);
    EXPECT_EQ(proxy.Sessions().File(1).AbsolutePath(), path);
    // Adding a session stores the chosen file's folder as the DocumentFolder preference.
    EXPECT_EQ(appProxy().GetAppPrefs()->Value("DocumentFolder").toFolderItem().AbsolutePath(),
              QFileInfo(path).absolutePath());
    EXPECT_TRUE(firstHelp.contains(QStringLiteral("comparing_runs")));
    // The map provider follows the new current session, session 1, and no longer points at session
    // 0.
    EXPECT_TRUE(proxy.Maps().MapProviderIsCurrentEntry(*proxy.Sessions().Pairs()[1].mMap));
    EXPECT_FALSE(proxy.Maps().MapProviderIsCurrentEntry(*proxy.Sessions().Pairs()[0].mMap));
}

TEST_F(DisplayWindowCommands, CompareWithAFileNoReaderTakesSaysSoAndCancelChangesNothing) {
    DisplayWindow& window = openTutorial();
    DisplayWindowProxy& proxy = window.GetProxy();
    // With an empty answer, the command still reports handled, adds nothing and shows no message.
    prompter.answerOpenFile(QString());
    EXPECT_TRUE(proxy.Commands().MenuHandleFileAddSessionItem());
    EXPECT_EQ(proxy.Sessions().Count(), 1);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A file that no reader accepts leaves the count at one and produces exactly one message.
    prompter.answerOpenFile(writeFile(QStringLiteral("notes.txt"), "nothing a logger wrote\n"));
    EXPECT_TRUE(proxy.Commands().MenuHandleFileAddSessionItem());
    EXPECT_EQ(proxy.Sessions().Count(), 1);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("This was not a file that Velmora supports!")});
}

TEST_F(DisplayWindowCommands, TheItemsFollowTheFrontWindowAndItsSessionCount) {
    DisplayWindow& window = openTutorial();
    DisplayWindowProxy& proxy = window.GetProxy();
    proxy.Commands().HandleActivate();
    proxy.Commands().HandleEnableMenuItems();
    // With one session, adding is enabled and closing a session is not.
    EXPECT_TRUE(menus().mFIleAddSessionItem->Enabled());
    EXPECT_FALSE(menus().mFileCloseSessionItem->Enabled());
    // With one session, closing the comparison does nothing and still counts as handled.
    EXPECT_TRUE(menus().mFileCloseSessionItem->Event_Action());
    EXPECT_EQ(proxy.Sessions().Count(), 1);

    // Adding a second session directly, without a prompt, flips both items: add becomes disabled
    // and close becomes enabled.
    proxy.AddData(
        appProxy().GetFileAccelDataObject("Second", resources().ComparisonReviewTutorialLastSession()),
        FolderItem());
    proxy.Commands().HandleEnableMenuItems();
    EXPECT_FALSE(menus().mFIleAddSessionItem->Enabled());
    EXPECT_TRUE(menus().mFileCloseSessionItem->Enabled());
    // While the window is minimized the close-session item is disabled even with two sessions.
    // Restoring brings the window back for the help checks.
    proxy.HandleMinimize();
    proxy.Commands().HandleEnableMenuItems();
    EXPECT_FALSE(menus().mFileCloseSessionItem->Enabled());
    proxy.HandleRestore();

    EXPECT_TRUE(menus().mHelpVelmoraHelp->Event_Action());
    // The help item shows the window's own topic while the window is active.
    EXPECT_EQ(shownHelp, QStringList{QStringLiteral("session_window")});
    proxy.Commands().HandleDeactivate();
    proxy.Commands().HandleDeactivate(); // closing deactivates twice; the second finds nothing
    shownHelp.clear();
    menus().mHelpVelmoraHelp->Event_Action();
    // After deactivation no window answers the help item, so nothing is shown.
    EXPECT_TRUE(shownHelp.isEmpty());

    proxy.Commands().HandleActivate();
    // The close item closes the reactivated window. settle lets the close finish before the list
    // of open windows is checked.
    EXPECT_TRUE(menus().mFileCloseItem->Event_Action());
    settle();
    EXPECT_TRUE(openWindows().empty());
}

TEST_F(DisplayWindowCommands, ClosingTheComparisonRemovesTheCurrentSessionAndShrinksTheTable) {
    // A comparison tutorial starts with two sessions, and a third is added here so that two
    // removals can be traced.
    DisplayWindow& window = openTutorial(true);
    DisplayWindowProxy& proxy = window.GetProxy();
    proxy.AddData(appProxy().GetFileAccelDataObject("Third", resources().AdvancedReviewTutorial()),
                  FolderItem());
    DataViewCanvas* table = window.DataViewCanvas1();
    const int rowHeight = table->RowHeight();
    // The shared pointers are kept so the surviving sessions can be recognised after their indices
    // shift.
    const std::shared_ptr<SessionEntry> third = proxy.Sessions().Session(2);
    const std::shared_ptr<SessionEntry> second = proxy.Sessions().Session(1);
    proxy.Commands().HandleActivate();

    menus().mFileCloseSessionItem->Event_Action(); // removes session 0, the current one
    // Removing index 0 leaves two sessions.
    ASSERT_EQ(proxy.Sessions().Count(), 2);
    EXPECT_EQ(proxy.Sessions().Session(0), second);
    EXPECT_EQ(proxy.Sessions().CurrentIndex(), 0); // the session that followed takes the index
    EXPECT_EQ(table->CountRows(), 2);
    // The table is resized to its title plus one row per session, and the display enclosure is
    // moved to start right below it.
    EXPECT_EQ(table->height(), table->TitleHeight() + 2 * rowHeight);
    EXPECT_EQ(window.WindowTop(window.DisplayEnclosure()), table->height());
    // The remaining maps are retiled so that the last one still ends at the map area's right edge.
    EXPECT_EQ(proxy.Sessions().Pairs()[1].mMap->geometry().right(), window.MapArea()->width() - 1);

    proxy.Commands().MenuHandleFileCloseSessionItem();
    ASSERT_EQ(proxy.Sessions().Count(), 1);
    EXPECT_EQ(proxy.Sessions().Session(0), third);
    EXPECT_EQ(table->CountRows(), 1);
    // With one session left the behind column is blank and the close item is disabled. The end
    // time and the maximum G load are recomputed from the third session alone.
    EXPECT_TRUE(table->CellText(0, Codes::kBehind).isEmpty());
    EXPECT_FALSE(menus().mFileCloseSessionItem->Enabled());
    EXPECT_NEAR(window.PositionController()->EndTime(), third->SampleCount() / third->SamplesPerSecond(),
                0.025);
    EXPECT_DOUBLE_EQ(proxy.Sessions().GetMaxGLoad(),
                     std::max({third->MaxAccel()->data, third->MaxBraking()->data, third->MaxLeft()->data,
                               third->MaxRight()->data}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Comparison Session 1")); // the title stays
}

TEST_F(DisplayWindowCommands, RetimingRewritesOnlyThatSessionsRow) {
    DisplayWindow& window = openTutorial(true);
    DisplayWindowProxy& proxy = window.GetProxy();
    const std::shared_ptr<SessionEntry> first = proxy.Sessions().Session(0);
    const std::shared_ptr<SessionEntry> second = proxy.Sessions().Session(1);
    // Playback is moved to the end so the time column shows each session's last time before the
    // change.
    window.PositionController()->SetCurTime(window.PositionController()->EndTime());
    const QString secondTime = window.DataViewCanvas1()->CellText(1, Codes::kTime);
    // Cropped to its first second it no longer reaches 60 ft: the former 60-ft time must not stay.
    ASSERT_FALSE(window.DataViewCanvas1()->CellText(0, Codes::kSixtyFoot).isEmpty());
    // Crops the first session to sample indices from 0 up to one second's worth of samples minus
    // one.
    first->RawSampleSetStartEnd(0, static_cast<int32_t>(first->SamplesPerSecond()) - 1);
    // Only row 0 is recomputed: its 60-ft cell empties and its time is re-read at the current time
    // to two decimals. Row 1 keeps its text, and the end time becomes the second session's length
    // because that session is now the longest.
    proxy.MenuHandleSessionTimeChange(first);
    EXPECT_FALSE(first->Get60FootPoint());
    EXPECT_TRUE(window.DataViewCanvas1()->CellText(0, Codes::kSixtyFoot).isEmpty());
    EXPECT_EQ(window.DataViewCanvas1()->CellText(1, Codes::kTime), secondTime);
    EXPECT_NEAR(window.PositionController()->EndTime(), second->SampleCount() / second->SamplesPerSecond(),
                0.025);
    EXPECT_EQ(window.DataViewCanvas1()->CellText(0, Codes::kTime),
              QString::number(first->GetTimePoint(window.PositionController()->CurTime())->time, 'f', 2));
}

TEST_F(DisplayWindowCommands, RetimingASessionOfAnotherWindowAssertsAndChangesNothing) {
    QStringList asserted;
    // Each assertion's condition and message are collected instead of stopping the test, and the
    // handler is removed before the checks.
    Debugging::InstallAssertHandler([&asserted](const QString& condition, const QString& message,
                                                const QString&) { asserted << condition << message; });
    DisplayWindow& window = openTutorial();
    DisplayWindowProxy& proxy = window.GetProxy();
    const QString time = window.DataViewCanvas1()->CellText(0, Codes::kTime);
    auto stranger = std::make_shared<SessionEntry>(std::shared_ptr<AccelData>(
        appProxy().GetFileAccelDataObject("Other", resources().AdvancedReviewTutorial())));
    // A session this window does not hold triggers two assertions about the current entry index,
    // in the order listed below. The table's time cell stays as it was.
    proxy.MenuHandleSessionTimeChange(stranger);
    Debugging::InstallAssertHandler({});
    EXPECT_EQ(asserted, (QStringList{QStringLiteral("curEntryIdx < UBound(mMapSessionEntryPairs)"),
                                     QStringLiteral("curEntryIdx > UBound(mMapSessionEntryPairs)")}));
    EXPECT_EQ(window.DataViewCanvas1()->CellText(0, Codes::kTime), time);
}

TEST_F(DisplayWindowCommands, APreferenceChangeFromElsewhereRedrawsAndOneFromItselfDoesNot) {
    DisplayWindow& window = openTutorial();
    DisplayWindowProxy& proxy = window.GetProxy();
    // The proxy is passed as the source of its own change.
    proxy.PrefsStateChanged(&proxy); // nothing, not even a failure
    // A change made elsewhere through the app's preferences reaches the strip chart at once.
    appProxy().Prefs().SetStripTop(QStringLiteral("Speed"));
    EXPECT_EQ(window.StripCanvas1()->owner().GetStripNames().value(0), QStringLiteral("Speed"));
    // Choosing a strip in the canvas works the other way and is written to the preferences.
    emit window.StripCanvas1()->StripChosen(0, QStringLiteral("RPM"));
    EXPECT_EQ(appProxy().Prefs().GetStripTop(), QStringLiteral("RPM"));
}

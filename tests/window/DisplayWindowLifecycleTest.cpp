/*
 * Follows display windows from opening to closing. It covers the tutorial menu items that open one
 * or two sessions, files opened as documents, adding sessions, keyboard stepping of playback and
 * window state changes. It also covers the per-file view settings written on close or quit and
 * read back on reopening. Windows are opened through the app proxy and picked up with lastWindow.
 * The fixture closes all windows after each test so none carries its state into the next.
 */
#include "WindowTestEnvironment.h"

#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "app/Menus.h"
#include "app/WindowMenuItem.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "core/NotificationCenter.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/MapAreaLayout.h"
#include "window/SessionSet.h"
#include "window/SessionTable.h"

#include "support/FakeAccelData.h"
#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <QTest>

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

// A copy of the tutorial session as a file of its own, so that it has per-file settings.
QString tutorialFile(const QString& name) {
    // The file is written to a "sessions" folder through writeHomeFile, and later lookups of its
    // settings use the returned path.
    return writeHomeFile(QStringLiteral("sessions"), name, resources().AdvancedReviewTutorial());
}

class DisplayWindowLifecycle : public ::testing::Test {
protected:
    ~DisplayWindowLifecycle() override { closeAllWindows(); }
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(DisplayWindowLifecycle, TheTutorialOpensAsOneSessionWithItsRowAndMap) {
    appProxy().MenuHandlerTutorialSessionsAdvancedReviewTutorial();
    DisplayWindow& window = lastWindow();
    DisplayWindowProxy& proxy = window.GetProxy();
    ASSERT_EQ(proxy.Sessions().Count(), 1);
    const std::shared_ptr<SessionEntry> session = proxy.Sessions().Session(0);
    EXPECT_EQ(window.windowTitle(), session->Title());
    EXPECT_EQ(proxy.Sessions().CurrentIndex(), 0);
    // A tutorial has no file behind it, so its file entry is null.
    EXPECT_TRUE(proxy.Sessions().File(0).IsNull());
    EXPECT_EQ(window.DataViewCanvas1()->CountRows(), 1);
    EXPECT_EQ(window.DataViewCanvas1()->CellText(0, DataViewColumnCodes::kName), session->Title());
    EXPECT_EQ(window.DataViewCanvas1()->height(),
              window.DataViewCanvas1()->TitleHeight() + window.DataViewCanvas1()->RowHeight());
    EXPECT_NEAR(window.PositionController()->EndTime(), session->SampleCount() / session->SamplesPerSecond(),
                0.025);
    EXPECT_TRUE(window.PositionController()->isEnabled());
    // A new window starts at 100 percent zoom and maximized.
    EXPECT_EQ(proxy.MapArea().OldZoom(), 100);
    EXPECT_TRUE(proxy.Maximized());
    // The map fills the map area under its one-pixel rule.
    MapCanvas* map = proxy.Sessions().Pairs()[0].mMap;
    EXPECT_EQ(map->parentWidget(), window.MapArea());
    // The map sits one pixel down, at y 1, yet is as tall as the map area.
    EXPECT_EQ(map->geometry(), QRect(0, 1, window.MapArea()->width(), window.MapArea()->height()));
    // The window has its entry in the Windows menu until it closes.
    const int windowsBefore = Menus::Shared().mWindowsMenu->Count();
    window.close();
    settle();
    // Closing removes exactly one Windows-menu entry; settle lets the close be processed first.
    EXPECT_EQ(Menus::Shared().mWindowsMenu->Count(), windowsBefore - 1);
    EXPECT_TRUE(openWindows().empty());
}

TEST_F(DisplayWindowLifecycle, TheComparisonTutorialShowsBothRunsInOneWindow) {
    appProxy().MenuHandlerTutorialSessionsComparisonTutorial();
    ASSERT_EQ(openWindows().size(), 1u);
    DisplayWindow& window = lastWindow();
    DisplayWindowProxy& proxy = window.GetProxy();
    ASSERT_EQ(proxy.Sessions().Count(), 2);
    EXPECT_EQ(window.windowTitle(), proxy.Sessions().Session(0)->Title());
    EXPECT_EQ(proxy.Sessions().CurrentIndex(), 0);
    DataViewCanvas* table = window.DataViewCanvas1();
    EXPECT_EQ(table->CountRows(), 2);
    // Two rows make the table taller, and the display enclosure starts right where the table ends.
    EXPECT_EQ(table->height(), table->TitleHeight() + 2 * table->RowHeight());
    EXPECT_EQ(window.WindowTop(window.DisplayEnclosure()), table->height());
    const double longest = std::max(
        proxy.Sessions().Session(0)->SampleCount() / proxy.Sessions().Session(0)->SamplesPerSecond(),
        proxy.Sessions().Session(1)->SampleCount() / proxy.Sessions().Session(1)->SamplesPerSecond());
    // The playback range covers the longer of the two runs.
    EXPECT_NEAR(window.PositionController()->EndTime(), longest, 0.025);
    // The maps share the map area in two halves.
    const int width = window.MapArea()->width();
    EXPECT_EQ(proxy.Sessions().Pairs()[0].mMap->geometry().x(), 0);
    // For an odd width the second map takes the extra pixel, since it starts at width/2 and ends
    // at width-1. For example, width 1001 gives maps of 500 and 501.
    EXPECT_EQ(proxy.Sessions().Pairs()[0].mMap->width(), width / 2);
    EXPECT_EQ(proxy.Sessions().Pairs()[1].mMap->geometry().x(), width / 2);
    EXPECT_EQ(proxy.Sessions().Pairs()[1].mMap->geometry().right(), width - 1);
}

TEST_F(DisplayWindowLifecycle, ClosingKeepsTheViewSettingsAndReopeningRestoresThem) {
    const QString path = tutorialFile(QStringLiteral("settings.grr"));
    appProxy().EventOpenDocument(FolderItem(path));
    {
        DisplayWindow& window = lastWindow();
        DisplayWindowProxy& proxy = window.GetProxy();
        std::shared_ptr<SessionEntry> session = proxy.Sessions().Session(0);
        // Each change here differs from the defaults, so closing has something to keep: a crop to
        // samples 10 to 400, a 90-degree start angle and 250 percent zoom.
        session->RawSampleSetStartEnd(10, 400);
        emit window.DataViewCanvas1()->StartAngleTurned(0, 90.0);
        window.ZoomSlider()->SetValue(250.0);
        EXPECT_EQ(proxy.MapArea().OldZoom(), 250);
        // The angle is held in radians, as 90 times the degree factor.
        EXPECT_DOUBLE_EQ(session->StartAngle(), 90 * 0.017453292519943);
        window.close();
        settle();
    }
    // Once the window has closed, its start, end and zoom are stored under the file's path.
    const DictionaryPtr saved = appProxy().GetSettingsForSessionFile(FolderItem(path));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Value("start").toInt32(), 10);
    EXPECT_EQ(saved->Value("end").toInt32(), 400);
    EXPECT_DOUBLE_EQ(saved->Value("zoom").toDouble(), 250.0);

    appProxy().EventOpenDocument(FolderItem(path));
    DisplayWindow& reopened = lastWindow();
    const std::shared_ptr<SessionEntry> session = reopened.GetProxy().Sessions().Session(0);
    EXPECT_EQ(session->RawSampleStart(), 10);
    EXPECT_EQ(session->RawSampleEnd(), 400);
    // A restored crop counts as a manual crop, not an automatic one.
    EXPECT_FALSE(session->AutoCropped());
    EXPECT_DOUBLE_EQ(session->StartAngle(), 90 * 0.017453292519943);
    EXPECT_DOUBLE_EQ(reopened.ZoomSlider()->Value(), 250.0);
    EXPECT_DOUBLE_EQ(session->Zoom(), 250.0);

    // Put back to its automatic range, unturned and unzoomed, the session leaves no entry behind.
    session->AutoCrop(true);
    emit reopened.DataViewCanvas1()->StartAngleTurned(0, 0.0);
    reopened.ZoomSlider()->SetValue(100.0);
    reopened.close();
    settle();
    // With nothing left to keep, the lookup for this file returns null.
    EXPECT_EQ(appProxy().GetSettingsForSessionFile(FolderItem(path)), nullptr);
}

TEST_F(DisplayWindowLifecycle, QuittingTheProgramKeepsTheViewSettingsOfOpenWindows) {
    const QString path = tutorialFile(QStringLiteral("quitting.grr"));
    appProxy().EventOpenDocument(FolderItem(path));
    lastWindow().ZoomSlider()->SetValue(300.0);
    // Queues an exit for when the event loop starts, so exec returns right after running the quit
    // path.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec(); // ends as the program does, with aboutToQuit
    settle();
    EXPECT_TRUE(openWindows().empty());
    // Quitting closed the open window, and its zoom was still saved.
    const DictionaryPtr saved = appProxy().GetSettingsForSessionFile(FolderItem(path));
    ASSERT_NE(saved, nullptr);
    EXPECT_DOUBLE_EQ(saved->Value("zoom").toDouble(), 300.0);
}

TEST_F(DisplayWindowLifecycle, AThirdAddedSessionIsTheLastAndAFourthIsIgnored) {
    appProxy().MenuHandlerTutorialSessionsComparisonTutorial();
    DisplayWindow& window = lastWindow();
    DisplayWindowProxy& proxy = window.GetProxy();
    const QByteArray bytes = resources().AdvancedReviewTutorial();
    // A third session is accepted and adds a table row.
    proxy.AddData(appProxy().GetFileAccelDataObject(QStringLiteral("Third"), bytes), FolderItem());
    ASSERT_EQ(proxy.Sessions().Count(), 3);
    EXPECT_EQ(window.DataViewCanvas1()->CountRows(), 3);
    const double gLoad = proxy.Sessions().GetMaxGLoad();
    // A fourth session is dropped: the count, the rows and the maximum G load are all unchanged.
    proxy.AddData(appProxy().GetFileAccelDataObject(QStringLiteral("Fourth"), bytes), FolderItem());
    EXPECT_EQ(proxy.Sessions().Count(), 3);
    EXPECT_EQ(window.DataViewCanvas1()->CountRows(), 3);
    EXPECT_DOUBLE_EQ(proxy.Sessions().GetMaxGLoad(), gLoad);
    const int width = window.MapArea()->width();
    // With three maps the last one still ends at the map area's right edge.
    EXPECT_EQ(proxy.Sessions().Pairs()[2].mMap->geometry().right(), width - 1);
    // With three sessions the table's extra-rows offset is two row heights down.
    EXPECT_EQ(proxy.Table().ExtraRowsOffset(), Point2D(0, 2 * window.DataViewCanvas1()->RowHeight()));
    // A null data object is ignored as well.
    proxy.AddData(nullptr, FolderItem());
    EXPECT_EQ(proxy.Sessions().Count(), 3);
}

TEST_F(DisplayWindowLifecycle, KeysStepThePlaybackAndOthersGoOn) {
    appProxy().MenuHandlerTutorialSessionsAdvancedReviewTutorial();
    DisplayWindowProxy& proxy = lastWindow().GetProxy();
    PlayController* bar = lastWindow().PositionController();
    // Each bracket key moves playback by 0.05 s, "]" forward and "[" back, and the handler reports
    // true.
    EXPECT_TRUE(proxy.HandleKeyDown("]"));
    EXPECT_DOUBLE_EQ(bar->CurTime(), 0.05);
    EXPECT_TRUE(proxy.HandleKeyDown("]"));
    EXPECT_TRUE(proxy.HandleKeyDown("["));
    EXPECT_DOUBLE_EQ(bar->CurTime(), 0.05);
    // Any other key is left unhandled so it can go on to other handlers.
    EXPECT_FALSE(proxy.HandleKeyDown("a"));

    // The keys the user types reach the controller through the window.
    QTest::keyClick(&lastWindow(), Qt::Key_BracketRight);
    // Starting from 0.05, one "]" sent through the window reaches 0.1. Two "[" bring it back to
    // 0.0, and "A" leaves it there.
    EXPECT_DOUBLE_EQ(bar->CurTime(), 0.1);
    QTest::keyClick(&lastWindow(), Qt::Key_BracketLeft);
    QTest::keyClick(&lastWindow(), Qt::Key_BracketLeft);
    EXPECT_DOUBLE_EQ(bar->CurTime(), 0.0);
    QTest::keyClick(&lastWindow(), Qt::Key_A);
    EXPECT_DOUBLE_EQ(bar->CurTime(), 0.0);
}

TEST_F(DisplayWindowLifecycle, MaximizeMinimizeAndRestoreAreNoted) {
    appProxy().MenuHandlerTutorialSessionsAdvancedReviewTutorial();
    DisplayWindowProxy& proxy = lastWindow().GetProxy();
    proxy.HandleMaximize();
    // Restoring from minimized returns to the maximized state the window had before.
    proxy.HandleMinimize();
    proxy.HandleRestore();
    EXPECT_FALSE(proxy.Minimized());
    EXPECT_TRUE(proxy.Maximized());
    // A second restore leaves the maximized state.
    proxy.HandleRestore();
    EXPECT_FALSE(proxy.Maximized());
}

TEST_F(DisplayWindowLifecycle, ASessionWithoutSamplesIsNotAdded) {
    DisplayWindow& window = openTutorial();
    DisplayWindowProxy& proxy = window.GetProxy();
    auto empty = std::make_shared<FakeAccelData>();
    // Filled with no samples at all.
    empty->Fill({}, {});
    proxy.AddData(empty, FolderItem());
    EXPECT_EQ(proxy.Sessions().Count(), 1);
    EXPECT_EQ(window.DataViewCanvas1()->CountRows(), 1);
    // Only the existing session's map is a direct child of the map area, so no map was made for
    // the empty session.
    EXPECT_EQ(window.MapArea()->findChildren<MapCanvas*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

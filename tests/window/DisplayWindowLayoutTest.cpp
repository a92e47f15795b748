/*
 * Checks how a display window lays itself out. It covers the animated opening and closing of the
 * chart panel above the map area, fitting the window to the screen's available area, and retiling
 * the session maps on resize and zoom. FixedScreens replaces the screen geometry for each test,
 * with one very large area by default so any window fits. normalWindow gives every test the same
 * start, a restored 800-wide window with 500 px of content. finishAnimation applies the planned
 * steps synchronously, so results never wait on the timer.
 */
#include "WindowTestEnvironment.h"

#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/StripCanvas.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "window/ChartPanel.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/MapAreaLayout.h"
#include "window/ScreenGeometry.h"
#include "window/SessionMaps.h"
#include "window/SessionSet.h"
#include "window/SessionTable.h"

#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

class FixedScreens final : public ScreenGeometry {
public:
    // Tests replace areas to stand for particular screens, and the default area is large enough to
    // hold any window used here.
    std::vector<QRect> AvailableAreas() const override { return areas; }
    int BottomBorder(const QWidget&) const override { return 0; }
    std::vector<QRect> areas{QRect(-5000, -5000, 10000, 10000)};
};

class DisplayWindowLayout : public ::testing::Test {
protected:
    DisplayWindowLayout() { ScreenGeometry::install(&screens); }
    ~DisplayWindowLayout() override {
        closeAllWindows();
        // Installing nullptr leaves no global pointer to screens, which is destroyed along with
        // the fixture.
        ScreenGeometry::install(nullptr);
    }
    // A shown window of normal size (not maximized).
    DisplayWindow& normalWindow(bool comparison = false) {
        DisplayWindow& window = openTutorial(comparison);
        window.setWindowState(Qt::WindowNoState);
        // The frame's extra height is kept so that ContentHeight becomes exactly 500.
        window.resize(800, window.height() - window.ContentHeight() + 500);
        settle();
        // As after any resize: the map area ends above the content's bottom by the margin it had below it.
        window.GetProxy().HandleResized();
        return window;
    }
    static void finishAnimation(DisplayWindow& window) {
        // Each call applies one planned step, and the loop ends when the plan is used up, however
        // many steps it held.
        while (!window.GetProxy().Charts().PlannedSteps().empty()) {
            window.GetProxy().Charts().AnimationTimerAction();
        }
    }
    static std::vector<int32_t> plannedTops(DisplayWindow& window) {
        std::vector<int32_t> tops;
        for (const ResizeEntry& step : window.GetProxy().Charts().PlannedSteps()) {
            tops.push_back(step.newTop);
        }
        return tops;
    }

    FixedScreens screens;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(DisplayWindowLayout, OpeningAndClosingThePanelMovesTheMapAreaAndTheWindowTogether) {
    DisplayWindow& window = normalWindow();
    ASSERT_FALSE(window.GetProxy().Maximized());
    QWidget* mapArea = window.MapArea();
    const int top = mapArea->y();
    const int mapHeight = mapArea->height();
    const int contentHeight = window.ContentHeight();
    ASSERT_EQ(window.GCircleCanvas1()->width(), 225);

    window.DiscloseAddlInfo()->click();
    EXPECT_TRUE(window.AnimationTimer()->isActive());
    EXPECT_EQ(window.AnimationTimer()->interval(), 5);
    std::vector<int32_t> expected;
    // These are the same eased offsets DisclosurePlan produces, added to the map area's starting
    // top.
    for (const int step : {9, 22, 45, 67, 112, 157, 180, 202, 216, 225}) {
        expected.push_back(top + step);
    }
    EXPECT_EQ(plannedTops(window), expected);
    finishAnimation(window);
    EXPECT_FALSE(window.AnimationTimer()->isActive());
    EXPECT_EQ(mapArea->y(), top + 225);
    EXPECT_EQ(mapArea->height(), mapHeight);
    // Opening moves the map area down and grows the window by 225 px while keeping the map's
    // height. The strip chart and the G-circle fill the 225 px band.
    EXPECT_EQ(window.ContentHeight(), contentHeight + 225);
    EXPECT_TRUE(window.StripCanvas1()->isVisible());
    EXPECT_EQ(window.StripCanvas1()->height(), 225);
    EXPECT_EQ(window.GCircleCanvas1()->height(), 225);

    window.DiscloseAddlInfo()->click();
    finishAnimation(window);
    EXPECT_EQ(mapArea->y(), top);
    EXPECT_EQ(window.ContentHeight(), contentHeight);
    // Closing hides both charts as well as moving everything back.
    EXPECT_FALSE(window.StripCanvas1()->isVisible());
    EXPECT_FALSE(window.GCircleCanvas1()->isVisible());
}

// A window at its minimum size cannot shrink by the panel: the map area grows into the space instead.
TEST_F(DisplayWindowLayout, ClosingThePanelInAWindowThatCannotShrinkLeavesNoBlankBand) {
    DisplayWindow& window = normalWindow();
    QWidget* mapArea = window.MapArea();
    const int top = mapArea->y();
    const int marginBelow = window.ContentHeight() - (top + mapArea->height());
    window.DiscloseAddlInfo()->click();
    finishAnimation(window);
    // Pinning the minimum height to the opened height stops the window from shrinking back.
    window.setMinimumHeight(window.height());
    const int contentHeight = window.ContentHeight();
    window.DiscloseAddlInfo()->click();
    finishAnimation(window);
    EXPECT_EQ(window.ContentHeight(), contentHeight);
    EXPECT_EQ(mapArea->y(), top);
    // The content stays tall, so the map area returns to its old top and stretches down to the
    // margin it had below it, leaving no empty band.
    EXPECT_EQ(mapArea->y() + mapArea->height(), contentHeight - marginBelow);
}

// A 1600 x 1000 screen at twice the scale holds less than the window's designed height with its menu bar.
TEST_F(DisplayWindowLayout, ARestoredWindowFitsTheScreensAvailableArea) {
    const QRect area(0, 20, 800, 460);
    DisplayWindow& window = normalWindow();
    window.move(100, 100);
    // Maximizing and then restoring must leave the frame inside the 460 px area with its bottom on
    // the area's bottom, even though the window was sized before that area existed.
    screens.areas = {QRect(-5000, -5000, 1000, 1000), area};
    window.setWindowState(Qt::WindowMaximized);
    settle();
    window.setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    EXPECT_EQ(window.frameGeometry().bottom(), area.bottom());
}

// The zoom row stands wholly within the content, normal and maximized: its last row is the content's last.
TEST_F(DisplayWindowLayout, TheZoomRowIsNotCutAtTheBottom) {
    DisplayWindow& window = normalWindow();
    for (const bool maximized : {false, true}) {
        if (maximized) {
            window.setWindowState(Qt::WindowMaximized);
            settle();
        }
        for (QWidget* control :
             {window.ZoomSmallImage(), static_cast<QWidget*>(window.ZoomSlider()), window.ZoomLargeImage()}) {
            // Each zoom control's bottom, in window coordinates, meets the content's bottom. The
            // maximized flag is streamed so a failure shows which pass broke.
            EXPECT_EQ(window.WindowTop(control) + control->height(), window.ContentHeight()) << maximized;
        }
    }
}

TEST_F(DisplayWindowLayout, ReopeningDuringAClosingStillFillsThePanel) {
    DisplayWindow& window = normalWindow();
    window.DiscloseAddlInfo()->click();
    finishAnimation(window);
    window.DiscloseAddlInfo()->click();
    // Four steps leave the closing unfinished when the triangle is clicked again.
    for (int step = 0; step < 4; ++step) {
        window.GetProxy().Charts().AnimationTimerAction();
    }
    window.DiscloseAddlInfo()->click();
    finishAnimation(window);
    // The reopening still ends with both charts at full height and the map area directly below the
    // strip.
    EXPECT_EQ(window.StripCanvas1()->height(), 225);
    EXPECT_EQ(window.GCircleCanvas1()->height(), 225);
    EXPECT_EQ(window.MapArea()->y(), window.StripCanvas1()->y() + 225);
}

TEST_F(DisplayWindowLayout, AMaximizedWindowOpensThePanelInOneStepAndKeepsItsHeight) {
    DisplayWindow& window = normalWindow();
    window.GetProxy().HandleMaximize();
    const int contentHeight = window.ContentHeight();
    const int mapHeight = window.MapArea()->height();
    window.DiscloseAddlInfo()->click();
    // A maximized window skips the timer and the plan entirely and applies its single step at
    // once.
    EXPECT_FALSE(window.AnimationTimer()->isActive());
    EXPECT_TRUE(window.GetProxy().Charts().PlannedSteps().empty());
    EXPECT_EQ(window.ContentHeight(), contentHeight);
    // The window keeps its height, so the 225 px come out of the map area.
    EXPECT_EQ(window.MapArea()->height(), mapHeight - 225);
    // The maps were laid out again for the shorter map area.
    EXPECT_EQ(window.GetProxy().Sessions().Pairs()[0].mMap->height(), mapHeight - 225);
}

TEST_F(DisplayWindowLayout, AWindowNoScreenHoldsKeepsItsHeightAndTheMapAreaShrinks) {
    // A 10 x 10 area can hold no window, so the window height stays and the map area again gives
    // up 225 px.
    screens.areas = {QRect(0, 0, 10, 10)};
    DisplayWindow& window = normalWindow();
    const int contentHeight = window.ContentHeight();
    const int mapHeight = window.MapArea()->height();
    window.DiscloseAddlInfo()->click();
    finishAnimation(window);
    EXPECT_EQ(window.ContentHeight(), contentHeight);
    EXPECT_EQ(window.MapArea()->height(), mapHeight - 225);
}

TEST_F(DisplayWindowLayout, ResizingRetilesTheMapsAndKeepsTheMapAreaAboveTheBottom) {
    DisplayWindow& window = normalWindow(true);
    // A width of 1001 splits unevenly: the first map gets 500 px and the second gets 501 starting
    // at x 500, each one pixel down at y 1.
    window.resize(1001, window.height() + 100);
    settle();
    QWidget* mapArea = window.MapArea();
    const int bottom = window.WindowTop(mapArea) + mapArea->height();
    EXPECT_EQ(bottom, window.ContentHeight() - 1); // the design's margin of -1 is mirrored above the bottom
    const std::vector<MapSessionEntryPair>& pairs = window.GetProxy().Sessions().Pairs();
    EXPECT_EQ(pairs[0].mMap->geometry(), QRect(0, 1, 500, mapArea->height()));
    EXPECT_EQ(pairs[1].mMap->geometry(), QRect(500, 1, 501, mapArea->height()));
    // The central widget keeps a minimum size of at least 600 x 400.
    EXPECT_GE(window.centralWidget()->minimumWidth(), 600);
    EXPECT_GE(window.centralWidget()->minimumHeight(), 400);
}

// The first step of a resize retiles at once; the steps that follow keep the maps as they are until the size
// settles, and are then retiled as a single resize would have been.
TEST_F(DisplayWindowLayout, LiveResizeRetilesTheMapsOnceTheSizeSettles) {
    DisplayWindow& window = normalWindow(true);
    const std::vector<MapSessionEntryPair>& pairs = window.GetProxy().Sessions().Pairs();
    // This first step is retiled at once, so the second map starts at 450, half of 900.
    window.resize(900, window.height());
    EXPECT_EQ(pairs[1].mMap->geometry().topLeft(), QPoint(450, 1));
    window.resize(1001, window.height() + 100);
    settle();
    // A further step within the settle delay leaves the maps untouched, still at 450.
    EXPECT_EQ(pairs[1].mMap->geometry().topLeft(), QPoint(450, 1));
    // Waiting past kResizeSettleMs lets the delayed retile run.
    QTest::qWait(DisplayWindowProxy::kResizeSettleMs + 100);
    QWidget* mapArea = window.MapArea();
    EXPECT_EQ(window.WindowTop(mapArea) + mapArea->height(), window.ContentHeight() - 1);
    EXPECT_EQ(pairs[0].mMap->geometry(), QRect(0, 1, 500, mapArea->height()));
    EXPECT_EQ(pairs[1].mMap->geometry(), QRect(500, 1, 501, mapArea->height()));
}

TEST_F(DisplayWindowLayout, TheZoomSliderAppliesWholePercentagesWithinItsRange) {
    DisplayWindow& window = normalWindow(true);
    DisplayWindowProxy& proxy = window.GetProxy();
    MiniSlider* slider = window.ZoomSlider();
    EXPECT_DOUBLE_EQ(slider->Minimum(), 100.0);
    EXPECT_DOUBLE_EQ(slider->Maximum(), 800.0);
    slider->SetValue(150.7);
    // Only the whole percentage is stored as the old zoom and given to each session. The slider
    // and the map provider keep the fractional 150.7.
    EXPECT_EQ(proxy.MapArea().OldZoom(), 150);
    EXPECT_DOUBLE_EQ(slider->Value(), 150.7);
    for (const MapSessionEntryPair& pair : proxy.Sessions().Pairs()) {
        EXPECT_DOUBLE_EQ(pair.mSessionEntry->Zoom(), 150.0);
    }
    EXPECT_DOUBLE_EQ(proxy.Maps().MapProviderGetZoom(), 150.7);
    // Turning session 1 by 180 degrees stores the angle in radians, a hair short of π, in both the
    // session and the table. Session 0 stays at 0.
    emit window.DataViewCanvas1()->StartAngleTurned(1, 180.0);
    EXPECT_DOUBLE_EQ(proxy.Sessions().Session(1)->StartAngle(), 3.1415926535897403);
    EXPECT_DOUBLE_EQ(window.DataViewCanvas1()->StartAngleOf(1), 3.1415926535897403);
    EXPECT_DOUBLE_EQ(proxy.Sessions().Session(0)->StartAngle(), 0.0);
}

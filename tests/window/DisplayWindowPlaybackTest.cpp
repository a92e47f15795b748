/*
 * Drives a session window over the tutorial through its playback controller, then checks what the
 * table, strip chart, scroll bar and clipped pictures show. Most tests open the two-session
 * tutorial and set a time on the PositionController. They then compare cell text with figures
 * worked from the sessions' own points, so the expected values follow the data rather than being
 * fixed. The fixture closes every window and clears the playback clock after each test, because
 * one test injects a fake clock through DisplayWindow's static SetPlaybackClock.
 */
#include "WindowTestEnvironment.h"

#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "platform/RuntimeException.h"
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"
#include "window/ChartPanel.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionSet.h"
#include "window/SessionTable.h"

#include "support/FakeAccelData.h"
#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <array>

using namespace WindowTest;
namespace Codes = DataViewColumnCodes;

namespace {

class DisplayWindowPlayback : public ::testing::Test {
protected:
    // Closing windows and clearing the injected clock here keeps one test's windows and fake time
    // from reaching the next, since the clock is a static setting of DisplayWindow.
    ~DisplayWindowPlayback() override {
        closeAllWindows();
        DisplayWindow::SetPlaybackClock({});
    }
    ScriptedPrompter prompter;
};

// Reads the text the table shows for one row and one column code, as the user would see it.
QString cell(DisplayWindow& window, int row, int32_t code) {
    return window.DataViewCanvas1()->CellText(row, code);
}

} // namespace

TEST_F(DisplayWindowPlayback, EachPositionFillsEveryRowFromItsSessionsPoint) {
    DisplayWindow& window = openTutorial(true);
    DisplayWindowProxy& proxy = window.GetProxy();
    // The ASSERT_LT below shows 12.5 s lies inside both sessions, so neither row is held at its
    // last point.
    window.PositionController()->SetCurTime(12.5);
    for (int row = 0; row < 2; ++row) {
        const std::shared_ptr<SessionEntry> session = proxy.Sessions().Session(row);
        const DataPoint point = *session->GetTimePoint(12.5);
        EXPECT_EQ(cell(window, row, Codes::kTime), QString::number(point.time, 'f', 2)) << row;
        EXPECT_EQ(cell(window, row, Codes::kRPM), QString::number(point.rpm)) << row;
        // Total g is the length of the acceleration and cornering pair: 0.3 and 0.4 give 0.500.
        EXPECT_EQ(cell(window, row, Codes::kTotalG),
                  QString::number(std::hypot(point.acceleration, point.cornering), 'f', 3))
            << row;
        // The segment time is the span between the two boundary entries found around 12.5 s.
        const std::vector<DataPoint> segment = session->FindSegmentBoundaryEntries(12.5);
        EXPECT_EQ(cell(window, row, Codes::kSegmentTime),
                  QString::number(segment[1].time - segment[0].time, 'f', 2));
    }
    // Worked from the sessions' own points: each session's estimate is its time still to run (from 12.5 s to
    // its last point) times the share of its whole distance covered at 12.5 s. The smaller estimate leads
    // and shows no Behind time; the other trails by the difference.
    std::array<double, 2> estimates{};
    for (int row = 0; row < 2; ++row) {
        const std::shared_ptr<SessionEntry> session = proxy.Sessions().Session(row);
        const DataPoint now = *session->GetTimePoint(12.5);
        const DataPoint last = *session->GetLastPoint();
        ASSERT_LT(now.time, last.time) << "both sessions still run at 12.5 s";
        // For example, a last point at 60 s with 400 of 2000 distance covered gives (60 - 12.5) *
        // 400 / 2000 = 9.5.
        estimates[row] = (last.time - 12.5) * now.distance / last.distance;
    }
    const int trailing = estimates[0] > estimates[1] ? 0 : 1;
    const double behind = estimates[trailing] - estimates[1 - trailing];
    // Requires the two estimates to differ, so the choice of leader above is not a tie.
    ASSERT_GT(behind, 0.001);
    EXPECT_EQ(cell(window, 1 - trailing, Codes::kBehind), QString());
    // The expected text is the difference plus 0.0005, printed to three places: a difference of
    // 0.1234 gives 0.1239, shown as 0.124.
    EXPECT_EQ(cell(window, trailing, Codes::kBehind), QString::number(behind + 0.0005, 'f', 3));
}

TEST_F(DisplayWindowPlayback, PastAShorterSessionsEndItsRowKeepsItsLastPoint) {
    DisplayWindow& window = openTutorial(true);
    DisplayWindowProxy& proxy = window.GetProxy();
    // Picks the session whose last point comes first; the check at the end shows the controller's
    // end lies more than half a second past it.
    const int shorter =
        proxy.Sessions().Session(0)->GetLastPoint()->time < proxy.Sessions().Session(1)->GetLastPoint()->time
            ? 0
            : 1;
    const double end = window.PositionController()->EndTime();
    // Asking for a time past a session's end is expected to give its last point, which the row
    // must then keep showing.
    const DataPoint last = *proxy.Sessions().Session(shorter)->GetTimePoint(end);
    window.PositionController()->SetCurTime(end);
    EXPECT_EQ(cell(window, shorter, Codes::kTime), QString::number(last.time, 'f', 2));
    EXPECT_LT(last.time, end - 0.5);
}

TEST_F(DisplayWindowPlayback, ThePlayButtonStepsTwentyTimesASecondOfTheInjectedClock) {
    double now = 0.0;
    // The lambda captures now by reference, so raising it between PerformAction calls is what the
    // controller reads as time passing.
    DisplayWindow::SetPlaybackClock([&now] { return now; });
    DisplayWindow& window = openTutorial();
    PlayController* bar = window.PositionController();
    bar->StartPlaying();
    for (int tick = 0; tick < 10; ++tick) {
        // Ten steps of 50000 on this clock must add up to exactly 0.5 s of playback, so each step
        // counts for 0.05 s.
        now += 50000.0;
        bar->PerformAction();
    }
    bar->StopPlaying();
    EXPECT_NEAR(bar->CurTime(), 0.5, 1e-9);
    EXPECT_EQ(cell(window, 0, Codes::kTime), QStringLiteral("0.50"));
}

TEST_F(DisplayWindowPlayback, TheOpenStripChartKeepsItsCursorInTheMiddle) {
    DisplayWindow& window = openTutorial();
    // Disclosing the extra info starts an animation; running its planned steps by hand finishes it
    // without waiting on a timer, so the strip chart is laid out and visible.
    window.DiscloseAddlInfo()->click();
    while (!window.GetProxy().Charts().PlannedSteps().empty()) {
        window.GetProxy().Charts().AnimationTimerAction();
    }
    StripCanvas* strip = window.StripCanvas1();
    ASSERT_TRUE(strip->isVisible());
    strip->StripSlider()->SetValue(400.0); // zoomed in four times: the chart scrolls
    PlayController* bar = window.PositionController();
    bar->SetCurTime(bar->EndTime() / 2);
    const double scale = strip->GetCurrentHScale();
    // The cursor's x on the zoomed chart. With a width of 401, a scale of 4 and the cursor
    // halfway, x = round(4 * 400 * 0.5) = 800, so the expected offset is 200 - 800 = -600.
    const int x = qRound(scale * (strip->width() - 1) * bar->CurTime() / bar->EndTime());
    EXPECT_EQ(strip->GetCurrentHOffset(), strip->width() / 2 - x);
    bar->SetCurTime(0.0);
    EXPECT_EQ(strip->GetCurrentHOffset(), 0); // the chart cannot scroll before its start
}

TEST_F(DisplayWindowPlayback, TheTablesWheelAndScrollBarAnswers) {
    DisplayWindow& window = openTutorial(true);
    DisplayWindowProxy& proxy = window.GetProxy();
    QScrollBar* scroll = window.DataViewScroll();
    ASSERT_GT(scroll->maximum(), 0) << "the table is wider than the window";
    DataViewCanvas* table = window.DataViewCanvas1();
    // A purely vertical turn of the table's wheel leaves the horizontal scroll where it is.
    emit table->WheelTurned(0, 40);
    EXPECT_EQ(scroll->value(), 0);
    // Wheel reports whether it took the movement; 30 sideways moves both the scroll bar and the
    // canvas's own offset.
    EXPECT_TRUE(proxy.Table().Wheel(30));
    EXPECT_EQ(scroll->value(), 30);
    EXPECT_EQ(table->ScrollOffset(), 30);
    // Content points are view points shifted right by the scroll offset, with y untouched.
    EXPECT_EQ(table->ContentPoint(Point2D(5, 7)), Point2D(35, 7));
    // A turn far past the end is clamped to the bar's maximum.
    emit table->WheelTurned(100000, 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    // A page is the canvas width less 20 pixels.
    EXPECT_EQ(scroll->pageStep(), window.DataViewCanvas1()->width() - 20);

    // A real wheel over the scroll bar: only its sideways movement scrolls, and it is always taken.
    scroll->setValue(0);
    const auto wheel = [scroll](QPoint angle) {
        QWheelEvent event(QPointF(5, 5), scroll->mapToGlobal(QPointF(5, 5)), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll, &event);
        return event.isAccepted();
    };
    // The vertical notch is accepted but moves nothing.
    EXPECT_TRUE(wheel(QPoint(0, -120)));
    EXPECT_EQ(scroll->value(), 0);
    // One sideways notch of -120 scrolls the bar by 20.
    EXPECT_TRUE(wheel(QPoint(-120, 0)));
    EXPECT_EQ(scroll->value(), 20);
}

TEST_F(DisplayWindowPlayback, TheViewsAreAnsweredFromTheSessions) {
    DisplayWindow& window = openTutorial(true);
    DisplayWindowProxy& proxy = window.GetProxy();
    const std::shared_ptr<SessionEntry> second = proxy.Sessions().Session(1);
    EXPECT_EQ(proxy.Sessions().Count(), 2);
    // A session's scale on each axis is the larger of its two opposing maxima: 0.8 acceleration
    // and 1.1 braking give 1.1.
    EXPECT_DOUBLE_EQ(proxy.Sessions().ScalesOf(1).maxAccel,
                     std::max(second->MaxAccel()->data, second->MaxBraking()->data));
    EXPECT_DOUBLE_EQ(proxy.Sessions().ScalesOf(1).maxCornering,
                     std::max(second->MaxLeft()->data, second->MaxRight()->data));
    EXPECT_EQ(proxy.Sessions().ScalesOf(1).redline, second->GetMaxRPM());
    EXPECT_EQ(proxy.Sessions().Samples(1), second->GetSamples());
    // The chart panel's tallest size matches the g-g plot's width.
    EXPECT_EQ(proxy.Charts().UltimateHeight(), window.GCircleCanvas1()->width());
    EXPECT_TRUE(window.StripCanvas1()->ShowsTimeCursor());
    // With two sessions, both index 2 and index -1 lie outside the set and throw.
    EXPECT_THROW(proxy.Sessions().ScalesOf(2), OutOfBoundsException);
    EXPECT_THROW(proxy.Sessions().Session(-1), OutOfBoundsException);
    // Pressing a row does not make its session current.
    emit window.DataViewCanvas1()->RowPressed(1);
    EXPECT_EQ(proxy.Sessions().CurrentIndex(), 0);
}

TEST_F(DisplayWindowPlayback, ClipRulesCutTheTableToTheControlAndTheGgPlotOnlyWhenShorter) {
    QImage full(300, 40, QImage::Format_RGB32);
    full.fill(Qt::red);
    // ClipPict returns a picture of exactly the requested size, here wider than the source, with
    // the source's pixels kept at (10, 10).
    const std::optional<QImage> table = SessionTable::ClipPict(full, 500, 30);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), QSize(500, 30));
    EXPECT_EQ(table->pixelColor(10, 10), QColor(Qt::red));
    // PlotClip returns nothing when the height asked for is not shorter than the picture's 40, and
    // a height of 0 still leaves one row.
    EXPECT_FALSE(ChartPanel::PlotClip(full, 40));
    const std::optional<QImage> circle = ChartPanel::PlotClip(full, 0);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->size(), QSize(300, 1));
}

TEST_F(DisplayWindowPlayback, ClippedPicturesKeepTheDensityOfAHiDpiScreen) {
    // A cached picture of a 300 x 40 control on a screen of two device pixels to one.
    QImage full(600, 80, QImage::Format_RGB32);
    full.setDevicePixelRatio(2);
    full.fill(Qt::red);
    // Sizes passed to the clips are logical: 200 x 30 at a ratio of 2 is 400 x 60 device pixels,
    // and the ratio carries over to the result.
    const std::optional<QImage> table = SessionTable::ClipPict(full, 200, 30);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->devicePixelRatio(), 2);
    EXPECT_EQ(table->size(), QSize(400, 60));
    EXPECT_EQ(table->pixelColor(399, 59), QColor(Qt::red));
    // A height of 40 equals the picture's own 40 logical rows (80 device rows), so there is no
    // clip; 20 becomes 40 device rows.
    EXPECT_FALSE(ChartPanel::PlotClip(full, 40));
    const std::optional<QImage> circle = ChartPanel::PlotClip(full, 20);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->devicePixelRatio(), 2);
    EXPECT_EQ(circle->size(), QSize(600, 40));
}

TEST_F(DisplayWindowPlayback, APlaybackRangeOfNoLengthLeavesTheChartAtItsStart) {
    auto single = std::make_shared<FakeAccelData>();
    // One sample at 50 a second gives an end time of 0, so the cursor has no span to be placed
    // along.
    single->Fill(FakeAccelData::FromLongG({0.1}), {.samplesPerSecond = 50});
    single->UpdateMaximums();
    auto* window = new DisplayWindow(single, FolderItem());
    window->show();
    ASSERT_DOUBLE_EQ(window->PositionController()->EndTime(), 0.0);
    // Maximising, disclosing the charts and forcing a value change run the layout and playback
    // updates over that empty range; the chart must stay unscrolled and the time must read 0.00.
    window->GetProxy().HandleMaximize();
    window->DiscloseAddlInfo()->click();
    window->PositionController()->DoValueChanged();
    EXPECT_EQ(window->StripCanvas1()->GetCurrentHOffset(), 0);
    EXPECT_EQ(window->DataViewCanvas1()->CellText(0, Codes::kTime), QStringLiteral("0.00"));
}

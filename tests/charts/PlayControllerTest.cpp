#include "charts/PlayController.h"

#include "GuiTestApp.h"
#include "ThumbPictures.h"

#include <gtest/gtest.h>

#include <QPaintEvent>

#include <cmath>
#include <limits>
#include <QPainter>

namespace {

// A 760 x 16 bar on a clock the test moves, counting its value events.
struct Bar : PlayController {
    double now = 1'000'000;
    int events = 0;
    std::vector<double> times;

    Bar() : PlayController(nullptr, testThumbs(15, 15), [this] { return now; }) {
        owner().ValueChanged = [this] {
            ++events;
            times.push_back(CurTime());
        };
        resize(760, 16);
    }
    using PlayController::MouseDown;
    using PlayController::MouseDrag;
    using PlayController::MouseUp;
    using PlayController::mStartPart;

    void click(int x) {
        MouseDown(x, 8);
        MouseUp(x, 8);
    }
    // Ticks of the play timer every millisecond for ms milliseconds.
    void play(int ms) {
        for (int i = 0; i < ms; ++i) {
            now += 1000;
            PerformAction();
        }
    }
    QImage render() {
        QImage image(size(), QImage::Format_RGB32);
        QPainter g(&image);
        PaintInto(g);
        return image;
    }
};

class PlayControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApp(); }
};

TEST_F(PlayControllerTest, TimesAreQuantisedToTwentiethsAndClamped) {
    Bar bar;
    bar.SetEndTime(12.34);
    EXPECT_DOUBLE_EQ(bar.EndTime(), 12.35);
    bar.SetEndTime(std::numeric_limits<double>::infinity()); // a session without a sample rate
    bar.SetCurTime(std::nan(""));
    EXPECT_DOUBLE_EQ(bar.EndTime(), 12.35);
    EXPECT_DOUBLE_EQ(bar.CurTime(), 0);
    const struct {
        double set;
        double stored;
    } cases[] = {{3.01, 3.0}, {3.03, 3.05}, {-1, 0}, {100, 12.35}, {0.025, 0.05}};
    for (const auto& c : cases) {
        bar.SetCurTime(c.set);
        EXPECT_DOUBLE_EQ(bar.CurTime(), c.stored) << c.set;
    }
    bar.events = 0;
    bar.SetCurTime(0.05);
    bar.SetCurTime(0.06); // rounds to the value already held
    EXPECT_EQ(bar.events, 0);

    bar.SetCurTime(10);
    bar.events = 0;
    bar.SetEndTime(30); // only the range changes
    EXPECT_EQ(bar.events, 0);
    bar.SetEndTime(5); // pulls the position down
    EXPECT_DOUBLE_EQ(bar.CurTime(), 5);
    EXPECT_EQ(bar.events, 1);
}

TEST_F(PlayControllerTest, PlaysTwentyStepsPerSecondAndStopsAtTheEnd) {
    Bar bar;
    bar.SetEndTime(2);
    bar.events = 0;
    bar.click(8); // play/pause button
    ASSERT_TRUE(bar.IsPlaying());
    EXPECT_TRUE(bar.PlayTimer().isActive());
    bar.play(49);
    EXPECT_EQ(bar.events, 0); // the first step comes 50 ms after the start
    bar.play(1);
    EXPECT_EQ(bar.events, 1);
    bar.play(2000);
    EXPECT_EQ(bar.events, 40);
    EXPECT_DOUBLE_EQ(bar.CurTime(), 2);
    EXPECT_FALSE(bar.IsPlaying());
    EXPECT_FALSE(bar.PlayTimer().isActive());
}

TEST_F(PlayControllerTest, AfterAStallTheTicksCatchUpOneStepEach) {
    Bar bar;
    bar.SetEndTime(60);
    bar.StartPlaying();
    bar.play(100);
    ASSERT_EQ(bar.events, 2);
    bar.now += 1'000'000; // the event loop stood still for a second
    for (int tick = 0; tick < 20; ++tick) {
        bar.PerformAction(); // ticks in quick succession, no time passing
    }
    EXPECT_EQ(bar.events, 22);
    bar.PerformAction();
    EXPECT_EQ(bar.events, 22); // caught up: real time again
    bar.play(50);
    EXPECT_EQ(bar.events, 23);
}

TEST_F(PlayControllerTest, EmptyBarStopsAtItsFirstStep) {
    Bar bar;
    bar.click(300);
    EXPECT_EQ(bar.events, 0);
    bar.click(8);
    ASSERT_TRUE(bar.IsPlaying());
    bar.play(50);
    EXPECT_EQ(bar.events, 0);
    EXPECT_FALSE(bar.IsPlaying());
}

TEST_F(PlayControllerTest, HitZonesAndTrackMapping) {
    Bar bar;
    bar.SetEndTime(70);
    const struct {
        int x;
        int part;
    } zones[] = {{16, 1}, {17, 2}, {727, 2}, {728, 3}, {743, 3}, {744, 4}, {759, 4}};
    for (const auto& z : zones) {
        bar.MouseDown(z.x, 8);
        EXPECT_EQ(bar.mStartPart, z.part) << z.x;
        bar.MouseUp(-100, -100);
    }
    const struct {
        int x;
        double time;
    } track[] = {{21, 0}, {22, 0}, {372, 35}, {722, 70}, {723, 70}, {100, 7.8}};
    for (const auto& t : track) {
        bar.click(t.x);
        EXPECT_DOUBLE_EQ(bar.CurTime(), t.time) << t.x;
    }
}

TEST_F(PlayControllerTest, HeldStepButtonRepeatsFasterAndFollowsThePointer) {
    Bar bar;
    bar.SetEndTime(60);
    bar.SetCurTime(10);
    bar.MouseDown(750, 8);
    EXPECT_DOUBLE_EQ(bar.CurTime(), 10.05); // at once
    EXPECT_TRUE(bar.StepTimer().isActive());
    EXPECT_EQ(bar.StepTimer().interval(), 1000);
    std::vector<int> periods;
    for (int tick = 0; tick < 7; ++tick) {
        bar.StepTimerTick();
        periods.push_back(bar.StepTimer().interval());
    }
    EXPECT_EQ(periods, (std::vector<int>{500, 250, 125, 62, 31, 25, 25}));
    EXPECT_DOUBLE_EQ(bar.CurTime(), 10.4);

    bar.MouseDrag(735, 8); // onto step back: one step back at once, the delay starts again
    EXPECT_DOUBLE_EQ(bar.CurTime(), 10.35);
    EXPECT_EQ(bar.StepTimer().interval(), 1000);
    bar.MouseDrag(300, 8); // onto the track: the repeat stops and the position stays
    EXPECT_FALSE(bar.StepTimer().isActive());
    EXPECT_DOUBLE_EQ(bar.CurTime(), 10.35);
    bar.MouseDrag(750, 8); // back: an immediate step
    EXPECT_DOUBLE_EQ(bar.CurTime(), 10.4);
    bar.MouseUp(750, 8);
    EXPECT_FALSE(bar.StepTimer().isActive());
}

TEST_F(PlayControllerTest, PlayToggledOnlyByPressAndReleaseOnTheButton) {
    Bar bar;
    bar.SetEndTime(60);
    bar.MouseDown(300, 8);
    bar.MouseDrag(8, 8);
    bar.MouseUp(8, 8); // a track press released over the button
    EXPECT_FALSE(bar.IsPlaying());
    bar.MouseDown(8, 8);
    bar.MouseUp(8, 40); // released outside the bar
    EXPECT_FALSE(bar.IsPlaying());

    const double before = bar.CurTime();
    bar.MouseDown(300, 8);
    bar.MouseDrag(400, 8);
    const double reached = bar.CurTime();
    bar.MouseDrag(750, 8);
    bar.MouseUp(750, 8); // a thumb drag released over a step button
    EXPECT_NE(reached, before);
    EXPECT_DOUBLE_EQ(bar.CurTime(), reached);

    bar.click(8);
    EXPECT_TRUE(bar.IsPlaying());
    const double playingAt = bar.CurTime();
    bar.NextValue();
    bar.PrevValue();
    bar.click(750);
    EXPECT_DOUBLE_EQ(bar.CurTime(), playingAt); // steps change nothing while playing
    bar.click(8);
    EXPECT_FALSE(bar.IsPlaying());
}

TEST_F(PlayControllerTest, StoppingRepaintsTheWholeBar) {
    Bar bar;
    bar.SetEndTime(60);
    bar.show();
    QRegion painted;
    struct PaintSpy : QObject {
        QRegion& region;
        explicit PaintSpy(QRegion& r) : region(r) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                region += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    } spy(painted);
    bar.StartPlaying();
    QCoreApplication::processEvents();
    bar.installEventFilter(&spy);
    bar.StopPlaying();
    QCoreApplication::processEvents();
    // The step symbols are grey while playing: they must be painted black again.
    EXPECT_TRUE(painted.contains(QRect(0, 0, 760, 16)));
    const QImage shot = bar.render();
    EXPECT_EQ(rgbAt(shot, 748, 8), 0x000000u);
}

TEST_F(PlayControllerTest, DrawsButtonsTrackAndThumb) {
    Bar bar;
    bar.SetEndTime(70);
    bar.SetCurTime(35);
    QImage shot = bar.render();
    EXPECT_EQ(rgbAt(shot, 0, 0), 0x606060u);   // play button frame
    EXPECT_EQ(rgbAt(shot, 4, 8), 0x000000u);   // play triangle
    EXPECT_EQ(rgbAt(shot, 100, 2), 0xE0E0E0u); // ground
    EXPECT_EQ(rgbAt(shot, 30, 6), 0x000000u);  // track outline, top edge at 16 \ 2 - 2
    // Thumb 15 wide: offset round(0.5 x 700) = 350 from the track's left 22, left edge 372 - 8 = 364.
    EXPECT_EQ(rgbAt(shot, 364, 1), 0x1234ABu);
    EXPECT_EQ(rgbAt(shot, 378, 15), 0x1234ABu);
    EXPECT_NE(rgbAt(shot, 363, 8), 0x1234ABu);

    bar.StartPlaying();
    shot = bar.render();
    EXPECT_EQ(rgbAt(shot, 748, 8), 0xA0A0A0u); // step symbols greyed while playing
    EXPECT_EQ(rgbAt(shot, 4, 8), 0x000000u);   // left pause bar
    EXPECT_EQ(rgbAt(shot, 8, 8), 0xE0E0E0u);   // the gap between the bars
    bar.StopPlaying();

    bar.setEnabled(false);
    shot = bar.render();
    EXPECT_EQ(rgbAt(shot, 4, 8), 0x404040u);
    EXPECT_EQ(rgbAt(shot, 748, 8), 0x808080u);
    EXPECT_EQ(rgbAt(shot, 30, 6), 0x404040u);
    EXPECT_EQ(rgbAt(shot, 364, 1), 0x998877u);
}

} // namespace

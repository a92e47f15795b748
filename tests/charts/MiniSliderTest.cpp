#include "charts/MiniSlider.h"

#include "GuiTestApp.h"
#include "ThumbPictures.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

struct Slider : MiniSlider {
    int events = 0;
    explicit Slider(int thumbWidth = 11) : MiniSlider(nullptr, testThumbs(thumbWidth)) {
        owner().ValueChanged = [this] { ++events; };
        resize(80, 16);
    }
    using MiniSlider::MouseDown;
    using MiniSlider::MouseDrag;
    using MiniSlider::MouseUp;

    QImage render() {
        QImage image(size(), QImage::Format_RGB32);
        QPainter g(&image);
        PaintInto(g);
        return image;
    }
};

class MiniSliderTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApp(); }
};

TEST_F(MiniSliderTest, RangeSettersPullTheValueAndNotifyOnlyWhenItMoves) {
    Slider s;
    EXPECT_EQ(s.Minimum(), 0);
    EXPECT_EQ(s.Maximum(), 0);
    s.MouseDown(40, 8);
    s.MouseUp(40, 8);
    EXPECT_EQ(s.events, 0); // a new slider has nowhere to go

    s.SetMinimum(100);
    EXPECT_EQ(s.Maximum(), 100);
    EXPECT_EQ(s.Value(), 100);
    EXPECT_EQ(s.events, 1);
    s.SetMaximum(800);
    EXPECT_EQ(s.Value(), 100);
    EXPECT_EQ(s.events, 1);

    s.SetValue(300);
    s.events = 0;
    s.SetMaximum(50); // raised to the minimum; the value follows
    EXPECT_EQ(s.Maximum(), 100);
    EXPECT_EQ(s.Value(), 100);
    EXPECT_EQ(s.events, 1);
}

TEST_F(MiniSliderTest, ValueIsClampedAndTinyChangesAreDropped) {
    Slider s;
    s.SetMinimum(100);
    s.SetMaximum(800);
    s.events = 0;
    s.SetValue(1000);
    EXPECT_EQ(s.Value(), 800);
    s.SetValue(500);
    s.SetValue(500.00004);
    EXPECT_EQ(s.Value(), 500);
    EXPECT_EQ(s.events, 2);
    s.SetValue(500.0001);
    EXPECT_EQ(s.Value(), 500.0001);
    EXPECT_EQ(s.events, 3);
}

TEST_F(MiniSliderTest, PointerMapsOverTheTrackBetweenHalfThumbs) {
    Slider s; // 80 wide, thumb 11: half = 5
    s.SetMaximum(800);
    s.SetMinimum(100);
    const struct {
        int x;
        double value;
    } cases[] = {{3, 100}, {76, 800}, {40, 100 + 35 * 700.0 / 70}, {5, 100}, {75, 800}};
    for (const auto& c : cases) {
        s.MouseDown(c.x, 8);
        s.MouseUp(c.x, 8);
        EXPECT_DOUBLE_EQ(s.Value(), c.value) << "x = " << c.x;
    }
    // Our own thumb is 15 wide (half 7): the track ends move in with it.
    Slider wide(15);
    wide.SetMaximum(800);
    wide.SetMinimum(100);
    wide.MouseDown(7, 8);
    EXPECT_DOUBLE_EQ(wide.Value(), 100);
    wide.MouseDrag(40, 8);
    EXPECT_DOUBLE_EQ(wide.Value(), 100 + 33 * 700.0 / 66);
}

TEST_F(MiniSliderTest, DragAndReleaseOutsideTheControlStillMoveTheValue) {
    Slider s;
    s.SetMaximum(800);
    s.SetMinimum(100);
    s.MouseDown(40, 8);
    s.MouseDrag(20, -30); // above the control: x still counts
    EXPECT_DOUBLE_EQ(s.Value(), 100 + 15 * 10.0);
    s.MouseUp(500, 8); // far to the right
    EXPECT_EQ(s.Value(), 800);
    s.MouseDown(40, 8);
    s.MouseUp(30, 60); // below: the release x is used
    EXPECT_DOUBLE_EQ(s.Value(), 100 + 25 * 10.0);
}

TEST_F(MiniSliderTest, DrawsTrackAndThumbInTheEnabledOrDisabledLook) {
    Slider s;
    s.SetMaximum(800);
    s.SetMinimum(100);
    s.SetValue(450); // the middle: offset round(0.5 x 68) = 34 from the track's left 6
    QImage shot = s.render();
    // Thumb 11 wide: left edge at 6 + 34 - 6 = 34, top at (16 - 11 + 1) \ 2 = 3.
    EXPECT_EQ(rgbAt(shot, 34, 3), 0x1234ABu);
    EXPECT_EQ(rgbAt(shot, 44, 13), 0x1234ABu);
    EXPECT_NE(rgbAt(shot, 33, 8), 0x1234ABu);
    EXPECT_EQ(rgbAt(shot, 10, 6), 0x000000u); // track outline (top edge at 16 \ 2 - 2)
    EXPECT_EQ(rgbAt(shot, 10, 7), 0x808080u); // track fill

    s.setEnabled(false);
    shot = s.render();
    EXPECT_EQ(rgbAt(shot, 10, 6), 0x404040u);
    EXPECT_EQ(rgbAt(shot, 34, 3), 0x998877u);

    Slider empty; // minimum equals maximum: no thumb
    shot = empty.render();
    for (int x = 0; x < 80; ++x) {
        EXPECT_NE(rgbAt(shot, x, 4), 0x1234ABu);
    }
}

} // namespace

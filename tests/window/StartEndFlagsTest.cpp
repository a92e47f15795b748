/*
 * Tests the start and end flags over a chart's samples. The Scale turns a time into a pixel column
 * and back, following the chart's scroll and zoom. A press grabs a flag only when it lands on one,
 * and the start flag wins where the two overlap. A drag moves the grabbed flag, holds it at the
 * bar's edges, and is refused when it would leave less than one sample period between the flags.
 */
#include "window/StartEndFlags.h"

#include <gtest/gtest.h>

namespace {

// 1000 raw samples at 100 per second over a 672-pixel chart, unscrolled at zoom 1.
StartEndFlags::Scale wholeRecording() {
    return {1000, 100.0, 672, 0, 1.0};
}

StartEndFlags flagsAt(double start, double end, const StartEndFlags::Scale& scale) {
    StartEndFlags flags;
    flags.startTime = start;
    flags.endTime = end;
    flags.MoveStartFlagTo(scale.P(start));
    flags.MoveEndFlagTo(scale.P(end) + 1);
    return flags;
}

} // namespace

TEST(StartEndFlags, ColumnsAndTimesFollowTheChartsScrollAndZoom) {
    const StartEndFlags::Scale scale = wholeRecording();
    EXPECT_EQ(scale.P(0.0), 0);
    EXPECT_EQ(scale.P(9.99), 671); // the last sample: (N - 1) * W / N truncated
    // 336 of 672 columns cover 500 of 1000 samples, and 500 samples at 100 per second is 5.0 s.
    EXPECT_DOUBLE_EQ(scale.T(336), 5.0);
    const StartEndFlags::Scale zoomed{1000, 100.0, 672, -672, 2.0};
    // Zoom 2 stretches the chart to 1344 columns, where 5.0 s is column 672; the scroll of -672
    // brings it to column 0.
    EXPECT_EQ(zoomed.P(5.0), 0);
    EXPECT_DOUBLE_EQ(zoomed.T(0), 5.0);
}

TEST(StartEndFlags, ThePressGrabsTheStartFlagFirstAndOnlyInsideAFlag) {
    StartEndFlags flags;
    flags.startFlagLeft = 100;
    flags.endFlagLeft = 110; // overlapping
    // Column 115 lies inside both overlapping flags, and the start flag is grabbed.
    EXPECT_TRUE(flags.MouseDown(115));
    EXPECT_TRUE(flags.DraggingStart());
    flags.MouseUp();
    EXPECT_TRUE(flags.MouseDown(135));
    EXPECT_TRUE(flags.DraggingEnd());
    flags.MouseUp();
    EXPECT_FALSE(flags.MouseDown(300));
    EXPECT_FALSE(flags.MouseDrag(310, 672, wholeRecording()));
}

TEST(StartEndFlags, DragsStopOneSamplePeriodApartWithoutSnapping) {
    const StartEndFlags::Scale scale = wholeRecording();
    StartEndFlags flags = flagsAt(0.0, 5.0, scale);
    ASSERT_TRUE(flags.MouseDown(10)); // 10 px into the start flag
    // The grab was 10 px into the flag, so a pointer at 310 puts the flag's left edge at 300.
    EXPECT_TRUE(flags.MouseDrag(310, 672, scale));
    EXPECT_EQ(flags.startFlagLeft, 300);
    EXPECT_FALSE(flags.MouseDrag(346, 672, scale)); // 5.0 s would leave no sample period
    EXPECT_EQ(flags.startFlagLeft, 300);
    // The refused move keeps the time of the last accepted column, 300.
    EXPECT_DOUBLE_EQ(flags.startTime, scale.T(300));
    EXPECT_TRUE(flags.MouseDrag(-50, 672, scale)); // held at the bar's left edge
    EXPECT_EQ(flags.startFlagLeft, 0);
    EXPECT_DOUBLE_EQ(flags.startTime, 0.0);
    flags.MouseUp();

    // The end flag's left edge is P(5.0) + 1 = 337, so a press at 368 grabs it 31 px in.
    ASSERT_TRUE(flags.MouseDown(flags.endFlagLeft + 31));
    EXPECT_TRUE(flags.MouseDrag(5000, 672, scale)); // held at the bar's right edge
    EXPECT_EQ(flags.endFlagLeft, 671 - StartEndFlags::kFlagWidth);
    EXPECT_DOUBLE_EQ(flags.endTime, scale.T(671));
}

TEST(StartEndFlags, ASingleSampleRecordingAcceptsNoDragStep) {
    const StartEndFlags::Scale scale{1, 100.0, 672, 0, 1.0};
    StartEndFlags flags = flagsAt(0.0, 0.0, scale);
    ASSERT_TRUE(flags.MouseDown(1));
    // With one sample there is no sample period between two distinct times, so every step is
    // refused, near or far.
    EXPECT_FALSE(flags.MouseDrag(2, 672, scale));
    EXPECT_FALSE(flags.MouseDrag(600, 672, scale));
}

#pragma once

#include <QWidget>

#include <gtest/gtest.h>

// The frame every modal window shows: a dialog with a title that blocks the whole program, no minimise or
// maximise button, a close button only where the window itself handles closing, and a size the user cannot
// change.
inline void ExpectModalFrame(const QWidget& window, bool closeButton) {
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)); // only the buttons asked for
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), closeButton);
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

/*
 * Tests ProgressWindow, whose setters only store the values asked for, while a timer later copies
 * the latest ones into its label and bar; tests therefore wait with qWaitFor instead of reading
 * the controls at once. Because only stored values are shared, the setters may be called from
 * another thread. ShowModal runs until Cancel, Escape or a hide from outside ends it, and only
 * Cancel and Escape set cancelled.
 */
#include "update/widgets/ProgressWindow.h"

#include "UpdateTestSupport.h"

#include "support/GTestPrinters.h"
#include "support/ModalFrame.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ProgressWindowTest, TheTimerCopiesTheLastRequestedValues) {
    ProgressWindow window;
    EXPECT_EQ(window.windowTitle(), "Progress");
    window.SetText("first");
    // Only the last text survives. "first" is overwritten before any timer tick and never shows.
    window.SetText("Downloading Velmora 2.1.zip");
    window.ResetProgress(1000);
    window.SetProgressValue(250);
    // Nothing touches the controls until the timer runs, also before the window shows.
    EXPECT_EQ(window.MessageText()->text(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ProgressStatus()->value() == 250; }, 1000));
    EXPECT_EQ(window.MessageText()->text(), "Downloading Velmora 2.1.zip");
    EXPECT_EQ(window.ProgressStatus()->maximum(), 1000);

    window.IncrementProgress();
    // Maximum 0 with minimum 0 is the busy bar, so the 250 shown before must be reset with it.
    window.ResetProgress(0); // the busy bar of a download whose size is not known yet
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ProgressStatus()->maximum() == 0; }, 1000));
    EXPECT_EQ(window.ProgressStatus()->minimum(), 0);
}

TEST(ProgressWindowTest, SettersMayRunOnAnotherThread) {
    ProgressWindow window;
    // 500 rounds of all three setters from a worker thread while the main thread runs its event
    // loop for 20 ms. After join, the timer must still show the final 500.
    std::thread worker([&] {
        for (int i = 1; i <= 500; ++i) {
            window.SetText(QString::number(i));
            window.SetProgressMaximum(500);
            window.SetProgressValue(i);
        }
    });
    QTest::qWait(20);
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.MessageText()->text() == "500"; }, 1000));
    EXPECT_EQ(window.ProgressStatus()->value(), 500);
}

TEST(ProgressWindowTest, CancelEndsTheModalDisplayForGood) {
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel button");
        ProgressWindow window;
        ExpectModalFrame(window, false); // Cancel and Escape end it
        QRect cancelGeometry;
        ProgressWindowWatch watch([&](ProgressWindow& shown) {
            cancelGeometry = shown.CancelButton()->geometry();
            if (byEscape) {
                QTest::keyClick(&shown, Qt::Key_Escape);
            } else {
                shown.CancelButton()->click();
            }
        });
        window.ShowModal();
        EXPECT_EQ(watch.shown(), 1);
        EXPECT_TRUE(window.cancelled);
        EXPECT_FALSE(window.isVisible());
        // Opening moved nothing and kept the window's size.
        EXPECT_EQ(cancelGeometry, QRect(340, 80, 80, 20));
        EXPECT_EQ(window.size(), QSize(440, 120));
        EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                             Qt::WindowCloseButtonHint));
    }
}

TEST(ProgressWindowTest, HidingItFromTheOwnersSideEndsTheDisplayWithoutCancel) {
    ProgressWindow window;
    // Hiding ends ShowModal like Cancel does but leaves cancelled false, so the owner can tell the
    // two endings apart.
    ProgressWindowWatch watch([](ProgressWindow& shown) { shown.hide(); });
    window.ShowModal();
    EXPECT_EQ(watch.shown(), 1);
    EXPECT_FALSE(window.cancelled);
}

} // namespace

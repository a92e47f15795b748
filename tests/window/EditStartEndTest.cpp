/*
 * Checks the start/end editor opened on a session of the tutorial recording. On opening, the
 * editor widens the session to the whole recording and places its flags at the range that was
 * kept. OK sets the range from the flags and clears the automatic crop mark, while every other way
 * out restores the range. The fixture prepares a fresh session for each test and records the
 * automatically cropped start and end samples to compare against.
 */
#include "WindowTestEnvironment.h"

#include "analysis/SessionEntry.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "charts/StripCanvas.h"
#include "core/widgets/DblBfrCanvas.h"
#include "window/EditStartEnd.h"

#include "support/ModalFrame.h"
#include "support/ScriptedPrompter.h"

#include <QCloseEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

class EditStartEndTest : public ::testing::Test {
protected:
    EditStartEndTest()
        : session(std::make_shared<SessionEntry>(std::shared_ptr<AccelData>(
              appProxy().GetFileAccelDataObject("Edited", resources().AdvancedReviewTutorial())))) {
        // Preparing the session applies the automatic crop, so start and end hold the cropped
        // range before any editor exists.
        session->Prepared(true);
        start = session->RawSampleStart();
        end = session->RawSampleEnd();
    }

    ScriptedPrompter prompter;
    std::shared_ptr<SessionEntry> session;
    int32_t start = 0;
    int32_t end = 0;
};

} // namespace

TEST_F(EditStartEndTest, OpensOnTheWholeRecordingWithTheFlagsAtTheKeptRange) {
    ASSERT_GT(start, 0) << "the tutorial is cropped automatically";
    EditStartEnd editor(session);
    EXPECT_EQ(session->RawSampleStart(), 0);
    EXPECT_EQ(session->RawSampleEnd(), session->RawSampleCount() - 1);
    const int width = editor.StripCanvas1()->width();
    const double rate = session->SamplesPerSecond();
    const int count = session->RawSampleCount();
    // Flag positions are times scaled to the chart width: start sample 200 at 20 a second, over
    // 1200 samples and a width of 600, gives 10 s * 20 * 600 / 1200 = 100.
    EXPECT_EQ(editor.Flags().startFlagLeft, static_cast<int>((start / rate) * rate * width / count));
    // The end flag's right edge sits one pixel past the end sample's x.
    EXPECT_EQ(editor.Flags().endFlagLeft + StartEndFlags::kFlagWidth,
              static_cast<int>((end / rate) * rate * width / count) + 1);

    // The chart is grey left of the start and right of the end.
    QImage chart(width, 50, QImage::Format_RGB32);
    chart.fill(Qt::white);
    {
        QPainter g(&chart);
        // Only the underpaint is drawn onto a white image, so the grey outside the kept range is
        // all that shows.
        editor.StripCanvas1_Underpaint(g);
    }
    EXPECT_EQ(chart.pixelColor(0, 10), QColor(0xB0, 0xB0, 0xB0));
    EXPECT_EQ(chart.pixelColor(editor.Flags().startFlagLeft + 1, 10), QColor(Qt::white));
    EXPECT_EQ(chart.pixelColor(width - 1, 10), QColor(0xB0, 0xB0, 0xB0));
}

// Every way out but OK gives the range back, so the frame offers no close button of its own.
TEST_F(EditStartEndTest, IsAFixedModalWindowWithoutACloseButton) {
    const EditStartEnd editor(session);
    ExpectModalFrame(editor, false);
    EXPECT_EQ(editor.size(), QSize(672, 391));
}

TEST_F(EditStartEndTest, OkTakesTheNearestSamplesOfTheFlagTimes) {
    EditStartEnd editor(session);
    // Pressing five pixels inside the start flag grabs it, which the call reports as true; the
    // drag and release then move it to x 105.
    ASSERT_TRUE(editor.StartEndSelCanvas_MouseDown(editor.Flags().startFlagLeft + 5, 10));
    editor.StartEndSelCanvas_MouseDrag(105, 10);
    editor.StartEndSelCanvas_MouseUp(105, 10);
    const double startTime = editor.Flags().startTime;
    editor.OKButton()->click();
    // OK rounds the flag's time to the nearest sample: 5.26 s at 20 a second gives sample 105.
    EXPECT_EQ(session->RawSampleStart(), qRound(startTime * session->SamplesPerSecond()));
    EXPECT_EQ(session->RawSampleEnd(), end);
    EXPECT_FALSE(session->AutoCropped());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(EditStartEndTest, OkAtOnceKeepsTheRangeButNotTheAutomaticMark) {
    EditStartEnd editor(session);
    editor.OKButton()->click();
    EXPECT_EQ(session->RawSampleStart(), start);
    EXPECT_EQ(session->RawSampleEnd(), end);
    EXPECT_FALSE(session->AutoCropped());
}

TEST_F(EditStartEndTest, EveryOtherWayOutGivesTheRangeBack) {
    // Drags the start flag to x 5, so a restored range can be told apart from a changed one.
    const auto dragStartAway = [](EditStartEnd& editor) {
        editor.StartEndSelCanvas_MouseDown(editor.Flags().startFlagLeft + 5, 10);
        editor.StartEndSelCanvas_MouseDrag(5, 10);
        editor.StartEndSelCanvas_MouseUp(5, 10);
    };
    {
        // Each block uses a fresh editor, so every way out starts from the same changed state.
        EditStartEnd editor(session);
        dragStartAway(editor);
        editor.CancelButton()->click();
        EXPECT_EQ(session->RawSampleStart(), start);
        EXPECT_EQ(session->RawSampleEnd(), end);
    }
    {
        EditStartEnd editor(session);
        editor.show();
        dragStartAway(editor);
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_EQ(session->RawSampleStart(), start);
        EXPECT_EQ(session->RawSampleEnd(), end);
    }
    {
        EditStartEnd editor(session);
        editor.show();
        dragStartAway(editor);
        editor.close(); // the window manager's close
        EXPECT_EQ(session->RawSampleStart(), start);
        EXPECT_EQ(session->RawSampleEnd(), end);
    }
}

TEST_F(EditStartEndTest, AutoCropThenCancelKeepsTheAutomaticRange) {
    // The range is first widened to the whole recording, so passing needs more than restoring the
    // range the editor opened on: the expected start and end are the automatic ones.
    session->RawSampleSetStartEnd(0, session->RawSampleCount() - 1);
    EditStartEnd editor(session);
    editor.AutoCropButton()->click();
    editor.CancelButton()->click();
    EXPECT_EQ(session->RawSampleStart(), start);
    EXPECT_EQ(session->RawSampleEnd(), end);
    EXPECT_FALSE(session->AutoCropped()); // every way out sets the range by hand
}

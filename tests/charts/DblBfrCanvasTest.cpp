/*
 * Tests DblBfrCanvas, which calls its owner's Paint to build a cached picture. ClipPict may
 * replace that picture, and Overpaint runs on every paint. CountingCanvas installs event handlers
 * that count their calls and report a chosen image size. The tests then render through PaintInto
 * to check when the cache is rebuilt or reclipped, what happens with zero, negative or fixed
 * sizes, and how refresh requests behave. They also cover refreshes issued from inside Paint, a
 * held cache lock, and copying drawing state between painters.
 */
#include "core/widgets/DblBfrCanvas.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// A canvas whose events count their calls; paints go into an image of the size given.
struct CountingCanvas : DblBfrCanvas {
    int paints = 0;
    int clips = 0;
    int overpaints = 0;
    // These are handed to the canvas through GetImageWidth and GetImageHeight. A zero value leaves
    // the picture at the control's size.
    int imageWidth = 0;
    int imageHeight = 0;
    QColor fill = Qt::blue;

    CountingCanvas() {
        events().Paint = [this](QPainter& g) {
            ++paints;
            // The rectangle is far larger than any size used here, so it covers the whole picture
            // the canvas offers.
            g.fillRect(0, 0, 4000, 4000, fill);
        };
        events().Overpaint = [this](QPainter&) { ++overpaints; };
        // Returning nullopt keeps the full picture, but the call is still counted.
        events().ClipPict = [this](const QImage&, int, int) -> std::optional<QImage> {
            ++clips;
            return std::nullopt;
        };
        events().GetImageWidth = [this] { return imageWidth; };
        events().GetImageHeight = [this] { return imageHeight; };
    }

    QImage render(QSize target = {}) {
        // An invalid default QSize means the image takes the control's size.
        QImage image(target.isValid() ? target : size(), QImage::Format_RGB32);
        // The black fill shows which pixels PaintInto left untouched, for example while the cache
        // lock is held.
        image.fill(Qt::black);
        QPainter g(&image);
        PaintInto(g);
        return image;
    }

    using DblBfrCanvas::CacheLock;
};

class DblBfrCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApp(); }
};

TEST_F(DblBfrCanvasTest, OwnerDrawsOncePerCacheRebuildAndOverpaintsEveryTime) {
    CountingCanvas canvas;
    canvas.resize(40, 20);
    const QImage first = canvas.render();
    EXPECT_EQ(first.pixelColor(39, 19), QColor(Qt::blue));
    canvas.render();
    // A refresh without clearing keeps the cached picture, so only Overpaint runs again: three
    // renders give paints 1 and overpaints 3.
    canvas.RefreshNow(false);
    canvas.render();
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_EQ(canvas.clips, 1);
    EXPECT_EQ(canvas.overpaints, 3);

    // Several clearing requests before the next paint still rebuild once.
    canvas.RefreshNow(true);
    canvas.RefreshRectNow(1, 1, 2, 2, true);
    canvas.render();
    EXPECT_EQ(canvas.paints, 2);
    EXPECT_EQ(canvas.ImageWidth(), 0); // not replaced by the control's width
}

TEST_F(DblBfrCanvasTest, ZeroSizeControlDrawsNothingButStillOverpaints) {
    CountingCanvas canvas;
    canvas.resize(0, 20);
    // The target is 10 by 10 even though the control has zero width.
    canvas.render(QSize(10, 10));
    EXPECT_EQ(canvas.paints, 0);
    EXPECT_EQ(canvas.clips, 0);
    EXPECT_EQ(canvas.overpaints, 1);

    // A positive image size still builds the picture, but there is nothing to clip it to.
    canvas.imageWidth = 30;
    canvas.imageHeight = 30;
    canvas.render(QSize(10, 10));
    // The picture is built at 30 by 30, but with a zero-width control ClipPict is never asked.
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_EQ(canvas.clips, 0);
}

TEST_F(DblBfrCanvasTest, FixedImageSizeReclipsOnResizeAndShowsTopLeftPart) {
    CountingCanvas canvas;
    canvas.imageWidth = 100;
    canvas.imageHeight = 50;
    canvas.resize(40, 20);
    canvas.render();
    // With a fixed image size, a resize reclips the cached picture without calling Paint again:
    // clips becomes 2 while paints stays 1.
    canvas.resize(60, 30);
    canvas.render();
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_EQ(canvas.clips, 2);

    // A negative width builds nothing new; the earlier picture stays in use.
    canvas.imageWidth = -5;
    // If Paint ran again, the picture would turn red; the blue pixel proves the earlier one is
    // still shown.
    canvas.fill = Qt::red;
    const QImage shown = canvas.render();
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_EQ(shown.pixelColor(59, 29), QColor(Qt::blue));
}

TEST_F(DblBfrCanvasTest, ClipPictureReplacesTheFullOne) {
    CountingCanvas canvas;
    canvas.resize(10, 10);
    // The handler returns a green image of the asked size, which is then shown in place of the
    // blue picture.
    canvas.events().ClipPict = [](const QImage&, int w, int h) -> std::optional<QImage> {
        QImage clip(w, h, QImage::Format_RGB32);
        clip.fill(Qt::green);
        return clip;
    };
    EXPECT_EQ(canvas.render().pixelColor(5, 5), QColor(Qt::green));
}

TEST_F(DblBfrCanvasTest, PaintThatFindsTheLockHeldDrawsNothing) {
    CountingCanvas canvas;
    canvas.resize(10, 10);
    {
        // While the cache lock is held from outside, PaintInto skips both Paint and Overpaint and
        // leaves the target black.
        std::lock_guard held(canvas.CacheLock());
        const QImage shown = canvas.render();
        EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::black));
    }
    EXPECT_EQ(canvas.paints, 0);
    EXPECT_EQ(canvas.overpaints, 0);
}

TEST_F(DblBfrCanvasTest, OwnerWithoutImageSizeGetsThePictureOfTheControlsSize) {
    DblBfrCanvas canvas;
    QSize drawnOn;
    // This plain canvas has no image size handlers, so the painter's device size is recorded to
    // compare with the control.
    canvas.events().Paint = [&](QPainter& g) { drawnOn = QSize(g.device()->width(), g.device()->height()); };
    canvas.resize(33, 17);
    QImage image(33, 17, QImage::Format_RGB32);
    QPainter g(&image);
    canvas.PaintInto(g);
    EXPECT_EQ(drawnOn, QSize(33, 17));
}

TEST_F(DblBfrCanvasTest, ClearingFromInsideTheOwnersDrawingDoesNotHang) {
    CountingCanvas canvas;
    canvas.resize(10, 10);
    canvas.events().Paint = [&](QPainter&) {
        ++canvas.paints;
        // A clearing refresh issued while Paint is running must neither deadlock nor be lost: the
        // second render calls Paint again.
        canvas.RefreshNow(true);
    };
    canvas.render();
    canvas.render();
    EXPECT_EQ(canvas.paints, 2);
}

TEST_F(DblBfrCanvasTest, PreparedPictureTakesTheDrawingState) {
    QImage target(4, 4, QImage::Format_RGB32);
    QImage picture(4, 4, QImage::Format_RGB32);
    QPainter g(&target);
    QFont font(QStringLiteral("Serif"), 17);
    g.setFont(font);
    g.setPen(QPen(QColor(0x12, 0x34, 0x56), 3));
    QPainter p(&picture);
    // This copies the font and the pen, both colour and width, from g onto p.
    DblBfrCanvas::PreparePictFromGraphics(p, g);
    EXPECT_EQ(p.font().pointSize(), 17);
    EXPECT_EQ(p.pen().color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(p.pen().width(), 3);
    DblBfrCanvas::PreparePictFromGraphics(g, g); // the same painter: nothing changes
    EXPECT_EQ(g.pen().width(), 3);
}

} // namespace

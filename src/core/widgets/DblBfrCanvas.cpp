/*
 * Draws the owner's picture once into a full image sized by the owner, or by the control when the
 * owner answers 0. It then keeps a shown image at the control's size, either the one ClipPict
 * returns or the full image itself. Each paint copies the shown image to the screen and then calls
 * Overpaint on top, uncached. A mutex guards both images. A paint that finds the mutex held only
 * schedules another paint. A cache clearing asked during a paint is deferred until the paint ends.
 * Every Qt event runs inside QtBoundary::Run and reaches the virtual event methods, which forward
 * to the events() slots.
 */
#include "core/widgets/DblBfrCanvas.h"

#include "platform/QtBoundary.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

DblBfrCanvas::DblBfrCanvas(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the cached picture: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Needed so pointer moves with no button down reach MouseMove.
    setMouseTracking(true);
}

void DblBfrCanvas::Refresh(bool) {
    update();
}

void DblBfrCanvas::RefreshRect(int x, int y, int width, int height, bool) {
    update(x, y, width, height);
}

// The cache is dropped at once, but the repaint itself is only scheduled through update().
void DblBfrCanvas::RefreshNow(bool clearCache) {
    if (clearCache) {
        ClearCache();
    }
    Refresh(true);
}

void DblBfrCanvas::RefreshRectNow(int x, int y, int width, int height, bool clearCache) {
    if (clearCache) {
        ClearCache();
    }
    RefreshRect(x, y, width, height, true);
}

int DblBfrCanvas::ImageWidth() {
    return GetImageWidth();
}

// Dropping the cache sets the recorded sizes to 0 and empties both images, so the next paint
// rebuilds them. The full image is kept as the spare for that rebuild.
void DblBfrCanvas::ClearCache() {
    if (mPainting) {
        // Asked by the owner's own drawing on this thread: waiting for the lock would never end.
        mClearAfterPaint = true;
        return;
    }
    std::lock_guard lock(mCacheLock);
    if (mCachedFullImage) {
        mSpareImage = std::move(*mCachedFullImage);
    }
    mCachedFullImage.reset();
    mCachedClipImage.reset();
    mCachedImageWidth = mCachedImageHeight = 0;
    mCachedClipWidth = mCachedClipHeight = 0;
}

void DblBfrCanvas::PreparePictFromGraphics(QPainter& pict, const QPainter& g) {
    if (&pict == &g) {
        return;
    }
    QFont font = g.font();
    if (font.family().isEmpty()) {
        font = QApplication::font();
    }
    pict.setFont(font);
    pict.setPen(g.pen());
    pict.setRenderHints(g.renderHints());
}

void DblBfrCanvas::PaintInto(QPainter& g) {
    // try_to_lock keeps the GUI thread from blocking on another thread's use of the cache; the
    // paint is requested again instead.
    std::unique_lock lock(mCacheLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        Refresh(false);
        return;
    }
    // The destructor clears mPainting even when Paint throws through paintLocked.
    struct PaintingScope {
        DblBfrCanvas& canvas;
        explicit PaintingScope(DblBfrCanvas& c) : canvas(c) { canvas.mPainting = true; }
        ~PaintingScope() { canvas.mPainting = false; }
    };
    {
        PaintingScope painting(*this);
        paintLocked(g);
    }
    // The lock is released before the deferred clearing, because ClearCache takes the same
    // non-recursive mutex.
    lock.unlock();
    if (mClearAfterPaint) {
        mClearAfterPaint = false;
        ClearCache();
    }
    Overpaint(g);
}

void DblBfrCanvas::paintLocked(QPainter& g) {
    int w = GetImageWidth();
    if (w == 0) {
        w = width();
    }
    int h = GetImageHeight();
    if (h == 0) {
        h = height();
    }
    // Rebuilds only when the wanted size changed or there is no full image. For example, an owner
    // answering width 2000 and height 0 on a 600x400 control gets a 2000x400 picture, and ClipPict
    // is then asked for 600x400.
    if ((w != mCachedImageWidth || h != mCachedImageHeight || !mCachedFullImage) && w >= 1 && h >= 1) {
        rebuildFullImage(g, w, h);
    }
    if (mCachedFullImage &&
        (width() != mCachedClipWidth || height() != mCachedClipHeight || !mCachedClipImage) && width() >= 1 &&
        height() >= 1) {
        std::optional<QImage> clip = ClipPict(*mCachedFullImage, width(), height());
        mCachedClipImage = clip ? std::move(clip) : mCachedFullImage;
        mCachedClipWidth = width();
        mCachedClipHeight = height();
    }
    if (mCachedClipImage) {
        g.drawImage(QPoint(0, 0), *mCachedClipImage);
    } else if (width() != 0 && height() != 0) {
        Paint(g);
    }
}

void DblBfrCanvas::rebuildFullImage(QPainter& g, int w, int h) {
    // Scales the image to device pixels, for example 600x400 at ratio 2 gives 1200x800. Setting
    // the same ratio on the image below lets Paint keep using logical coordinates.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(w * ratio), qRound(h * ratio));
    // The picture dropped by the last clearing is taken again when it has the size: a repaint after every
    // playback step allocates nothing.
    mCachedClipImage.reset();
    QImage picture =
        mSpareImage.size() == pixels ? std::move(mSpareImage) : QImage(pixels, QImage::Format_RGB32);
    mSpareImage = QImage();
    // A null image means the pixel buffer could not be made.
    if (picture.isNull()) {
        // Too large to make: an earlier clip picture is still shown, or the owner draws on the screen.
        mCachedFullImage.reset();
        return;
    }
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    {
        QPainter pictGraphics(&picture);
        PreparePictFromGraphics(pictGraphics, g);
        // When Paint throws, the full image stays empty and the sizes are not recorded, so the
        // next paint tries again.
        try {
            Paint(pictGraphics);
        } catch (...) {
            mCachedFullImage.reset();
            throw;
        }
    }
    mCachedFullImage = std::move(picture);
    mCachedImageWidth = w;
    mCachedImageHeight = h;
}

std::optional<QImage> DblBfrCanvas::ClipPict(const QImage& full, int width, int height) {
    return mEvents.ClipPict ? mEvents.ClipPict(full, width, height) : std::nullopt;
}

int DblBfrCanvas::GetImageHeight() {
    return mEvents.GetImageHeight ? mEvents.GetImageHeight() : 0;
}

int DblBfrCanvas::GetImageWidth() {
    return mEvents.GetImageWidth ? mEvents.GetImageWidth() : 0;
}

void DblBfrCanvas::Overpaint(QPainter& g) {
    if (mEvents.Overpaint) {
        mEvents.Overpaint(g);
    }
}

void DblBfrCanvas::Paint(QPainter& g) {
    if (mEvents.Paint) {
        mEvents.Paint(g);
    }
}

bool DblBfrCanvas::MouseDown(int x, int y) {
    return mEvents.MouseDown ? mEvents.MouseDown(x, y) : false;
}

void DblBfrCanvas::MouseDrag(int x, int y) {
    if (mEvents.MouseDrag) {
        mEvents.MouseDrag(x, y);
    }
}

void DblBfrCanvas::MouseUp(int x, int y) {
    if (mEvents.MouseUp) {
        mEvents.MouseUp(x, y);
    }
}

void DblBfrCanvas::MouseMove(int x, int y) {
    if (mEvents.MouseMove) {
        mEvents.MouseMove(x, y);
    }
}

void DblBfrCanvas::MouseEnter() {
    if (mEvents.MouseEnter) {
        mEvents.MouseEnter();
    }
}

void DblBfrCanvas::MouseExit() {
    if (mEvents.MouseExit) {
        mEvents.MouseExit();
    }
}

void DblBfrCanvas::paintEvent(QPaintEvent*) {
    QtBoundary::Run([this] {
        QPainter g(this);
        PaintInto(g);
    });
}

void DblBfrCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    QtBoundary::Run([&] { mTrackingPress = MouseDown(at.x(), at.y()); });
}

void DblBfrCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    QtBoundary::Run([&] {
        // A move with no button down goes to MouseMove. A move with a button down goes to
        // MouseDrag, but only when MouseDown accepted the press.
        if (event->buttons() == Qt::NoButton) {
            MouseMove(at.x(), at.y());
        } else if (mTrackingPress) {
            MouseDrag(at.x(), at.y());
        }
    });
}

void DblBfrCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    QtBoundary::Run([&] {
        // MouseUp comes once, when the last button is released after an accepted press.
        if (mTrackingPress && event->buttons() == Qt::NoButton) {
            mTrackingPress = false;
            MouseUp(at.x(), at.y());
        }
    });
}

void DblBfrCanvas::enterEvent(QEnterEvent*) {
    QtBoundary::Run([this] { MouseEnter(); });
}

void DblBfrCanvas::leaveEvent(QEvent*) {
    QtBoundary::Run([this] { MouseExit(); });
}

/*
 * Keeps a device-pixel image of a scrolled view current while redrawing as little as it can. The
 * constructor sizes the image to the view size times the ratio and draws all of it. ScrollTo moves
 * the stored bytes by the scroll change and redraws only the region left uncovered. DrawView cuts
 * each region to the extent and fills and draws it through PictureBands, and DrawOnto copies
 * device pixels back out at view positions.
 */
#include "map/ScrolledPicture.h"

#include "map/PictureBands.h"

#include <QPainter>
#include <QRegion>

#include <cstring>

namespace {

// Moves the picture's pixels by `by` (in its own pixels); what moves out is lost, what moves in keeps its old
// pixels.
void shiftPixels(QImage& picture, QPoint by) {
    const int32_t width = picture.width();
    const int32_t height = picture.height();
    // An offset of a full width or height keeps nothing, so the image is left alone; ScrollTo then
    // finds the whole view exposed and redraws it.
    if (std::abs(by.x()) >= width || std::abs(by.y()) >= height) {
        return;
    }
    const int32_t bytesPerPixel = picture.depth() / 8;
    const qsizetype rowBytes = qsizetype(width - std::abs(by.x())) * bytesPerPixel;
    const qsizetype fromX = qsizetype(std::max(0, -by.x())) * bytesPerPixel;
    const qsizetype toX = qsizetype(std::max(0, by.x())) * bytesPerPixel;
    uchar* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const auto moveRow = [&](int32_t y) {
        // Each row is copied within one buffer, so source and target can overlap, which memmove
        // allows. Example: width 100 and by (-3, 0) copy 97 pixels from x 3 to x 0.
        std::memmove(bits + (y + by.y()) * stride + toX, bits + y * stride + fromX, size_t(rowBytes));
    };
    // Rows move in the order that reads each row before it is overwritten.
    if (by.y() > 0) {
        for (int32_t y = height - 1 - by.y(); y >= 0; --y) {
            moveRow(y);
        }
    } else {
        for (int32_t y = -by.y(); y < height; ++y) {
            moveRow(y);
        }
    }
}

} // namespace

ScrolledPicture::ScrolledPicture(QSize size, qreal ratio, const Layer& layer, QPoint scroll,
                                 const Drawing& drawing)
    : mPicture(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)), layer.format), mSize(size),
      mBackground(layer.background), mExtent(layer.extent), mScroll(scroll) {
    if (!mPicture.isNull()) {
        mPicture.setDevicePixelRatio(ratio);
        DrawView(View(), drawing);
    }
}

QRect ScrolledPicture::View() const {
    return mPicture.isNull() ? QRect() : QRect(QPoint(0, 0), mSize);
}

void ScrolledPicture::ScrollTo(QPoint scroll, const Drawing& drawing) {
    if (mPicture.isNull() || scroll == mScroll) {
        return;
    }
    const QRect whole = View();
    // Scrolling from (0, 0) to (10, 0) gives by (-10, 0): the kept pixels move 10 left and, for a
    // width of 100, only x 90 to 99 is redrawn.
    const QPoint by = mScroll - scroll;
    const QPointF pixelsBy = QPointF(by) * mPicture.devicePixelRatio();
    QRegion exposed(whole);
    // At ratio 1.5 a 3-pixel scroll is 4.5 device pixels, which no byte move matches, so nothing
    // is shifted and the whole view is redrawn.
    if (pixelsBy == QPointF(pixelsBy.toPoint())) {
        shiftPixels(mPicture, pixelsBy.toPoint());
        exposed -= whole.translated(by) & whole;
    }
    mScroll = scroll;
    for (const QRect& part : exposed) {
        DrawView(part, drawing);
    }
}

QRect ScrolledPicture::InExtent(const QRect& part) const {
    return mExtent ? part & mExtent->translated(-mScroll) : part;
}

void ScrolledPicture::DrawView(const QRect& viewPart, const Drawing& drawing) {
    const QRect part = InExtent(viewPart);
    if (part.isEmpty()) {
        return;
    }
    const auto setUp = [&drawing](QPainter& g, const QRect& band) {
        g.setClipRect(band);
        if (drawing.setUp) {
            drawing.setUp(g);
        }
    };
    const auto draw = [this, &drawing](QPainter& g, const QRect& band) {
        // Source replaces the old pixels, alpha included, with the background instead of blending
        // onto them.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.fillRect(band, mBackground);
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
        g.translate(-mScroll.x(), -mScroll.y());
        drawing.draw(g, band.translated(mScroll));
    };
    PictureBands::Paint(mPicture, part, setUp, draw, drawing.inBands ? PictureBands::MachineBands() : 1);
}

void ScrolledPicture::DrawOnto(QPainter& g, const QRect& part) const {
    const QRect shown = InExtent(part & View());
    if (shown.isEmpty()) {
        return;
    }
    const qreal ratio = mPicture.devicePixelRatio();
    g.drawImage(QRectF(shown), mPicture, QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio));
}

#include "map/ScrolledPicture.h"

#include <QPainter>
#include <QRegion>

#include <cstring>

namespace {

// Moves the picture's pixels by `by` (in its own pixels); what moves out is lost, what moves in keeps its old
// pixels.
void shiftPixels(QImage& picture, QPoint by) {
    const int32_t width = picture.width();
    const int32_t height = picture.height();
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

ScrolledPicture::ScrolledPicture(QSize size, qreal ratio, QImage::Format format, const QColor& background,
                                 QPoint scroll, const DrawPart& draw)
    : mPicture(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)), format), mSize(size),
      mBackground(background), mScroll(scroll) {
    if (!mPicture.isNull()) {
        mPicture.setDevicePixelRatio(ratio);
        DrawView(View(), draw);
    }
}

QRect ScrolledPicture::View() const {
    return mPicture.isNull() ? QRect() : QRect(QPoint(0, 0), mSize);
}

void ScrolledPicture::ScrollTo(QPoint scroll, const DrawPart& draw) {
    if (mPicture.isNull() || scroll == mScroll) {
        return;
    }
    const QRect whole = View();
    const QPoint by = mScroll - scroll;
    const QPointF pixelsBy = QPointF(by) * mPicture.devicePixelRatio();
    QRegion exposed(whole);
    if (pixelsBy == QPointF(pixelsBy.toPoint())) {
        shiftPixels(mPicture, pixelsBy.toPoint());
        exposed -= whole.translated(by) & whole;
    }
    mScroll = scroll;
    for (const QRect& part : exposed) {
        DrawView(part, draw);
    }
}

void ScrolledPicture::DrawView(const QRect& part, const DrawPart& draw) {
    QPainter g(&mPicture);
    g.setClipRect(part);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(part, mBackground);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    g.translate(-mScroll.x(), -mScroll.y());
    draw(g, part.translated(mScroll));
}

void ScrolledPicture::DrawOnto(QPainter& g, const QRect& part) const {
    const QRect shown = part & View();
    if (shown.isEmpty()) {
        return;
    }
    const qreal ratio = mPicture.devicePixelRatio();
    g.drawImage(QRectF(shown), mPicture, QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio));
}

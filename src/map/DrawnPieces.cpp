#include "map/DrawnPieces.h"

#include "map/TrackDrawing.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace {

// Draws a line as a painting area that holds all of it would: Qt cuts a wide line at the
// edge of the area it paints before filling it, which can move a pixel next to that edge.
// The line is drawn whole into a picture of its own and copied. A line too long for a
// small picture is drawn straight. The picture is the thread's scratch picture, grown as
// needed: a band of the map draws hundreds of such lines next to its edges.
void drawWhole(QPainter& g, const QLine& line) {
    constexpr int32_t kMostSide = 1024;
    const QRect box = QRect(line.p1(), line.p2()).normalized().adjusted(-3, -3, 3, 3);
    const qreal ratio = g.device() ? g.device()->devicePixelRatio() : 1.0;
    const QSize pixels = box.size() * ratio;
    // A box past the pixel range (a saturated coordinate) has no size.
    if (box.width() > kMostSide || box.height() > kMostSide || pixels.isEmpty()) {
        g.drawLine(line);
        return;
    }
    thread_local QImage scratch;
    if (scratch.width() < pixels.width() || scratch.height() < pixels.height()) {
        scratch = QImage(pixels.expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
    }
    if (scratch.isNull()) {
        g.drawLine(line);
        return;
    }
    scratch.setDevicePixelRatio(ratio);
    {
        QPainter w(&scratch);
        w.setCompositionMode(QPainter::CompositionMode_Source);
        w.fillRect(QRect(QPoint(0, 0), box.size()), Qt::transparent);
        w.setCompositionMode(QPainter::CompositionMode_SourceOver);
        w.setRenderHints(g.renderHints());
        w.setPen(g.pen());
        w.translate(-box.topLeft());
        w.drawLine(line);
    }
    QImage whole(scratch.constBits(), pixels.width(), pixels.height(), scratch.bytesPerLine(), scratch.format());
    whole.setDevicePixelRatio(ratio);
    g.drawImage(box.topLeft(), whole);
}

} // namespace

namespace DrawnPieces {

// Whether a shape drawn again may be left out: the raster engine without antialiasing
// decides each pixel by its centre alone, so the same shape leaves the same pixels each
// time, and an opaque shape drawn later hides all of an earlier one with the same
// corners. A vector device (a recording, a printer) keeps every shape as drawn, and
// antialiased edges would blend again.
bool repeatsAreHidden(const QPainter& g) {
    return g.paintEngine() && g.paintEngine()->type() == QPaintEngine::Raster &&
           !g.testRenderHint(QPainter::Antialiasing);
}

// Draws lines of one opaque pen, each pixel path once. Where only `visible` is painted
// (the painter clips to it), a line that reaches past its edge is drawn whole.
void drawLines(QPainter& g, std::vector<QLine>& lines, const QRect& visible) {
    if (repeatsAreHidden(g)) {
        dropRepeats(lines, false, [](const QLine& l) {
            return PieceKey<2>{packed(l.x1(), l.y1()), packed(l.x2(), l.y2())};
        });
    }
    const QRect inner = visible.adjusted(3, 3, -3, -3);
    for (const QLine& line : lines) {
        if (visible == TrackDrawing::kEverywhere ||
            inner.contains(QRect(line.p1(), line.p2()).normalized())) {
            g.drawLine(line);
        } else {
            drawWhole(g, line);
        }
    }
}

} // namespace DrawnPieces

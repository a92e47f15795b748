#include "map/DrawnPieces.h"

#include "map/TrackDrawing.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace {

// Draws a line as a painting area that holds all of it would: Qt cuts a wide line at the
// edge of the area it paints before filling it, which can move a pixel next to that edge.
// The line is drawn whole into a picture of its own and copied. A line too long for a
// small picture is drawn straight.
void drawWhole(QPainter& g, const QLine& line) {
    constexpr int32_t kMostSide = 1024;
    const QRect box = QRect(line.p1(), line.p2()).normalized().adjusted(-3, -3, 3, 3);
    const qreal ratio = g.device() ? g.device()->devicePixelRatio() : 1.0;
    if (box.width() > kMostSide || box.height() > kMostSide) {
        g.drawLine(line);
        return;
    }
    QImage whole(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (whole.isNull()) {
        g.drawLine(line);
        return;
    }
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::transparent);
    {
        QPainter w(&whole);
        w.setRenderHints(g.renderHints());
        w.setPen(g.pen());
        w.translate(-box.topLeft());
        w.drawLine(line);
    }
    g.drawImage(box.topLeft(), whole);
}

} // namespace

namespace DrawnPieces {

// Whether a painter-space box may touch the part being drawn. The margin covers a 2 px
// pen's half-width and square caps.
bool touches(const QRect& visible, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    constexpr int32_t kMargin = 2;
    return left - kMargin <= visible.right() && right + kMargin >= visible.left() &&
           top - kMargin <= visible.bottom() && bottom + kMargin >= visible.top();
}

// Whether a box known before rounding lies so far outside `visible` that no rounding to
// whole pixels brings it within the margin of touches(); false for a NaN, which rounds
// like any other value. Spares the rounding of the many pieces a zoomed map leaves out.
bool beyond(const QRect& visible, double left, double top, double right, double bottom) {
    constexpr double kReach = 3.0; // touches()' margin and a pixel of rounding
    return right + kReach < visible.left() || left - kReach > visible.right() ||
           bottom + kReach < visible.top() || top - kReach > visible.bottom();
}

bool touches(const QRect& visible, const QLine& line) {
    return touches(visible, std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2()),
                   std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2()));
}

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
            return std::array<int32_t, 4>{l.x1(), l.y1(), l.x2(), l.y2()};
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

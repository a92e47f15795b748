/*
 * Draws the zoom icons with the painter's current pen: a frame inside the canvas, then filled
 * triangles on a baseline, each with a short tick below its apex.
 */
#include "window/ZoomIcons.h"

#include "core/IntegerMath.h"

#include <QPainter>
#include <QPolygon>

using IntegerMath::ITrunc;

namespace {

void peak(QPainter& g, double left, double right, double centre, double top, double base) {
    const QPolygon triangle({QPoint(ITrunc(left), ITrunc(base)), QPoint(ITrunc(centre), ITrunc(top)),
                             QPoint(ITrunc(right), ITrunc(base))});
    // The fill takes the pen's colour, so each peak is solid.
    g.setBrush(g.pen().color());
    g.drawPolygon(triangle);
}

void frame(QPainter& g, int width, int height) {
    // peak leaves the brush set, so the frame clears it to stay an outline.
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, width - 1, height - 1);
}

} // namespace

void ZoomIcons::DrawSmall(QPainter& g, int width, int height) {
    frame(g, width, height);
    // The three peaks centre at d, 3d and 5d and overlap by a pixel. With width 61, d is 10, so
    // the centres fall at 10, 30 and 50.
    const double d = (width - 1) / 6.0;
    for (const double c : {d, 3 * d, 5 * d}) {
        g.drawLine(ITrunc(c), height, ITrunc(c), height - 3);
        peak(g, c - d - 1, c + d + 1, c, height / 3.0, height - 3);
    }
}

void ZoomIcons::DrawLarge(QPainter& g, int width, int height) {
    frame(g, width, height);
    const double c = (width - 1) / 2.0;
    g.drawLine(ITrunc(c), height, ITrunc(c), height - 5);
    // The single peak is two thirds of the half-width wide and rises to row 1.
    peak(g, c - c / 3 - 1, c + c / 3 + 1, c, 1, height - 5);
}

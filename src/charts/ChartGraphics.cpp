/*
 * Thin wrappers over QPainter that take their colour from the current pen. Outlines are drawn with
 * no brush inside save/restore; fills paint in the pen's colour with no outline. Callers therefore
 * change only the pen between shapes.
 */
#include "charts/ChartGraphics.h"

#include <QPolygon>

namespace ChartGraphics {

void SetColor(QPainter& g, QRgb rgb) {
    QPen pen = g.pen();
    pen.setColor(QColor::fromRgb(rgb));
    // A NoPen pen would hide lines in the new colour, so it is made solid.
    if (pen.style() == Qt::NoPen) {
        pen.setStyle(Qt::SolidLine);
    }
    g.setPen(pen);
}

QRgb Color(const QPainter& g) {
    // Alpha is masked off so the result compares equal to 0xRRGGBB constants.
    return g.pen().color().rgb() & 0xFFFFFF;
}

void SetPenSize(QPainter& g, int size) {
    QPen pen = g.pen();
    pen.setWidth(size);
    g.setPen(pen);
}

void DrawLine(QPainter& g, int x1, int y1, int x2, int y2) {
    g.drawLine(x1, y1, x2, y2);
}

void DrawRect(QPainter& g, int x, int y, int width, int height) {
    if (width < 1 || height < 1) {
        return;
    }
    g.save();
    g.setBrush(Qt::NoBrush);
    // With a one-pixel pen, Qt's outline of width w covers w + 1 columns, so passing one less
    // keeps it inside the box. For example, x 0 and width 10 cover columns 0 to 9.
    g.drawRect(x, y, width - 1, height - 1);
    g.restore();
}

void FillRect(QPainter& g, int x, int y, int width, int height) {
    g.fillRect(x, y, width, height, g.pen().color());
}

void DrawOval(QPainter& g, int x, int y, int width, int height) {
    if (width < 1 || height < 1) {
        return;
    }
    g.save();
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(x, y, width - 1, height - 1);
    g.restore();
}

void FillOval(QPainter& g, int x, int y, int width, int height) {
    g.save();
    g.setBrush(g.pen().color());
    g.setPen(Qt::NoPen);
    // There is no pen while filling, so the ellipse fills exactly the given box.
    g.drawEllipse(QRect(x, y, width, height));
    g.restore();
}

void DrawRoundRect(QPainter& g, int x, int y, int width, int height, int ovalWidth, int ovalHeight) {
    if (width < 1 || height < 1) {
        return;
    }
    g.save();
    g.setBrush(Qt::NoBrush);
    // Qt takes corner radii, so the oval width and height are halved.
    g.drawRoundedRect(QRectF(x, y, width - 1, height - 1), ovalWidth / 2.0, ovalHeight / 2.0);
    g.restore();
}

void FillRoundRect(QPainter& g, int x, int y, int width, int height, int ovalWidth, int ovalHeight) {
    g.save();
    g.setBrush(g.pen().color());
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(x, y, width, height), ovalWidth / 2.0, ovalHeight / 2.0);
    g.restore();
}

void FillPolygon(QPainter& g, std::initializer_list<QPoint> points) {
    g.save();
    g.setBrush(g.pen().color());
    QPen edge = g.pen();
    // The edge is drawn one pixel wide in the fill colour, whatever pen size the caller set.
    edge.setWidth(1);
    g.setPen(edge);
    g.drawPolygon(QPolygon(QList<QPoint>(points)));
    g.restore();
}

} // namespace ChartGraphics

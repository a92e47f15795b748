#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>

#include <initializer_list>

// Drawing in the terms the chart views are written in: shapes in the pen colour, rectangles and ovals given
// by their bounding box, outlines that stay inside the box (Qt's own outline covers one more row and column),
// no antialiasing. Colours are written 0xRRGGBB.
namespace ChartGraphics {

void SetColor(QPainter& g, QRgb rgb);
QRgb Color(const QPainter& g);
void SetPenSize(QPainter& g, int size);
void DrawLine(QPainter& g, int x1, int y1, int x2, int y2);
void DrawRect(QPainter& g, int x, int y, int width, int height);
void FillRect(QPainter& g, int x, int y, int width, int height);
void DrawOval(QPainter& g, int x, int y, int width, int height);
void FillOval(QPainter& g, int x, int y, int width, int height);
void DrawRoundRect(QPainter& g, int x, int y, int width, int height, int ovalWidth, int ovalHeight);
void FillRoundRect(QPainter& g, int x, int y, int width, int height, int ovalWidth, int ovalHeight);
void FillPolygon(QPainter& g, std::initializer_list<QPoint> points);
// Keeps the pen as it is found and puts it back at the end of the scope.
class PenKeeper {
public:
    explicit PenKeeper(QPainter& g) : mPainter(g), mPen(g.pen()) {}
    ~PenKeeper() { mPainter.setPen(mPen); }
    PenKeeper(const PenKeeper&) = delete;
    PenKeeper& operator=(const PenKeeper&) = delete;

private:
    QPainter& mPainter;
    QPen mPen;
};

} // namespace ChartGraphics

/*
 * A widget that paints and reports resizes through handlers its owner sets.
 */
#include "window/PlainCanvas.h"

#include <QPainter>

PlainCanvas::PlainCanvas(QWidget* parent, bool eraseBackground) : QWidget(parent) {
    setAutoFillBackground(eraseBackground);
}

void PlainCanvas::paintEvent(QPaintEvent*) {
    if (mPaint) {
        QPainter g(this);
        // Each paint starts with a black pen.
        g.setPen(Qt::black);
        mPaint(g);
    }
}

void PlainCanvas::resizeEvent(QResizeEvent*) {
    if (mResized) {
        mResized();
    }
}

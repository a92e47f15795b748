/*
 * Paints the triangle button: a filled triangle inset 4 pixels, pointing down when checked and
 * right when not, drawn darker while pressed, with a one-pixel highlight frame while focused.
 */
#include "window/DisclosureTriangle.h"

#include <QPainter>
#include <QPainterPath>

DisclosureTriangle::DisclosureTriangle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    // The button takes the focus by Tab, not by a click.
    setFocusPolicy(Qt::TabFocus);
}

void DisclosureTriangle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    QPainterPath triangle;
    if (isChecked()) {
        triangle.moveTo(box.topLeft());
        triangle.lineTo(box.topRight());
        triangle.lineTo(box.center().x(), box.bottom());
    } else {
        triangle.moveTo(box.topLeft());
        triangle.lineTo(box.right(), box.center().y());
        triangle.lineTo(box.bottomLeft());
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, isDown() ? palette().dark() : palette().windowText());
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 1.0));
        // The half-pixel inset puts the one-pixel pen on the widget's outermost pixels instead of
        // straddling its edge.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

#include "core/widgets/LayoutCanvas.h"

LayoutCanvas::LayoutCanvas(QWidget* parent) : QWidget(parent) {
    // No background of its own: the window shows through everywhere but where the children are.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

#include "import/widgets/VerticalCaption.h"

#include <QPainter>

VerticalCaption::VerticalCaption(QString text, qreal pointSize, QWidget* parent)
    : QWidget(parent), mText(std::move(text)) {
    QFont captionFont = font();
    captionFont.setPointSizeF(pointSize);
    setFont(captionFont);
}

void VerticalCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Turned a quarter to the left about the centre, so that the text runs up along the strip.
    painter.translate(width() / 2, height() / 2);
    painter.rotate(-90);
    painter.drawText(QRectF(-height() / 2.0, -width() / 2.0, height(), width()), Qt::AlignCenter, mText);
}

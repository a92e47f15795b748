// Draws the pictures kept beside the program: the application icon and the pre-release badge with their
// masks (black where the picture shows, white where it is clear), the start and end flags of the start and
// end editor, and the slider thumb in its enabled and disabled looks with its mask.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter&)>;

QImage draw(int width, int height, QColor background, const Drawing& drawing) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    return image;
}

// The mask of a shape: the shape in black on white.
QImage maskOf(int width, int height, const QPainterPath& shape) {
    return draw(width, height, Qt::white,
                [&shape](QPainter& painter) { painter.fillPath(shape, Qt::black); });
}

QPainterPath circle(QRectF bounds) {
    QPainterPath path;
    path.addEllipse(bounds);
    return path;
}

// A g-g circle with its cross hairs and a trace, the program's emblem.
void drawIcon(QPainter& painter) {
    const QRectF dial(4, 4, 120, 120);
    QRadialGradient face(dial.center(), 60);
    face.setColorAt(0, QColor(40, 48, 64));
    face.setColorAt(1, QColor(12, 16, 24));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(200, 206, 214), 4));
    painter.drawEllipse(dial);
    painter.setPen(QPen(QColor(90, 100, 116), 2));
    painter.drawEllipse(dial.adjusted(30, 30, -30, -30));
    painter.drawLine(QPointF(64, 10), QPointF(64, 118));
    painter.drawLine(QPointF(10, 64), QPointF(118, 64));
    QPainterPath trace;
    for (int step = 0; step <= 72; ++step) {
        const double angle = step / 72.0 * 2 * M_PI;
        const double radius = 24 + 14 * std::sin(3 * angle) * std::sin(angle / 2);
        const QPointF point(64 + radius * std::sin(angle), 64 - radius * std::cos(angle));
        if (step == 0) {
            trace.moveTo(point);
        } else {
            trace.lineTo(point);
        }
    }
    painter.setPen(QPen(QColor(255, 140, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
}

QPainterPath badgeShape() {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1, 1, 94, 30), 8, 8);
    return shape;
}

// A yellow and black striped band: the mark of a build that is not a final release.
void drawPreliminary(QPainter& painter) {
    painter.setClipPath(badgeShape());
    painter.fillRect(QRectF(0, 0, 96, 32), QColor(250, 200, 30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30));
    for (int x = -32; x < 96; x += 16) {
        QPolygonF stripe({QPointF(x, 32), QPointF(x + 8, 32), QPointF(x + 40, 0), QPointF(x + 32, 0)});
        painter.drawPolygon(stripe);
    }
    painter.setClipping(false);
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(badgeShape());
}

// A flag on a pole; the end flag is chequered.
void drawFlag(QPainter& painter, bool chequered) {
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.drawLine(QPointF(3, 1), QPointF(3, 23));
    const QRectF cloth(4, 2, 15, 11);
    if (!chequered) {
        painter.fillRect(cloth, QColor(20, 160, 60));
        return;
    }
    painter.fillRect(cloth, Qt::white);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            if ((row + column) % 2 == 0) {
                painter.fillRect(QRectF(cloth.left() + column * 3, cloth.top() + row * 2.75, 3, 2.75),
                                 Qt::black);
            }
        }
    }
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.drawRect(cloth);
}

// The round thumb of the slider and the playback bar.
void drawThumb(QPainter& painter, QColor light, QColor dark) {
    QLinearGradient shade(0, 0, 0, 15);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    painter.setBrush(shade);
    painter.setPen(QPen(dark.darker(150), 1));
    painter.drawEllipse(QRectF(0.5, 0.5, 14, 14));
}

bool save(const QDir& folder, const char* name, const QImage& image) {
    const bool saved = image.save(folder.filePath(QString::fromLatin1(name)), "PNG");
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", name);
    }
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <resources folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QPainterPath thumb = circle(QRectF(0, 0, 15, 15));
    const bool saved =
        save(folder, "Icon.png", draw(128, 128, Qt::white, drawIcon)) &&
        save(folder, "IconMask.png", maskOf(128, 128, circle(QRectF(2, 2, 124, 124)))) &&
        save(folder, "Preliminary.png", draw(96, 32, Qt::white, drawPreliminary)) &&
        save(folder, "PreliminaryMask.png", maskOf(96, 32, badgeShape())) &&
        save(folder, "StartFlag.png",
             draw(20, 24, Qt::transparent, [](QPainter& p) { drawFlag(p, false); })) &&
        save(folder, "EndFlag.png", draw(20, 24, Qt::transparent, [](QPainter& p) { drawFlag(p, true); })) &&
        save(folder, "SliderMacImage.png",
             draw(15, 15, Qt::white,
                  [](QPainter& p) { drawThumb(p, QColor(150, 190, 250), QColor(30, 90, 200)); })) &&
        save(folder, "SliderMacDisabled.png",
             draw(15, 15, Qt::white,
                  [](QPainter& p) { drawThumb(p, QColor(235, 235, 235), QColor(160, 160, 160)); })) &&
        save(folder, "SliderMacMask.png", maskOf(15, 15, thumb));
    return saved ? 0 : 1;
}

/*
 * Captures what QPainter draws as data instead of pixels. The device hands QPainter its private
 * Engine, which keeps the pen and brush from each state update. The Engine appends each line,
 * polygon, ellipse and image to the device's public vectors, tagged with the pen colour and width
 * or the brush colour then in effect. Tests inspect those vectors directly or through linesOf.
 */
#pragma once

// Header-only, for suites that link Qt Gui.
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

#include <memory>
#include <vector>

// A paint device that records what QPainter draws on it, with the pen and brush then set.
class RecordingDevice : public QPaintDevice {
public:
    // One drawn line, with the pen colour and width current when it was drawn.
    struct Line {
        QLineF line;
        QColor color;
        qreal width;
    };
    // A polygon records the brush colour, not the pen's.
    struct Polygon {
        QPolygonF points;
        QColor color;
    };

    RecordingDevice();
    ~RecordingDevice() override;

    // Filled in drawing order and never cleared here, so a device painted twice holds both
    // drawings.
    std::vector<Line> lines;
    std::vector<Polygon> polygons;
    std::vector<QRectF> ellipses;
    // An image is recorded by cache key and size, not by its pixels.
    struct Image {
        QRectF target;
        qint64 key; // QImage::cacheKey: the same key is the same picture
        QSize pixels;
    };
    std::vector<Image> images;
    // Lines of the given colour only.
    std::vector<QLineF> linesOf(const QColor& color) const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    // Engine keeps a reference to its device, so the device makes it in its constructor and owns
    // it.
    class Engine;
    std::unique_ptr<Engine> mEngine;
};

// ---- Recording paint device ---------------------------------------------------------

class RecordingDevice::Engine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter pass whole primitives to this engine rather than
    // emulating them through simpler calls.
    explicit Engine(RecordingDevice& device) : QPaintEngine(QPaintEngine::AllFeatures), mDevice(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the pen and brush are kept; the transform, clip and other state changes are ignored.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen) {
            mPen = state.pen();
        }
        if (state.state() & QPaintEngine::DirtyBrush) {
            mBrush = state.brush();
        }
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            mDevice.lines.push_back({lines[i], mPen.color(), mPen.widthF()});
        }
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            mDevice.lines.push_back({QLineF(lines[i]), mPen.color(), mPen.widthF()});
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        mDevice.polygons.push_back({QPolygonF(QList<QPointF>(points, points + count)), mBrush.color()});
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) {
            polygon << QPointF(points[i]);
        }
        mDevice.polygons.push_back({polygon, mBrush.color()});
    }
    void drawEllipse(const QRectF& rect) override { mDevice.ellipses.push_back(rect); }
    void drawEllipse(const QRect& rect) override { mDevice.ellipses.push_back(QRectF(rect)); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& target, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override {
        mDevice.images.push_back({target, image.cacheKey(), image.size()});
    }

private:
    RecordingDevice& mDevice;
    QPen mPen;
    QBrush mBrush;
};

inline RecordingDevice::RecordingDevice() : mEngine(std::make_unique<Engine>(*this)) {}
inline RecordingDevice::~RecordingDevice() = default;

inline QPaintEngine* RecordingDevice::paintEngine() const {
    return mEngine.get();
}

// Reports a fixed 2000 by 2000 device at 72 dpi, 32-bit depth and pixel ratio 1, so results do not
// depend on any screen.
inline int RecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return 2000;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    // The scaled ratio is the ratio of 1 multiplied by Qt's scale factor.
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default:
        return 1;
    }
}

// Uses QColor equality, so the colour spec and alpha must match as well as the RGB values.
inline std::vector<QLineF> RecordingDevice::linesOf(const QColor& color) const {
    std::vector<QLineF> result;
    for (const Line& line : lines) {
        if (line.color == color) {
            result.push_back(line.line);
        }
    }
    return result;
}

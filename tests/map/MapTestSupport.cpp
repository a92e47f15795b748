#include "MapTestSupport.h"

#include "app/App.h"
#include "charts/DblBfrCanvas.h"

#include <QPainter>

#include <cmath>
#include <numbers>

App& mapTestApp() {
    static int argc = 1;
    static char name[] = "test_map";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static App* app = new App(argc, argv);
    return *app;
}

namespace {

// Position (east, north) at parameter s in [0, 1].
std::pair<double, double> shapeAt(TrackShape shape, double s) {
    const double pi = std::numbers::pi;
    switch (shape) {
    case TrackShape::Circle:
        return {std::sin(2 * pi * s), std::cos(2 * pi * s)};
    case TrackShape::Arc:
        return {std::sin(pi * s), std::cos(pi * s)};
    case TrackShape::FigureEight:
        return {std::sin(2 * pi * s), std::sin(2 * pi * s) * std::cos(2 * pi * s)};
    }
    return {};
}

} // namespace

std::shared_ptr<FakeAccelData> makeTrack(const TrackOptions& options) {
    std::vector<FakeSample> samples(static_cast<size_t>(options.samples));
    const double step = 1.0 / options.samples;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double s = static_cast<double>(i) * step;
        const auto [east, north] = shapeAt(options.shape, s);
        const auto [east2, north2] = shapeAt(options.shape, s + step / 2);
        FakeSample& sample = samples[i];
        sample.east = east;
        sample.north = north;
        sample.headingDeg = std::atan2(east2 - east, north2 - north) * 180.0 / std::numbers::pi;
        sample.longG = options.longG[i % options.longG.size()];
        sample.latG = options.latG;
        sample.mph = 40.0;
        sample.rpm = 3000 + static_cast<int32_t>(i);
    }
    // The first sample is the g reference: at rest.
    samples[0].longG = 0.0;
    samples[0].latG = 0.0;
    auto data = std::make_shared<FakeAccelData>();
    data->Fill(samples, {.samplesPerSecond = options.samplesPerSecond,
                         .measuredSpeed = true,
                         .position = options.position,
                         .rpm = true,
                         .title = options.title});
    data->UpdateMaximums();
    data->UpdateBeacons();
    return data;
}

std::shared_ptr<SessionEntry> makeEntry(std::shared_ptr<AccelData> data, bool useLocation, int32_t width,
                                        int32_t height) {
    auto entry = std::make_shared<SessionEntry>(std::move(data));
    entry->Prepared(true);
    entry->Resize(width, height);
    entry->SetUseLocationData(useLocation, width, height);
    return entry;
}

void FakeMapProvider::add(MapCanvas& map, std::shared_ptr<SessionEntry> entry, FolderItem file) {
    shown.push_back({&map, std::move(entry), std::move(file)});
}

std::shared_ptr<SessionEntry> FakeMapProvider::MapProviderGetSessionEntry(MapCanvas& map) {
    for (const Shown& s : shown) {
        if (s.map == &map) {
            return s.entry;
        }
    }
    return nullptr;
}

FolderItem FakeMapProvider::MapProviderGetSessionFile(MapCanvas& map) {
    for (const Shown& s : shown) {
        if (s.map == &map) {
            return s.file;
        }
    }
    return {};
}

MapRig::MapRig(std::shared_ptr<SessionEntry> e, FolderItem file)
    : map((mapTestApp(), std::make_unique<MapCanvas>())), entry(e) {
    provider.add(*map, std::move(e), std::move(file));
    map->SetProvider(&provider);
    map->FillVisibleArea();
}

QImage MapRig::render() {
    DblBfrCanvas* area = map->DrawArea();
    QImage image(area->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    area->PaintInto(g);
    return image;
}

DataPoint pointAt(double x, double y, double time, int32_t degAngle, double acceleration, double cornering) {
    DataPoint p;
    p.X = x;
    p.Y = y;
    p.time = time;
    p.setAngle(degAngle * std::numbers::pi / 180.0);
    p.degAngle = degAngle;
    p.acceleration = acceleration;
    p.cornering = cornering;
    return p;
}

// ---- Recording paint device ---------------------------------------------------------

class RecordingDevice::Engine : public QPaintEngine {
public:
    explicit Engine(RecordingDevice& device) : QPaintEngine(QPaintEngine::AllFeatures), mDevice(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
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
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

private:
    RecordingDevice& mDevice;
    QPen mPen;
    QBrush mBrush;
};

RecordingDevice::RecordingDevice() : mEngine(std::make_unique<Engine>(*this)) {}
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const {
    return mEngine.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const {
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
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default:
        return 1;
    }
}

std::vector<QLineF> RecordingDevice::linesOf(const QColor& color) const {
    std::vector<QLineF> result;
    for (const Line& line : lines) {
        if (line.color == color) {
            result.push_back(line.line);
        }
    }
    return result;
}

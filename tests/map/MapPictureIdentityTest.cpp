// The map draws its ribbon runs and lines together and only the visible part of the track; these tests hold
// the pixels to those of the plain drawing, one shape per call, on a whole-track picture.
#include "map/MapCanvas.h"
#include "map/SessionOverlays.h"
#include "map/TrackDrawing.h"

#include "MapTestSupport.h"
#include "core/widgets/DblBfrCanvas.h"
#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Laps of a figure eight that cross at its middle: three laps drifting outwards, so that
// their ribbons overlap in part, then the same three again on exactly the same line. The
// longitudinal g swings several times a lap with a phase of its own each lap, so
// overlapping laps differ in colour and the last lap drawn must win. The samples lie one
// to three pixels apart at scale 1.
std::vector<DataPoint> overlappingLaps(double scale) {
    constexpr int kLaps = 6;
    constexpr int kPerLap = 420;
    std::vector<DataPoint> points;
    for (int lap = 0; lap < kLaps; ++lap) {
        for (int i = 0; i < kPerLap; ++i) {
            const double s = double(i) / kPerLap;
            const double r = 70.0 + 4.0 * (lap % 3);
            const double x = 200.0 + 1.7 * r * std::sin(2 * kPi * s);
            const double y = 150.0 + 1.4 * r * std::sin(2 * kPi * s) * std::cos(2 * kPi * s);
            const double dx = 1.7 * r * std::cos(2 * kPi * s);
            const double dy = 1.4 * r * std::cos(4 * kPi * s);
            const double heading = std::atan2(dy, dx) + kPi / 2;
            const double time = lap * 42.0 + i * 0.1;
            DataPoint p =
                pointAt(x * scale, y * scale, time, static_cast<int32_t>(std::lround(heading * 180 / kPi)),
                        0.7 * std::sin(2 * kPi * (3 * s + 0.37 * lap)) + 0.05 * std::sin(i * 1.3),
                        1.4 * std::cos(2 * kPi * (2 * s + 0.2 * (lap % 3))));
            p.setAngle(heading);
            points.push_back(p);
        }
    }
    return points;
}

// What a drawing routine asked for, replayed one shape per call onto a picture: the
// pixels of the plain drawing. The map's routines draw every polygon before their lines.
void replayOneByOne(const RecordingDevice& shapes, QPainter& g) {
    g.setPen(Qt::NoPen);
    for (const RecordingDevice::Polygon& polygon : shapes.polygons) {
        g.setBrush(polygon.color);
        g.drawPolygon(polygon.points.toPolygon());
    }
    for (const RecordingDevice::Line& line : shapes.lines) {
        QPen pen(line.color, line.width);
        pen.setCapStyle(Qt::SquareCap);
        g.setPen(pen);
        g.drawLine(line.line.toLine());
    }
}

QImage blank(QSize size, qreal ratio, QImage::Format format, const QColor& fill) {
    QImage image(size * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count + (a.size() != b.size() ? 1 : 0);
}

TEST(MapPictureIdentity, TrackAndHighlightDrawnTogetherLeaveThePixelsOfOneShapePerCall) {
    struct Case {
        const char* name;
        double scale;
        QPoint offset;
        qreal ratio;
        bool trapezoid;
    };
    // The whole track at 100 %, the crossing at 800 %, a 2x screen, and rectangles.
    const Case cases[] = {
        {"100 %", 1.0, {0, 0}, 1.0, true},
        {"800 %", 8.0, {1400, 1050}, 1.0, true},
        {"100 % on a 2x screen", 1.0, {0, 0}, 2.0, true},
        {"800 % on a 2x screen", 8.0, {1400, 1050}, 2.0, true},
        {"rectangles", 1.0, {0, 0}, 1.0, false},
        {"rectangles at 800 %", 8.0, {1400, 1050}, 1.0, false},
    };
    const QSize size(420, 320);
    for (const Case& c : cases) {
        const std::vector<DataPoint> points = overlappingLaps(c.scale);
        const int32_t h = c.offset.x();
        const int32_t v = c.offset.y();

        // The whole track, as the map picture draws it.
        RecordingDevice shapes;
        {
            QPainter g(&shapes);
            TrackDrawing::DrawRibbon(points, g, h, v, c.trapezoid);
            TrackDrawing::DrawPath(points, g, h, v, true);
        }
        QImage expected = blank(size, c.ratio, QImage::Format_RGB16, Qt::white);
        QImage actual = expected;
        {
            QPainter g(&expected);
            replayOneByOne(shapes, g);
            QPainter a(&actual);
            TrackDrawing::DrawRibbon(points, a, h, v, c.trapezoid);
            TrackDrawing::DrawPath(points, a, h, v, true);
        }
        ASSERT_GT(shapes.polygons.size(), 2000u);
        EXPECT_EQ(differingPixels(actual, expected), 0) << c.name;

        // Three laps drawn as a highlight: onto a band, showing only where the band is.
        const TrackDrawing::Options options{.trapezoid = c.trapezoid, .secondTicks = true};
        const double from = 40.0;
        const double to = 160.0;
        RecordingDevice partShapes;
        {
            QPainter g(&partShapes);
            TrackDrawing::DrawPart(points, 10, std::nullopt, g, h, v, from, to, options);
        }
        QImage band = blank(size, c.ratio, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
        {
            QPainter g(&band);
            g.fillRect(QRect(QPoint(60, 40), QPoint(330, 250)), QColor(0x00, 0xFF, 0xFF));
        }
        QImage expectedPart = band;
        QImage actualPart = band;
        {
            QPainter g(&expectedPart);
            g.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            replayOneByOne(partShapes, g);
            QPainter a(&actualPart);
            a.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            TrackDrawing::DrawPart(points, 10, std::nullopt, a, h, v, from, to, options);
        }
        EXPECT_EQ(differingPixels(actualPart, expectedPart), 0) << c.name << ", highlight";
    }
}

TEST(MapPictureIdentity, TrackDrawnForOnePartLeavesThatPartAsTheWholeDrawingDoes) {
    const std::vector<DataPoint> points = overlappingLaps(1.0);
    const QSize size(420, 320);
    QImage whole(size, QImage::Format_RGB16);
    whole.fill(Qt::white);
    {
        QPainter g(&whole);
        TrackDrawing::DrawRibbon(points, g, 0, 0, true);
        TrackDrawing::DrawPath(points, g, 0, 0, true);
    }
    // Thin strips and small boxes across the ribbon and the path, where a piece that ends
    // just outside must still be drawn for the pixels it reaches inside.
    for (const QRect& part : {QRect(90, 60, 40, 30), QRect(200, 0, 1, 320), QRect(0, 150, 420, 1),
                              QRect(137, 111, 3, 3), QRect(301, 0, 6, 320), QRect(0, 203, 420, 5)}) {
        QImage drawn(size, QImage::Format_RGB16);
        drawn.fill(Qt::white);
        {
            QPainter g(&drawn);
            g.setClipRect(part);
            TrackDrawing::DrawRibbon(points, g, 0, 0, true, part);
            TrackDrawing::DrawPath(points, g, 0, 0, true, part);
        }
        EXPECT_EQ(differingPixels(drawn.copy(part), whole.copy(part)), 0)
            << part.x() << ", " << part.y() << " " << part.width() << " x " << part.height();
    }
}

// A provider that draws the current segment's highlight over the map, kept between
// paints as the session window keeps it.
class HighlightingProvider : public FakeMapProvider {
public:
    double segmentTime = 0.0;
    std::shared_ptr<SessionOverlays::Highlight> kept;

    void MapProviderEmbellishSession(MapCanvas& map, QPainter& g, const std::shared_ptr<SessionEntry>& entry,
                                     int32_t h, int32_t v) override {
        kept = SessionOverlays::Draw(map, g, *entry, segmentTime, h, v, kept, true);
    }
};

class MapPictureScrollTest : public ::testing::Test, private WithMapTestApp {
protected:
    ScopedPrefs prefs;
};

// The screen image of the map against the whole zoomed track drawn in one picture, cut at
// the scroll values, with the highlight drawn over it. The car marker is left out of the
// comparison: it is drawn over both alike.
TEST_F(MapPictureScrollTest, ScrolledMapShowsTheWholeTrackPictureAtItsScrollValues) {
    // Three laps on one line, their colours shifted lap by lap (400 samples a lap against
    // a g pattern of 7), with beacon segments for the highlight.
    auto entry = makeEntry(makeTrack({.shape = TrackShape::FigureEight,
                                      .samples = 1200,
                                      .latG = 0.9,
                                      .longG = {0.5, 0.2, -0.1, -0.6, -0.3, 0.05, 0.3},
                                      .straights = 4,
                                      .laps = 3}));
    HighlightingProvider provider;
    auto map = std::make_unique<MapCanvas>();
    provider.add(*map, entry);
    map->SetProvider(&provider);
    map->FillVisibleArea();
    provider.segmentTime = 95.0;

    const auto expectSameAsWholePicture = [&](const char* step) {
        const QImage shown = renderDrawArea(*map);
        const RealRect area = entry->Area();
        const int32_t h = map->HScroll()->value();
        const int32_t v = map->VScroll()->value();
        QImage whole(area.iWidth(), area.iHeight(), QImage::Format_RGB16);
        whole.fill(Qt::white);
        {
            QPainter g(&whole);
            TrackDrawing::DrawSession(*entry, g, area.iLeft(), area.iTop(), true, true);
        }
        QImage expected(shown.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter g(&expected);
            const QSize part(std::min(area.iWidth(), shown.width()),
                             std::min(area.iHeight(), shown.height()));
            g.drawImage(QPoint(0, 0), whole.copy(QRect(QPoint(h, v), part)));
            SessionOverlays::Draw(*map, g, *entry, provider.segmentTime, h, v, nullptr, true);
        }
        const DataPoint m = *entry->GetTimePoint(provider.markerTime);
        const QRect marker(static_cast<int>(std::lround(m.X)) - h - 6,
                           static_cast<int>(std::lround(m.Y)) - v - 6, 13, 13);
        QImage actual = shown;
        for (QImage* image : {&actual, &expected}) {
            QPainter g(image);
            g.fillRect(marker, Qt::magenta);
        }
        EXPECT_EQ(differingPixels(actual, expected), 0) << step << " at " << h << ", " << v;
    };

    expectSameAsWholePicture("100 %");
    map->SetZoom(800);
    provider.kept = nullptr; // the window drops its highlights when it zooms
    map->HScroll()->setValue(map->HScroll()->maximum() / 2);
    map->VScroll()->setValue(map->VScroll()->maximum() / 2);
    expectSameAsWholePicture("800 %");
    struct Step {
        const char* name;
        int dx;
        int dy;
    };
    const int width = map->DrawArea()->width();
    for (const Step& s :
         {Step{"right", 37, 0}, Step{"down", 0, 23}, Step{"up and left", -51, -64}, Step{"one pixel", 1, 0},
          Step{"more than a page", width + 5, 0}, Step{"back", -width / 2, 11}}) {
        map->HScroll()->setValue(map->HScroll()->value() + s.dx);
        map->VScroll()->setValue(map->VScroll()->value() + s.dy);
        expectSameAsWholePicture(s.name);
    }
}

} // namespace

/*
 * Stores the owner's two car hooks, each with the context that is passed back to it, and draws the
 * car marker. Choose forwards a menu index to the change hook only when that hook is set and the
 * index lies inside the car list. DrawMarker is static and needs no instance. It turns a six-point
 * bar to the point's angle and moves it to the point minus the scroll values. It fills the bar
 * only once the playback time is past zero, then draws two concentric discs over it.
 */
#include "map/MapCar.h"

#include "analysis/DataPoint.h"
#include "analysis/SessionEntry.h"
#include "core/IntegerMath.h"
#include "map/TrackDrawing.h"

#include <QColor>
#include <QPainter>

using IntegerMath::IRound;

namespace {

// Colours of the car marker: bar, outer disc, inner disc.
struct MarkerColors {
    QColor bar;
    QColor outer;
    QColor inner;
};
const MarkerColors kCurrentMarker{QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0x00),
                                  QColor(0xFF, 0xFF, 0x40)};
const MarkerColors kOtherMarker{QColor(0x20, 0x20, 0x20), QColor(0x20, 0x20, 0x20), QColor(0x80, 0xFF, 0x80)};

// The bar across the track at the car, along the x axis before it is turned.
const std::vector<Point2D> kMarkerBar{{-15, -2}, {15, -2}, {18, 0}, {15, 2}, {-15, 2}, {-18, 0}};

void fillOval(QPainter& g, const QColor& color, int32_t x, int32_t y, int32_t size) {
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    g.drawEllipse(x, y, size, size);
}

} // namespace

MapCar::MapCar() = default;

MapCar::~MapCar() = default;

void MapCar::SetChangeCurrentCarDelegate(const ChangeDelegate& delegate, const Context& context) {
    mChange = delegate;
    mChangeContext = context;
}

void MapCar::SetGetCurrentCarDelegate(const GetDelegate& delegate, const Context& context) {
    mGet = delegate;
    mGetContext = context;
}

void MapCar::Choose(int32_t menuIndex) {
    if (!mChange || menuIndex < 0 || static_cast<size_t>(menuIndex) >= mCars.size()) {
        return;
    }
    mChange(mChangeContext, mCars[static_cast<size_t>(menuIndex)]);
}

void MapCar::DrawMarker(QPainter& g, const DataPoint& point, double time, bool currentSession,
                        QPoint scroll) {
    const MarkerColors& colors = currentSession ? kCurrentMarker : kOtherMarker;
    const int32_t h = scroll.x();
    const int32_t v = scroll.y();
    if (time > 0.0) {
        std::vector<Point2D> bar = kMarkerBar;
        // The template is copied so the shared constant stays unturned. The bar is turned before
        // it is shifted, so it pivots around the car rather than around the map origin.
        TrackDrawing::RotatePoints(bar, point.angle());
        for (Point2D& p : bar) {
            p.X += IRound(point.X) - h;
            p.Y += IRound(point.Y) - v;
        }
        TrackDrawing::FillPolygon(g, TrackDrawing::Point2DToPolyPointIntArray(bar), colors.bar);
    }
    // Both discs are centred on the car. For example, point (100.4, 50) with scroll (20, 10) puts
    // the 11 px disc at (75, 35), centred on (80, 40), and the 7 px disc at (77, 37).
    fillOval(g, colors.outer, IRound(point.X - 5 - h), IRound(point.Y - 5 - v), 11);
    fillOval(g, colors.inner, IRound(point.X - 3 - h), IRound(point.Y - 3 - v), 7);
}

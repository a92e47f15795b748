#include "map/SessionOverlays.h"

#include "analysis/SessionEntry.h"
#include "core/InfoPoint.h"
#include "core/IntegerMath.h"
#include "map/MapCanvas.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using IntegerMath::IRound;

namespace {

const QColor kMarkerFill(0x80, 0xFF, 0xFF);
const QColor kMarkerOutline(0x40, 0x40, 0x00);
const QColor kHighlight(0x00, 0xFF, 0xFF);
constexpr double kBandHalfWidth = 20.0;

// The band's offset across the track at a point: 20 px along (cos, sin) of its heading.
QPoint bandOffset(const DataPoint& p) {
    return {IRound(std::cos(p.angle()) * kBandHalfWidth), IRound(std::sin(p.angle()) * kBandHalfWidth)};
}

// The four maximum-g triangles, in drawing order, around (0, 0).
struct MaximumMarker {
    SessionEntry::InfoPointPtr (SessionEntry::*maximum)() const;
    QPointF vertices[3];
};
const MaximumMarker kMaximumMarkers[] = {
    {&SessionEntry::MaxAccel, {{0, -8}, {-6, 6}, {6, 6}}},
    {&SessionEntry::MaxBraking, {{-6, -6}, {6, -6}, {0, 8}}},
    {&SessionEntry::MaxRight, {{-8, 0}, {6, -6}, {6, 6}}},
    {&SessionEntry::MaxLeft, {{-6, -6}, {8, 0}, {-6, 6}}},
};

// Every marker, or with a segment only those whose time lies in it.
void drawMarkers(QPainter& g, SessionEntry& entry, int32_t h, int32_t v,
                 const std::vector<DataPoint>* inside) {
    g.save();
    for (const MaximumMarker& marker : kMaximumMarkers) {
        const SessionEntry::InfoPointPtr m = (entry.*marker.maximum)();
        if (!m) {
            continue;
        }
        if (inside && (inside->size() < 2 || m->time < (*inside)[0].time || (*inside)[1].time < m->time)) {
            continue;
        }
        std::optional<DataPoint> p = entry.GetTimePoint(m->time);
        if (!p) {
            continue;
        }
        p->AdjustPoint(-h, -v);
        QPolygon triangle;
        for (const QPointF& vertex : marker.vertices) {
            triangle << QPoint(IRound(p->X + vertex.x()), IRound(p->Y + vertex.y()));
        }
        g.setPen(Qt::NoPen);
        g.setBrush(kMarkerFill);
        g.drawPolygon(triangle);
        g.setPen(QPen(kMarkerOutline, 2));
        g.setBrush(Qt::NoBrush);
        g.drawPolygon(triangle);
    }
    g.restore();
}

// The bounding box of the band from S to E, each step widening it by the point's two edges.
QRect bandBox(SessionEntry& entry, const DataPoint& start, const DataPoint& end, double tolerance) {
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    const auto widen = [&](const DataPoint& q, bool first) {
        const QPoint d = bandOffset(q);
        const int32_t lowX = IntegerMath::IMin(q.X + d.x(), q.X - d.x());
        const int32_t highX = IntegerMath::IMax(q.X + d.x(), q.X - d.x());
        const int32_t lowY = IntegerMath::IMin(q.Y + d.y(), q.Y - d.y());
        const int32_t highY = IntegerMath::IMax(q.Y + d.y(), q.Y - d.y());
        minX = first ? lowX : std::min(minX, lowX);
        maxX = first ? highX : std::max(maxX, highX);
        minY = first ? lowY : std::min(minY, lowY);
        maxY = first ? highY : std::max(maxY, highY);
    };
    std::optional<DataPoint> q = start;
    widen(*q, true);
    while (tolerance < std::abs(q->time - end.time)) {
        q = entry.GetNextTimePoint(q->time);
        if (!q) {
            break;
        }
        widen(*q, false);
    }
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY)).adjusted(0, 0, -1, -1);
}

// Fills the band from S to E with the painter's brush, one quadrilateral per step, each far edge across its
// own point's heading.
void DrawSegmentHilite(QPainter& g, SessionEntry& entry, const DataPoint& start, const DataPoint& end,
                       int32_t x0, int32_t y0) {
    QPoint d = bandOffset(start);
    QPoint a(IRound(start.X + d.x() - x0), IRound(start.Y + d.y() - y0));
    QPoint b(IRound(start.X - d.x() - x0), IRound(start.Y - d.y() - y0));
    std::optional<DataPoint> q = entry.GetNextTimePoint(start.time);
    while (q) {
        d = bandOffset(*q);
        const QPoint c(IRound(q->X - d.x() - x0), IRound(q->Y - d.y() - y0));
        const QPoint dd(IRound(q->X + d.x() - x0), IRound(q->Y + d.y() - y0));
        const QPoint quad[4] = {a, b, c, dd};
        g.drawPolygon(quad, 4);
        a = dd;
        b = c;
        q = entry.GetNextTimePoint(q->time);
        if (q && end.time < q->time) {
            break;
        }
    }
}

} // namespace

std::shared_ptr<SessionOverlays::Highlight>
SessionOverlays::Draw(MapCanvas& map, QPainter& g, SessionEntry& entry, double time, int32_t hScroll,
                      int32_t vScroll, std::shared_ptr<Highlight> kept, bool keep) {
    // Every marker under the highlight, then those of the current segment over it.
    drawMarkers(g, entry, hScroll, vScroll, nullptr);
    kept = DrawCurrentSegment(map, g, entry, time, hScroll, vScroll, std::move(kept), keep);
    const std::vector<DataPoint> segment = entry.FindSegmentBoundaryEntries(time);
    drawMarkers(g, entry, hScroll, vScroll, &segment);
    return kept;
}

std::shared_ptr<SessionOverlays::Highlight>
SessionOverlays::DrawCurrentSegment(MapCanvas& map, QPainter& g, SessionEntry& entry, double time, int32_t h,
                                    int32_t v, std::shared_ptr<Highlight> kept, bool keep) {
    const std::vector<DataPoint> segment = entry.FindSegmentBoundaryEntries(time);
    if (segment.size() < 2) {
        return keep ? kept : nullptr;
    }
    const DataPoint& start = segment[0];
    const DataPoint& end = segment[1];
    const double tolerance = 0.5 / entry.SamplesPerSecond();
    if (keep && !(kept && std::abs(kept->segmentStart - start.time) < tolerance)) {
        kept = nullptr;
        const QRect box = bandBox(entry, start, end, tolerance);
        const qreal ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
        // A box without area (a one-point segment along an axis) has nothing to draw: kept as a null picture.
        auto highlight = std::make_shared<Highlight>(Highlight{start.time, box.left(), box.top(), QImage()});
        if (!box.isEmpty()) {
            highlight->picture = QImage(qRound(box.width() * ratio), qRound(box.height() * ratio),
                                        QImage::Format_ARGB32_Premultiplied);
        }
        if (box.isEmpty() || !highlight->picture.isNull()) {
            kept = highlight;
        }
        if (!highlight->picture.isNull()) {
            QImage& picture = highlight->picture;
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter pg(&picture);
            pg.setPen(Qt::NoPen);
            pg.setBrush(kHighlight);
            DrawSegmentHilite(pg, entry, start, end, box.left(), box.top());
            // The track shows only where the band is.
            pg.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            map.DrawSessionPart(entry, pg, box.left(), box.top(), start.time, end.time);
        }
    }
    if (keep && kept) {
        if (!kept->picture.isNull()) {
            g.drawImage(QPointF(kept->left - h, kept->top - v), kept->picture);
        }
        return kept;
    }
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(kHighlight);
    DrawSegmentHilite(g, entry, start, end, h, v);
    map.DrawSessionPart(entry, g, h, v, start.time, end.time);
    g.restore();
    return nullptr;
}

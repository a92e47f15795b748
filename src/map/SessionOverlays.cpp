#include "map/SessionOverlays.h"

#include "analysis/SessionEntry.h"
#include "core/InfoPoint.h"
#include "core/IntegerMath.h"
#include "core/widgets/DblBfrCanvas.h"
#include "map/MapCanvas.h"
#include "map/TrackDrawing.h"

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

QRect pieceBox(const SessionOverlays::BandPiece& piece) {
    const auto [left, right] = std::minmax({piece[0].x(), piece[1].x(), piece[2].x(), piece[3].x()});
    const auto [top, bottom] = std::minmax({piece[0].y(), piece[1].y(), piece[2].y(), piece[3].y()});
    return {QPoint(left, top), QPoint(right, bottom)};
}

// The box of a point's two band edges, each cut to whole pixels.
QRect edgeBox(const DataPoint& p) {
    const QPoint d = bandOffset(p);
    return {QPoint(IntegerMath::IMin(p.X + d.x(), p.X - d.x()), IntegerMath::IMin(p.Y + d.y(), p.Y - d.y())),
            QPoint(IntegerMath::IMax(p.X + d.x(), p.X - d.x()), IntegerMath::IMax(p.Y + d.y(), p.Y - d.y()))};
}

// The highlight of the segment from S to E: its band, one quadrilateral per step, each far edge across its own
// point's heading (the first step after S is taken even when its point lies past E), and the box the band is
// shown in, from the points' edges.
std::shared_ptr<SessionOverlays::Highlight> highlightOf(SessionEntry& entry, const DataPoint& start,
                                                        const DataPoint& end) {
    const auto edges = [](const DataPoint& p) {
        const QPoint d = bandOffset(p);
        return std::pair{QPoint(IRound(p.X + d.x()), IRound(p.Y + d.y())),
                         QPoint(IRound(p.X - d.x()), IRound(p.Y - d.y()))};
    };
    auto highlight = std::make_shared<SessionOverlays::Highlight>();
    highlight->segmentStart = start.time;
    QRect box = edgeBox(start);
    auto [a, b] = edges(start);
    std::optional<DataPoint> q = entry.GetNextTimePoint(start.time);
    while (q) {
        const auto [d, c] = edges(*q);
        highlight->band.push_back({a, b, c, d});
        box |= edgeBox(*q);
        a = d;
        b = c;
        q = entry.GetNextTimePoint(q->time);
        if (q && end.time < q->time) {
            break;
        }
    }
    if (!highlight->band.empty()) {
        highlight->box = box.adjusted(0, 0, -1, -1);
    }
    return highlight;
}

// Fills the pieces of the band that touch `visible` in the highlight's colour.
void drawBand(QPainter& g, const std::vector<SessionOverlays::BandPiece>& band, const QRect& visible) {
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(kHighlight);
    for (const SessionOverlays::BandPiece& piece : band) {
        if (pieceBox(piece).intersects(visible)) {
            g.drawPolygon(piece.data(), 4);
        }
    }
    g.restore();
}

} // namespace

std::shared_ptr<SessionOverlays::Highlight>
SessionOverlays::Draw(MapCanvas& map, QPainter& g, SessionEntry& entry, double time, int32_t hScroll,
                      int32_t vScroll, std::shared_ptr<Highlight> kept, bool keep) {
    // Every marker under the highlight, then those of the current segment over it.
    drawMarkers(g, entry, hScroll, vScroll, nullptr);
    kept = DrawCurrentSegment(map, g, entry, time, QPoint(hScroll, vScroll), std::move(kept), keep);
    const std::vector<DataPoint> segment = entry.FindSegmentBoundaryEntries(time);
    drawMarkers(g, entry, hScroll, vScroll, &segment);
    return kept;
}

std::shared_ptr<SessionOverlays::Highlight>
SessionOverlays::DrawCurrentSegment(MapCanvas& map, QPainter& g, SessionEntry& entry, double time, QPoint scroll,
                                    std::shared_ptr<Highlight> kept, bool keep) {
    const std::vector<DataPoint> segment = entry.FindSegmentBoundaryEntries(time);
    if (segment.size() < 2) {
        return keep ? kept : nullptr;
    }
    const DataPoint& start = segment[0];
    const DataPoint& end = segment[1];
    if (!(kept && std::abs(kept->segmentStart - start.time) < 0.5 / entry.SamplesPerSecond())) {
        kept = highlightOf(entry, start, end);
    }
    const QRect view(scroll, map.DrawArea()->size());
    const QRect shownBand = kept->box & view;
    if (shownBand.isEmpty()) {
        return keep ? kept : nullptr;
    }
    // The band and over it the segment's track, which shows only where the band is: in map pixels. The
    // segment's track is taken when first drawn, on this thread: large parts are drawn on several threads.
    const Highlight& highlight = *kept;
    std::optional<TrackDrawing::TrackPart> segmentTrack;
    const auto takeSegmentTrack = [&] {
        if (!segmentTrack) {
            segmentTrack.emplace(entry, start.time, end.time, TrackDrawing::Options::FromPrefs());
        }
    };
    const auto drawPart = [&](QPainter& pg, const QRect& part) {
        drawBand(pg, highlight.band, part);
        pg.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        segmentTrack->Draw(pg, 0, 0, part);
    };
    const ScrolledPicture::Drawing drawHighlight{drawPart, [&](QPainter&) { takeSegmentTrack(); }, true};
    if (keep) {
        ScrolledPicture& picture = kept->shown;
        const qreal ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
        if (picture.IsNull() || picture.View().size() != view.size() ||
            picture.Picture().devicePixelRatio() != ratio) {
            picture = ScrolledPicture(view.size(), ratio,
                                      {.format = QImage::Format_ARGB32_Premultiplied,
                                       .background = Qt::transparent,
                                       .extent = highlight.box},
                                      scroll, drawHighlight);
        } else {
            picture.ScrollTo(scroll, drawHighlight);
        }
        if (!picture.IsNull()) {
            picture.DrawOnto(g, shownBand.translated(-scroll));
            return kept;
        }
    }
    takeSegmentTrack();
    g.save();
    g.translate(-scroll.x(), -scroll.y());
    drawBand(g, highlight.band, view);
    segmentTrack->Draw(g, 0, 0, view);
    g.restore();
    return keep ? kept : nullptr;
}

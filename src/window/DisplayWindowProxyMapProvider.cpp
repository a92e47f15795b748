/*
 * Answers the map canvases' provider callbacks: which session and file a map shows, the zoom, the
 * marker time, and the overlays drawn over the track. MapProviderEmbellishSession draws the
 * maximum-g triangles in two passes around DrawCurrentSegment, which highlights the segment
 * holding the current playback time. The highlight is rendered into an image and kept in the map
 * cache's dictionary for that map, under the session's title, with its start time and offset. It
 * is reused until the segment start moves, and MapProviderClearCacheData drops it.
 * MapProviderSetSessionFile carries a moved session file into the pair, the titles and the table.
 */
#include "window/DisplayWindowProxy.h"

#include "core/InfoPoint.h"
#include "core/IntegerMath.h"
#include "core/NotificationCenter.h"
#include "map/MapCache.h"
#include "map/MapCanvas.h"
#include "map/SessionFileMover.h"
#include "table/DataViewCanvas.h"
#include "window/DisplayWindow.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

using IntegerMath::IRound;

namespace {

const QColor kMarkerFill(0x80, 0xFF, 0xFF);
const QColor kMarkerOutline(0x40, 0x40, 0x00);
const QColor kHighlight(0x00, 0xFF, 0xFF);
// How far, in pixels, the band reaches on each side of the track.
constexpr double kBandHalfWidth = 20.0;

// Keys of the per-session highlight dictionary in the map cache.
const QString kSegmentStart = QStringLiteral("segmentStart");
const QString kLeft = QStringLiteral("left");
const QString kTop = QStringLiteral("top");
const QString kPicture = QStringLiteral("picture");

// The band's offset across the track at a point: 20 px along (cos, sin) of its heading.
QPoint bandOffset(const DataPoint& p) {
    // Rounded to whole pixels; an angle of 0 gives (20, 0) and an angle of π/2 gives (0, 20).
    return {IRound(std::cos(p.angle()) * kBandHalfWidth), IRound(std::sin(p.angle()) * kBandHalfWidth)};
}

// The four maximum-g triangles, in drawing order, around (0, 0).
struct MaximumMarker {
    // Pointer to the SessionEntry getter that returns this maximum.
    SessionEntry::InfoPointPtr (SessionEntry::*maximum)() const;
    // Vertex offsets in pixels from the marker's point; each tip is the vertex 8 px from the
    // centre.
    QPointF vertices[3];
};
// Drawn in this order, so a later triangle overlaps an earlier one at the same place.
const MaximumMarker kMaximumMarkers[] = {
    {&SessionEntry::MaxAccel, {{0, -8}, {-6, 6}, {6, 6}}},
    {&SessionEntry::MaxBraking, {{-6, -6}, {6, -6}, {0, 8}}},
    {&SessionEntry::MaxRight, {{-8, 0}, {6, -6}, {6, 6}}},
    {&SessionEntry::MaxLeft, {{-6, -6}, {8, 0}, {-6, 6}}},
};

// The ${TITLE} placeholder is replaced by the session's title.
QString mapHelpTag(const QString& title) {
    return QStringLiteral("This is the session map for the session '${TITLE}'.")
        .replace(QStringLiteral("${TITLE}"), title);
}

// The bounding box of the band from S to E, each step widening it by the point's two edges.
QRect bandBox(SessionEntry& entry, const DataPoint& start, const DataPoint& end, double tolerance) {
    // These zeros are overwritten by the first call to widen.
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    const auto widen = [&](const DataPoint& q, bool first) {
        const QPoint d = bandOffset(q);
        // Both signs of the offset are taken, because the band's two edges at q lie on opposite
        // sides of the point.
        const int32_t lowX = IntegerMath::IMin(q.X + d.x(), q.X - d.x());
        const int32_t highX = IntegerMath::IMax(q.X + d.x(), q.X - d.x());
        const int32_t lowY = IntegerMath::IMin(q.Y + d.y(), q.Y - d.y());
        const int32_t highY = IntegerMath::IMax(q.Y + d.y(), q.Y - d.y());
        minX = first ? lowX : std::min(minX, lowX);
        maxX = first ? highX : std::max(maxX, highX);
        minY = first ? lowY : std::min(minY, lowY);
        maxY = first ? highY : std::max(maxY, highY);
    };
    // Walks forward one sample at a time from the start until a point lies within tolerance of the
    // end's time, or the points run out.
    std::optional<DataPoint> q = start;
    widen(*q, true);
    while (tolerance < std::abs(q->time - end.time)) {
        q = entry.GetNextTimePoint(q->time);
        if (!q) {
            break;
        }
        widen(*q, false);
    }
    // A QRect built from two corners includes both of them, so the adjustment trims one pixel on
    // the right and the bottom. Corners (0,0) and (10,5) give a 10 by 5 box, and equal x values
    // give a width of 0.
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY)).adjusted(0, 0, -1, -1);
}

} // namespace

// Only the highlight of that session in that map goes: the window's layout key stays, so
// that a refit of one map does not make the next tiling refit every map again.
void DisplayWindowProxy::MapProviderClearCacheData(MapCanvas& map,
                                                   const std::shared_ptr<SessionEntry>& entry) {
    // IndexOfMap is negative for a map that is not one of this window's.
    const int32_t index = IndexOfMap(map);
    if (index < 0 || !entry) {
        return;
    }
    // The cache may have no dictionary for this map, so it is checked before use.
    const DictionaryPtr maps = mMapCache->GetCacheDict(index);
    if (maps && maps->HasKey(entry->Title())) {
        maps->Remove(entry->Title());
    }
}

void DisplayWindowProxy::MapProviderEmbellishSession(MapCanvas& map, QPainter& g,
                                                     const std::shared_ptr<SessionEntry>& entry,
                                                     int32_t hScroll, int32_t vScroll) {
    if (!entry) {
        return;
    }
    // The segment is looked up once and used by both passes.
    const std::vector<DataPoint> segment = entry->FindSegmentBoundaryEntries(GetCurrentTimeInSession());
    // Pass 1 draws every marker under the highlight; pass 2 those of the current segment
    // over it.
    for (int pass = 1; pass <= 2; ++pass) {
        // Saved and restored around each pass, so the marker pen and brush do not reach
        // DrawCurrentSegment.
        g.save();
        for (const MaximumMarker& marker : kMaximumMarkers) {
            const SessionEntry::InfoPointPtr m = ((*entry).*marker.maximum)();
            if (!m) {
                continue;
            }
            // Pass 2 keeps only the markers whose time lies within the segment, ends included;
            // with fewer than two boundary points it draws none.
            if (pass == 2 && (segment.size() < 2 || m->time < segment[0].time || segment[1].time < m->time)) {
                continue;
            }
            std::optional<DataPoint> p = entry->GetTimePoint(m->time);
            if (!p) {
                continue;
            }
            // Map coordinates are shifted by the scroll into view coordinates.
            p->AdjustPoint(-hScroll, -vScroll);
            QPolygon triangle;
            for (const QPointF& v : marker.vertices) {
                triangle << QPoint(IRound(p->X + v.x()), IRound(p->Y + v.y()));
            }
            // Filled first with no outline, then outlined 2 px wide with no fill.
            g.setPen(Qt::NoPen);
            g.setBrush(kMarkerFill);
            g.drawPolygon(triangle);
            g.setPen(QPen(kMarkerOutline, 2));
            g.setBrush(Qt::NoBrush);
            g.drawPolygon(triangle);
        }
        g.restore();
        if (pass == 1) {
            DrawCurrentSegment(map, g, entry, hScroll, vScroll);
        }
    }
}

double DisplayWindowProxy::MapProviderGetMarkerTime() {
    return GetCurrentTimeInSession();
}

std::shared_ptr<SessionEntry> DisplayWindowProxy::MapProviderGetSessionEntry(MapCanvas& map) {
    const int32_t index = IndexOfMap(map);
    // Unknown maps get a null session.
    return index < 0 ? nullptr : mMapSessionEntryPairs[index].mSessionEntry;
}

FolderItem DisplayWindowProxy::MapProviderGetSessionFile(MapCanvas& map) {
    const int32_t index = IndexOfMap(map);
    return index < 0 ? FolderItem() : mMapSessionEntryPairs[index].mFolderItem;
}

double DisplayWindowProxy::MapProviderGetZoom() {
    return ZoomSliderValue();
}

bool DisplayWindowProxy::MapProviderIsCurrentEntry(MapCanvas& map) {
    // Bounds are checked before indexing; -1 or an index past the end means that no map is
    // current.
    return mCurrentEntry >= 0 && mCurrentEntry < GetNumSessionEntries() &&
           mMapSessionEntryPairs[mCurrentEntry].mMap == &map;
}

// The first two parameters are not used; the moved map comes from the notification's dictionary
// via SessionFileMover.
void DisplayWindowProxy::MapProviderSetSessionFile(const QString&, const Value&, const DictionaryPtr& info) {
    MapCanvas* map = SessionFileMover::MovedMap(info);
    if (!map || !mDisplayWindow) {
        return;
    }
    const FolderItem file =
        FolderItem::FromURLPath(info->Lookup(NotificationCenter::kFileMovedNewFileURL).toString());
    // Every pair whose map is the moved one takes the new file, title and help tag, and its table
    // row gets the new title.
    for (size_t i = 0; i < mMapSessionEntryPairs.size(); ++i) {
        MapSessionEntryPair& pair = mMapSessionEntryPairs[i];
        if (pair.mMap != map) {
            continue;
        }
        pair.mFolderItem = file;
        pair.mSessionEntry->SetTitle(file.Name());
        map->SetHelpTag(mapHelpTag(pair.mSessionEntry->Title()));
        window().DataViewCanvas1()->SetTitle(static_cast<int32_t>(i), pair.mSessionEntry->Title());
    }
    // The window title follows the session only while the window shows a single session.
    if (mMapSessionEntryPairs.size() == 1) {
        window().setWindowTitle(mMapSessionEntryPairs[0].mSessionEntry->Title());
    }
}

// The highlight of the current segment, rendered once per segment into a picture that
// the window's map cache keeps under the session's title, masked to the band, with the
// segment's track drawn over the band.
void DisplayWindowProxy::DrawCurrentSegment(MapCanvas& map, QPainter& g,
                                            const std::shared_ptr<SessionEntry>& entry, int32_t h,
                                            int32_t v) {
    const std::vector<DataPoint> segment = entry->FindSegmentBoundaryEntries(GetCurrentTimeInSession());
    if (segment.size() < 2) {
        return;
    }
    const DataPoint& start = segment[0];
    const DataPoint& end = segment[1];
    // Half a sample interval, e.g. 0.05 s at 10 samples per second; times closer than this count
    // as the same sample.
    const double tolerance = 0.5 / entry->SamplesPerSecond();
    const int32_t index = IndexOfMap(map);
    // A map with no cache dictionary leaves e null, so the highlight is drawn straight onto the
    // map.
    const DictionaryPtr maps = index < 0 ? nullptr : mMapCache->GetCacheDict(index);
    DictionaryPtr e;
    if (maps) {
        // A missing entry, or one that is not a dictionary, is replaced by a fresh dictionary.
        if (!maps->HasKey(entry->Title()) || !maps->Value(entry->Title()).toDictionary()) {
            maps->SetValue(entry->Title(), Value(Dictionary::Create()));
        }
        e = maps->Value(entry->Title()).toDictionary();
    }
    const auto cached = [&] {
        // A hit needs all four keys and a cached start time within tolerance of this segment's
        // start.
        return e && e->HasKey(kSegmentStart) && e->HasKey(kLeft) && e->HasKey(kTop) && e->HasKey(kPicture) &&
               std::abs(e->Value(kSegmentStart).toDouble() - start.time) < tolerance;
    };
    if (e && !cached()) {
        // Old keys are removed first, so a render that fails below leaves no stale picture behind.
        for (const QString& key : {kSegmentStart, kLeft, kTop, kPicture}) {
            if (e->HasKey(key)) {
                e->Remove(key);
            }
        }
        const QRect box = bandBox(*entry, start, end, tolerance);
        // The image is sized in device pixels; a 30 by 20 box at ratio 2 becomes 60 by 40 pixels.
        const qreal ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
        // A box without area (a one-point segment along an axis) has nothing to draw:
        // cached as an empty picture.
        auto picture = std::make_shared<QImage>();
        if (!box.isEmpty()) {
            *picture = QImage(qRound(box.width() * ratio), qRound(box.height() * ratio),
                              QImage::Format_ARGB32_Premultiplied);
            if (picture->isNull()) {
                e = nullptr; // no memory for it: draw straight onto the map below
            } else {
                picture->setDevicePixelRatio(ratio);
                picture->fill(Qt::transparent);
                QPainter pg(picture.get());
                pg.setPen(Qt::NoPen);
                pg.setBrush(kHighlight);
                // Drawn relative to the box's top-left corner, so the band lands at the image's
                // origin.
                DrawSegmentHilite(pg, entry, start, end, box.left(), box.top());
                // The track shows only where the band is.
                pg.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                map.DrawSessionPart(*entry, pg, box.left(), box.top(), start.time, end.time);
            }
        }
        // An empty picture is cached as well, so an empty box is not worked out again on each
        // paint.
        if (e) {
            e->SetValue(kSegmentStart, start.time);
            e->SetValue(kLeft, box.left());
            e->SetValue(kTop, box.top());
            e->SetValue(kPicture, Value::fromObject(picture));
        }
    }
    if (e) {
        const std::shared_ptr<QImage> picture = e->Value(kPicture).toObject<QImage>();
        if (picture && !picture->isNull()) {
            // The box corner is stored in map coordinates and shifted here by the current scroll.
            g.drawImage(QPointF(e->Value(kLeft).toInt32() - h, e->Value(kTop).toInt32() - v), *picture);
        }
        return;
    }
    // Without a cache entry, the band and track are painted straight into g at the scroll offsets.
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(kHighlight);
    DrawSegmentHilite(g, entry, start, end, h, v);
    map.DrawSessionPart(*entry, g, h, v, start.time, end.time);
    g.restore();
}

// Fills the band from S to E with the painter's brush, one quadrilateral per step, each
// far edge across its own point's heading.
void DisplayWindowProxy::DrawSegmentHilite(QPainter& g, const std::shared_ptr<SessionEntry>& entry,
                                           const DataPoint& start, const DataPoint& end, int32_t x0,
                                           int32_t y0) {
    // a and b are the start's two band edges; a is on the + side and b on the − side.
    QPoint d = bandOffset(start);
    QPoint a(IRound(start.X + d.x() - x0), IRound(start.Y + d.y() - y0));
    QPoint b(IRound(start.X - d.x() - x0), IRound(start.Y - d.y() - y0));
    std::optional<DataPoint> q = entry->GetNextTimePoint(start.time);
    while (q) {
        d = bandOffset(*q);
        // c and dd are q's edges, taken in the order a, b, c, dd, so the quadrilateral's sides do
        // not cross.
        const QPoint c(IRound(q->X - d.x() - x0), IRound(q->Y - d.y() - y0));
        const QPoint dd(IRound(q->X + d.x() - x0), IRound(q->Y + d.y() - y0));
        const QPoint quad[4] = {a, b, c, dd};
        g.drawPolygon(quad, 4);
        // The next quadrilateral starts at this point's edges, so neighbours share an edge and
        // leave no gap.
        a = dd;
        b = c;
        q = entry->GetNextTimePoint(q->time);
        // Points up to the end's time are drawn and the loop stops at the first one beyond it; a
        // start with no next point draws nothing.
        if (q && end.time < q->time) {
            break;
        }
    }
}

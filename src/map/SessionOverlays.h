#pragma once

#include "map/ScrolledPicture.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MapCanvas;
class QPainter;
class SessionEntry;

// What a session window draws over a session's track map: the four maximum-g markers (triangles pointing the
// way of the g) and the band highlighting the beacon segment that holds the playback time, the segment's
// track drawn again over the band. Markers inside the current segment are drawn again over the band.
class SessionOverlays {
public:
    // One quadrilateral of the band, in map pixels.
    using BandPiece = std::array<QPoint, 4>;
    // The highlight of one segment: its band, worked out once, and the picture of the part the map shows,
    // at the map's pixel density, masked to the band (null until a paint shows some of the band, and when
    // it could not be allocated). A scroll moves the picture and draws only what scrolled into view, so the
    // highlight costs what the map shows, not what the segment covers at the zoom. Kept by the window's map
    // cache until the segment changes.
    struct Highlight {
        double segmentStart = 0.0;
        std::vector<BandPiece> band;
        // The band's bounding box, in map pixels; empty for a band without area.
        QRect box;
        ScrolledPicture shown;
    };

    // Draws the overlays of entry at the playback time, shifted by the map's scroll values, and gives the
    // highlight to keep: kept itself while its segment still holds the time, else a new one (with keep set),
    // or null when none is kept (keep unset, or no segment). Without the memory for its picture the
    // highlight is drawn straight onto the map.
    static std::shared_ptr<Highlight> Draw(MapCanvas& map, QPainter& g, SessionEntry& entry, double time,
                                           int32_t hScroll, int32_t vScroll, std::shared_ptr<Highlight> kept,
                                           bool keep);

private:
    static std::shared_ptr<Highlight> DrawCurrentSegment(MapCanvas& map, QPainter& g, SessionEntry& entry,
                                                         double time, QPoint scroll,
                                                         std::shared_ptr<Highlight> kept, bool keep);
};

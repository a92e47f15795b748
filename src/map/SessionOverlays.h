#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

class MapCanvas;
class QPainter;
class SessionEntry;

// What a session window draws over a session's track map: the four maximum-g markers (triangles pointing the
// way of the g) and the band highlighting the beacon segment that holds the playback time, the segment's
// track drawn again over the band. Markers inside the current segment are drawn again over the band.
class SessionOverlays {
public:
    // The highlight of one segment, rendered once into a picture at the map's pixel density, masked to the
    // band; a null picture for a band without area. Kept by the window's map cache until the segment changes.
    struct Highlight {
        double segmentStart = 0.0;
        int32_t left = 0;
        int32_t top = 0;
        QImage picture;
    };

    // Draws the overlays of entry at the playback time, shifted by the map's scroll values, and gives the
    // highlight to keep: kept itself while its segment still holds the time, else a new one (with keep set),
    // or null when none is kept (keep unset, no segment, or no memory for the picture: drawn straight onto
    // the map then).
    static std::shared_ptr<Highlight> Draw(MapCanvas& map, QPainter& g, SessionEntry& entry, double time,
                                           int32_t hScroll, int32_t vScroll, std::shared_ptr<Highlight> kept,
                                           bool keep);

private:
    static std::shared_ptr<Highlight> DrawCurrentSegment(MapCanvas& map, QPainter& g, SessionEntry& entry,
                                                         double time, int32_t h, int32_t v,
                                                         std::shared_ptr<Highlight> kept, bool keep);
};

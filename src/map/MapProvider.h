#pragma once

#include "platform/FolderItem.h"

#include <memory>

class MapCanvas;
class QPainter;
class SessionEntry;

// What a track map asks of the window that owns it. The map always passes itself; the
// owner (the session window's controller) answers for each of its maps. All calls come
// from the main thread, while painting, on mouse hover, from the map's buttons and when
// the map clears its cache.
class MapProvider {
public:
    virtual ~MapProvider() = default;

    // The owner drops what it cached for drawing that map's session; `entry` is what
    // MapProviderGetSessionEntry gives for the map (null for a map not the owner's).
    virtual void MapProviderClearCacheData(MapCanvas& map, const std::shared_ptr<SessionEntry>& entry) = 0;
    // Draws the owner's overlays after the map has drawn the session, shifted by the
    // map's scroll bar values.
    virtual void MapProviderEmbellishSession(MapCanvas& map, QPainter& g,
                                             const std::shared_ptr<SessionEntry>& entry, int32_t hScroll,
                                             int32_t vScroll) = 0;
    // The playback marker's time in seconds into the session; the map draws its position
    // marker only when this is greater than 0.
    virtual double MapProviderGetMarkerTime() = 0;
    // The session shown in that map; null when the map is not one of the owner's.
    virtual std::shared_ptr<SessionEntry> MapProviderGetSessionEntry(MapCanvas& map) = 0;
    // The file the map's session was read from; a nil item for a session without a file.
    virtual FolderItem MapProviderGetSessionFile(MapCanvas& map) = 0;
    virtual double MapProviderGetZoom() = 0;
    // Whether that map shows the owner's current session.
    virtual bool MapProviderIsCurrentEntry(MapCanvas& map) = 0;
};

#pragma once

#include "map/MapProvider.h"

#include <QString>

class MapAreaLayout;
class SessionSet;

// What the session window's track maps ask: each map's session and file, whether it shows the current
// session, the playback time and zoom, and the overlays drawn over it (SessionOverlays, with each map's
// highlight kept in the map area's cache).
class SessionMaps final : public MapProvider {
public:
    SessionMaps(const SessionSet& sessions, MapAreaLayout& mapArea);

    // Only the highlight of that map goes: the window's layout key stays, so that a refit of
    // one map does not make the next tiling refit every map again.
    void MapProviderClearCacheData(MapCanvas& map, const std::shared_ptr<SessionEntry>& entry) override;
    void MapProviderEmbellishSession(MapCanvas& map, QPainter& g, const std::shared_ptr<SessionEntry>& entry,
                                     int32_t hScroll, int32_t vScroll) override;
    double MapProviderGetMarkerTime() override;
    std::shared_ptr<SessionEntry> MapProviderGetSessionEntry(MapCanvas& map) override;
    FolderItem MapProviderGetSessionFile(MapCanvas& map) override;
    double MapProviderGetZoom() override;
    bool MapProviderIsCurrentEntry(MapCanvas& map) override;

    // The help text of a session's map.
    static QString HelpTag(const QString& title);

private:
    const SessionSet& mSessions;
    MapAreaLayout& mMapArea;
};

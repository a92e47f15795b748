/*
 * Answers the session window's track maps from SessionSet and MapAreaLayout. Each per-map call
 * first turns the map into its session index with IndexOfMap, then reads the session, file or
 * current index from the set. The zoom and each index's highlight come from the map area. Drawing
 * hands the cached highlight to SessionOverlays and writes back the one it returns.
 */
#include "window/SessionMaps.h"

#include "analysis/SessionEntry.h"
#include "map/MapCache.h"
#include "map/SessionOverlays.h"
#include "window/MapAreaLayout.h"
#include "window/SessionSet.h"

SessionMaps::SessionMaps(const SessionSet& sessions, MapAreaLayout& mapArea)
    : mSessions(sessions), mMapArea(mapArea) {}

QString SessionMaps::HelpTag(const QString& title) {
    // This is a plain text replacement, so the title goes in unchanged even when it holds '%' or
    // '${'.
    return QStringLiteral("This is the session map for the session '${TITLE}'.")
        .replace(QStringLiteral("${TITLE}"), title);
}

void SessionMaps::MapProviderClearCacheData(MapCanvas& map, const std::shared_ptr<SessionEntry>& entry) {
    const int32_t index = mSessions.IndexOfMap(map);
    if (index < 0 || !entry) {
        return;
    }
    mMapArea.Cache().Keep(index, nullptr);
}

void SessionMaps::MapProviderEmbellishSession(MapCanvas& map, QPainter& g,
                                              const std::shared_ptr<SessionEntry>& entry, int32_t hScroll,
                                              int32_t vScroll) {
    if (!entry) {
        return;
    }
    const int32_t index = mSessions.IndexOfMap(map);
    MapCache& cache = mMapArea.Cache();
    // Holds decides two things: whether Draw is told to keep its highlight, and whether the result
    // is written back. A map without a cache slot therefore leaves the cache as it was.
    const bool keep = cache.Holds(index);
    const MapCache::HighlightPtr kept = SessionOverlays::Draw(map, g, *entry, mSessions.PlaybackTime(), hScroll,
                                                              vScroll, cache.Highlight(index), keep);
    if (keep) {
        cache.Keep(index, kept);
    }
}

double SessionMaps::MapProviderGetMarkerTime() {
    return mSessions.PlaybackTime();
}

std::shared_ptr<SessionEntry> SessionMaps::MapProviderGetSessionEntry(MapCanvas& map) {
    const int32_t index = mSessions.IndexOfMap(map);
    return index < 0 ? nullptr : mSessions.Session(index);
}

FolderItem SessionMaps::MapProviderGetSessionFile(MapCanvas& map) {
    const int32_t index = mSessions.IndexOfMap(map);
    return index < 0 ? FolderItem() : mSessions.File(index);
}

double SessionMaps::MapProviderGetZoom() {
    return mMapArea.Zoom();
}

bool SessionMaps::MapProviderIsCurrentEntry(MapCanvas& map) {
    const int32_t current = mSessions.CurrentIndex();
    return current >= 0 && current < mSessions.Count() && mSessions.At(current).mMap == &map;
}

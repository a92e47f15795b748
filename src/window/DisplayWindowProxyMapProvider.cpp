#include "window/DisplayWindowProxy.h"

void DisplayWindowProxy::MapProviderClearCacheData(MapCanvas&, const std::shared_ptr<SessionEntry>&) {}

void DisplayWindowProxy::MapProviderEmbellishSession(MapCanvas& map, QPainter& g,
                                                     const std::shared_ptr<SessionEntry>& entry, int32_t hScroll,
                                                     int32_t vScroll) {
    DrawCurrentSegment(map, g, entry, hScroll, vScroll);
}

double DisplayWindowProxy::MapProviderGetMarkerTime() {
    return GetCurrentTimeInSession();
}

std::shared_ptr<SessionEntry> DisplayWindowProxy::MapProviderGetSessionEntry(MapCanvas& map) {
    const int32_t index = IndexOfMap(map);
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
    return mCurrentEntry >= 0 && mCurrentEntry < GetNumSessionEntries() &&
           mMapSessionEntryPairs[mCurrentEntry].mMap == &map;
}

void DisplayWindowProxy::MapProviderSetSessionFile(const QString&, const Value&, const DictionaryPtr&) {}

void DisplayWindowProxy::DrawCurrentSegment(MapCanvas&, QPainter&, const std::shared_ptr<SessionEntry>&, int32_t,
                                            int32_t) {}

void DisplayWindowProxy::DrawSegmentHilite(QPainter&, const std::shared_ptr<SessionEntry>&, const DataPoint&,
                                           const DataPoint&, int32_t, int32_t) {}

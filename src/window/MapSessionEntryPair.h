#pragma once

#include "platform/FolderItem.h"

#include <memory>
#include <utility>

class MapCanvas;
class SessionEntry;

// A session window's record of one shown session: its track map view, the loaded
// session and its data file. Any of them may be absent: a tutorial session has no
// file (a nil FolderItem). The map view is owned by its window, so the record only
// points at it.
class MapSessionEntryPair {
public:
    MapSessionEntryPair() = default;
    MapSessionEntryPair(MapCanvas* map, std::shared_ptr<SessionEntry> entry, FolderItem file)
        : mFolderItem(std::move(file)), mMap(map), mSessionEntry(std::move(entry)) {}

    FolderItem mFolderItem;
    MapCanvas* mMap = nullptr;
    std::shared_ptr<SessionEntry> mSessionEntry;
};

#pragma once

#include "platform/Dictionary.h"

#include <cstdint>
#include <vector>

// A session window's store of pre-rendered current-segment highlights: one dictionary
// per track map (by the map's index in the window), each keyed by session title, plus
// the layout (map area size, last map index, zoom) under which the window last tiled
// its maps. The cache never looks inside the dictionaries; the window's map provider
// fills them and the window empties them when the pictures no longer fit.
// Main thread only.
class MapCache {
public:
    // The layout key. The window compares and sets it; ClearAll zeroes it so that the
    // next comparison fails and the maps are tiled again.
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Zoom = 0;

    // Empties dictionary k (the dictionary object stays). OutOfBoundsException outside
    // 0 .. MapUBound.
    void Clear(int32_t k);
    // Zeroes the layout key and empties every dictionary; their number stays.
    void ClearAll();
    // Dictionary k itself; for k = MapUBound + 1 a new empty one is appended first;
    // null for any other k.
    DictionaryPtr GetCacheDict(int32_t k);
    // The last index, -1 when there is no dictionary.
    int32_t MapUBound() const;
    // Resizes to last index n: dictionaries up to n keep their entries, later ones are
    // dropped, new places get new empty dictionaries.
    void SetMapUBound(int32_t n);
    // Removes dictionary k; later ones move down one index, as the window's sessions
    // do. OutOfBoundsException outside 0 .. MapUBound.
    void Remove(int32_t k);

private:
    void checkIndex(int32_t k) const;

    std::vector<DictionaryPtr> mMapCache;
};

#pragma once

#include "map/SessionOverlays.h"

#include <cstdint>
#include <memory>
#include <vector>

// A session window's store of current-segment highlights: one slot per track map (by the map's index in
// the window), holding the highlight of that map's session, plus the layout (map area size, last map index,
// zoom) under which the window last tiled its maps. The window's map provider fills the slots and the window
// empties them when the highlights no longer fit what the maps show. Main thread only.
class MapCache {
public:
    using HighlightPtr = std::shared_ptr<SessionOverlays::Highlight>;

    // The layout key. The window compares and sets it; ClearAll zeroes it so that the
    // next comparison fails and the maps are tiled again.
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Zoom = 0;

    // Whether map index k has a slot, or gets one when a highlight is kept there (one past the end).
    bool Holds(int32_t k) const;
    // The highlight kept for map k; null when none is, or k holds no slot.
    HighlightPtr Highlight(int32_t k) const;
    // Keeps the highlight (null empties the slot) for map k; one past the end appends a slot first, any
    // other index outside the slots keeps nothing.
    void Keep(int32_t k, HighlightPtr highlight);
    // Empties slot k. OutOfBoundsException outside 0 .. MapUBound.
    void Clear(int32_t k);
    // Zeroes the layout key and empties every slot; their number stays.
    void ClearAll();
    // The last index, -1 when there is no slot.
    int32_t MapUBound() const;
    // Resizes to last index n: slots up to n keep their highlights, later ones are dropped, new places are
    // empty.
    void SetMapUBound(int32_t n);
    // Removes slot k; later ones move down one index, as the window's sessions do. OutOfBoundsException
    // outside 0 .. MapUBound.
    void Remove(int32_t k);

private:
    void checkIndex(int32_t k) const;

    std::vector<HighlightPtr> mHighlights;
};

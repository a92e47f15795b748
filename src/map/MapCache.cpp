/*
 * Keeps one shared highlight per map slot in a vector whose last index is MapUBound. Highlight and
 * Keep ignore indexes outside the slots, while Clear and Remove throw for them.
 */
#include "map/MapCache.h"

#include "platform/RuntimeException.h"

void MapCache::checkIndex(int32_t k) const {
    if (k < 0 || k > MapUBound()) {
        throw OutOfBoundsException(
            QStringLiteral("Map cache index %1 outside 0 to %2").arg(k).arg(MapUBound()));
    }
}

bool MapCache::Holds(int32_t k) const {
    return k >= 0 && k <= MapUBound() + 1;
}

MapCache::HighlightPtr MapCache::Highlight(int32_t k) const {
    return k >= 0 && k <= MapUBound() ? mHighlights[static_cast<size_t>(k)] : nullptr;
}

void MapCache::Keep(int32_t k, HighlightPtr highlight) {
    // Appending first lets the index one past the last get a slot: with 3 slots, Keep(3, h) makes
    // a fourth and stores h there.
    if (k == MapUBound() + 1) {
        mHighlights.emplace_back();
    }
    if (k >= 0 && k <= MapUBound()) {
        mHighlights[static_cast<size_t>(k)] = std::move(highlight);
    }
}

void MapCache::Clear(int32_t k) {
    checkIndex(k);
    mHighlights[static_cast<size_t>(k)].reset();
}

void MapCache::ClearAll() {
    Height = 0;
    Width = 0;
    Zoom = 0;
    for (HighlightPtr& highlight : mHighlights) {
        highlight.reset();
    }
}

int32_t MapCache::MapUBound() const {
    return static_cast<int32_t>(mHighlights.size()) - 1;
}

void MapCache::SetMapUBound(int32_t n) {
    // Any negative n leaves no slot, so MapUBound reads -1.
    mHighlights.resize(n < 0 ? 0 : static_cast<size_t>(n) + 1);
}

void MapCache::Remove(int32_t k) {
    checkIndex(k);
    mHighlights.erase(mHighlights.begin() + k);
}

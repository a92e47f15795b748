#include "map/MapCache.h"

#include "platform/RuntimeException.h"

void MapCache::checkIndex(int32_t k) const {
    if (k < 0 || k > MapUBound()) {
        throw OutOfBoundsException(
            QStringLiteral("Map cache index %1 outside 0 to %2").arg(k).arg(MapUBound()));
    }
}

void MapCache::Clear(int32_t k) {
    checkIndex(k);
    mMapCache[static_cast<size_t>(k)]->Clear();
}

void MapCache::ClearAll() {
    Height = 0;
    Width = 0;
    Zoom = 0;
    for (const DictionaryPtr& dict : mMapCache) {
        dict->Clear();
    }
}

DictionaryPtr MapCache::GetCacheDict(int32_t k) {
    if (k == MapUBound() + 1) {
        mMapCache.push_back(Dictionary::Create());
    }
    if (k < 0 || k > MapUBound()) {
        return nullptr;
    }
    return mMapCache[static_cast<size_t>(k)];
}

int32_t MapCache::MapUBound() const {
    return static_cast<int32_t>(mMapCache.size()) - 1;
}

void MapCache::SetMapUBound(int32_t n) {
    const size_t count = n < 0 ? 0 : static_cast<size_t>(n) + 1;
    if (count < mMapCache.size()) {
        mMapCache.resize(count);
    }
    while (mMapCache.size() < count) {
        mMapCache.push_back(Dictionary::Create());
    }
}

void MapCache::Remove(int32_t k) {
    checkIndex(k);
    mMapCache.erase(mMapCache.begin() + k);
}

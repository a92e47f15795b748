#include "window/MapTiling.h"

#include "core/IntegerMath.h"

#include <cmath>

std::vector<MapTiling::Tile> MapTiling::Tiles(int32_t areaWidth, int32_t count) {
    std::vector<Tile> tiles;
    if (count <= 0) {
        return tiles;
    }
    // Running sum of equal real shares, each edge floored, so rounding never leaves a gap.
    const double step = areaWidth * 1.0 / count;
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const auto left = static_cast<int32_t>(std::floor(sum));
        sum += step;
        tiles.push_back({left, IntegerMath::IFloor(sum - left)});
    }
    return tiles;
}

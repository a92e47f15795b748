#pragma once

#include <cstdint>
#include <vector>

// The maps of a session window side by side across the map area, in session order, abutting without gaps;
// the last one always ends at the map area's right edge.
class MapTiling {
public:
    struct Tile {
        int32_t left = 0;
        int32_t width = 0;
        bool operator==(const Tile&) const = default;
    };

    static std::vector<Tile> Tiles(int32_t areaWidth, int32_t count);
};

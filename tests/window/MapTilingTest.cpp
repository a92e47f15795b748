/*
 * Checks MapTiling::Tiles, which splits a width among maps laid side by side. 800 across 3 gives
 * 266, 267 and 267, so the extra pixels go to the later maps, and a count of 0 gives no tiles.
 */
#include "window/MapTiling.h"

#include <gtest/gtest.h>

using Tiles = std::vector<MapTiling::Tile>;

TEST(MapTiling, MapsShareTheAreaWithoutGaps) {
    EXPECT_EQ(MapTiling::Tiles(800, 1), (Tiles{{0, 800}}));
    EXPECT_EQ(MapTiling::Tiles(800, 2), (Tiles{{0, 400}, {400, 400}}));
    EXPECT_EQ(MapTiling::Tiles(800, 3), (Tiles{{0, 266}, {266, 267}, {533, 267}}));
    EXPECT_TRUE(MapTiling::Tiles(800, 0).empty());
}

TEST(MapTiling, TheLastMapEndsAtTheRightEdgeForEveryWidth) {
    // Every width up to 3000, with 1 to 3 maps, must give touching tiles whose last one ends
    // exactly at the width.
    for (int32_t width = 0; width <= 3000; ++width) {
        for (int32_t count = 1; count <= 3; ++count) {
            const Tiles tiles = MapTiling::Tiles(width, count);
            for (size_t i = 1; i < tiles.size(); ++i) {
                ASSERT_EQ(tiles[i].left, tiles[i - 1].left + tiles[i - 1].width) << width << " / " << count;
            }
            ASSERT_EQ(tiles.back().left + tiles.back().width, width) << width << " / " << count;
        }
    }
}

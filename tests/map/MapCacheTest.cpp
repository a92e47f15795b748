/*
 * Checks MapCache, which holds one highlight per map index from 0 up to MapUBound, a bound that
 * starts at -1. Keep adds a slot only at MapUBound + 1 and ignores other indexes, while Clear and
 * Remove throw OutOfBoundsException past the bound. Clear empties a slot but keeps it. ClearAll
 * also zeroes Height, Width and Zoom. Remove shifts later highlights down one index, and
 * SetMapUBound grows or shrinks the slots while keeping the ones already held.
 */
#include "map/MapCache.h"

#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

namespace {

// Only segmentStart is set, so the tests tell highlights apart by pointer rather than by value.
std::shared_ptr<SessionOverlays::Highlight> highlightAt(double segmentStart) {
    auto highlight = std::make_shared<SessionOverlays::Highlight>();
    highlight->segmentStart = segmentStart;
    return highlight;
}

TEST(MapCacheTest, SlotsAppearOnlyOnePastTheEnd) {
    MapCache cache;
    EXPECT_EQ(cache.MapUBound(), -1);
    EXPECT_TRUE(cache.Holds(0));
    EXPECT_FALSE(cache.Holds(1));
    EXPECT_FALSE(cache.Holds(-1));
    // Indexes 1 and -1 are off the end, so these keeps are dropped without a throw, as the
    // unchanged bound below shows.
    cache.Keep(1, highlightAt(1.0));
    cache.Keep(-1, highlightAt(1.0));
    EXPECT_EQ(cache.MapUBound(), -1);
    const auto first = highlightAt(2.0);
    cache.Keep(0, first);
    EXPECT_EQ(cache.MapUBound(), 0);
    EXPECT_EQ(cache.Highlight(0), first);
    // Reading past the bound gives nullptr instead of throwing, unlike Clear and Remove.
    EXPECT_EQ(cache.Highlight(1), nullptr);
    EXPECT_THROW(cache.Clear(1), OutOfBoundsException);
    EXPECT_THROW(cache.Remove(-1), OutOfBoundsException);
}

TEST(MapCacheTest, EmptyingKeepsTheSlotsAndClearAllZeroesTheLayoutKey) {
    MapCache cache;
    cache.SetMapUBound(1);
    cache.Height = 300;
    cache.Width = 700;
    cache.Zoom = 200;
    const auto second = highlightAt(2.0);
    cache.Keep(0, highlightAt(1.0));
    cache.Keep(1, second);
    cache.Clear(0);
    EXPECT_EQ(cache.Highlight(0), nullptr);
    EXPECT_EQ(cache.Highlight(1), second);
    EXPECT_EQ(cache.Height, 300);
    cache.ClearAll();
    EXPECT_EQ(cache.Highlight(1), nullptr);
    EXPECT_EQ(cache.MapUBound(), 1);
    EXPECT_EQ(cache.Height + cache.Width + cache.Zoom, 0);
}

TEST(MapCacheTest, RemovingAndResizingKeepIndexesInStepWithTheMaps) {
    MapCache cache;
    cache.SetMapUBound(2);
    const auto h1 = highlightAt(1.0);
    const auto h2 = highlightAt(2.0);
    cache.Keep(1, h1);
    cache.Keep(2, h2);
    cache.Remove(0);
    EXPECT_EQ(cache.Highlight(0), h1);
    EXPECT_EQ(cache.Highlight(1), h2);

    MapCache grown;
    const auto kept = highlightAt(3.0);
    grown.Keep(0, kept);
    grown.SetMapUBound(2);
    EXPECT_EQ(grown.Highlight(0), kept);
    EXPECT_EQ(grown.MapUBound(), 2);
    EXPECT_EQ(grown.Highlight(2), nullptr);
    grown.SetMapUBound(-1);
    EXPECT_EQ(grown.MapUBound(), -1);
}

} // namespace

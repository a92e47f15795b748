#include "map/MapCache.h"

#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

namespace {

TEST(MapCacheTest, DictionariesAppearOnlyOnePastTheEnd) {
    MapCache cache;
    EXPECT_EQ(cache.MapUBound(), -1);
    EXPECT_EQ(cache.GetCacheDict(1), nullptr);
    EXPECT_EQ(cache.GetCacheDict(-1), nullptr);
    EXPECT_EQ(cache.MapUBound(), -1);
    const DictionaryPtr first = cache.GetCacheDict(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.MapUBound(), 0);
    EXPECT_EQ(cache.GetCacheDict(0), first);
    EXPECT_THROW(cache.Clear(1), OutOfBoundsException);
    EXPECT_THROW(cache.Remove(-1), OutOfBoundsException);
}

TEST(MapCacheTest, EmptyingKeepsTheDictionariesAndClearAllZeroesTheLayoutKey) {
    MapCache cache;
    cache.SetMapUBound(1);
    cache.Height = 300;
    cache.Width = 700;
    cache.Zoom = 200;
    const DictionaryPtr d0 = cache.GetCacheDict(0);
    const DictionaryPtr d1 = cache.GetCacheDict(1);
    d0->SetValue("A", 1);
    d1->SetValue("B", 2);
    cache.Clear(0);
    EXPECT_EQ(cache.GetCacheDict(0), d0);
    EXPECT_EQ(d0->Count(), 0);
    EXPECT_TRUE(d1->HasKey("B"));
    EXPECT_EQ(cache.Height, 300);
    cache.ClearAll();
    EXPECT_EQ(d1->Count(), 0);
    EXPECT_EQ(cache.MapUBound(), 1);
    EXPECT_EQ(cache.Height + cache.Width + cache.Zoom, 0);
}

TEST(MapCacheTest, RemovingAndResizingKeepIndexesInStepWithTheMaps) {
    MapCache cache;
    cache.SetMapUBound(2);
    const DictionaryPtr d1 = cache.GetCacheDict(1);
    const DictionaryPtr d2 = cache.GetCacheDict(2);
    cache.Remove(0);
    EXPECT_EQ(cache.GetCacheDict(0), d1);
    EXPECT_EQ(cache.GetCacheDict(1), d2);

    MapCache grown;
    grown.GetCacheDict(0)->SetValue("kept", true);
    grown.SetMapUBound(2);
    EXPECT_TRUE(grown.GetCacheDict(0)->HasKey("kept"));
    EXPECT_EQ(grown.MapUBound(), 2);
    EXPECT_EQ(grown.GetCacheDict(2)->Count(), 0);
    grown.SetMapUBound(-1);
    EXPECT_EQ(grown.MapUBound(), -1);
}

} // namespace

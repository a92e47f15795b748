#include "analysis/ArrayRecycler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Recycler = ArrayRecycler<std::vector<int>>;

std::vector<int> filled(size_t count) {
    return std::vector<int>(count, 7);
}

TEST(ArrayRecycler, AnArrayComesBackEmptyWithItsMemoryOnceItsLastReaderLetsGo) {
    const auto recycler = Recycler::Create();
    EXPECT_EQ(recycler->Take().capacity(), 0u);
    auto shared = recycler->Share(filled(1000));
    const int* memory = shared->data();
    auto reader = shared;
    shared.reset();
    EXPECT_EQ(recycler->Take().capacity(), 0u) << "given back while a reader still held it";
    // The last reader lets go on another thread, as a view's paint may.
    std::thread([held = std::move(reader)]() mutable { held.reset(); }).join();
    const std::vector<int> again = recycler->Take();
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.data(), memory);
    EXPECT_EQ(recycler->Take().capacity(), 0u) << "one array was handed out twice";
}

TEST(ArrayRecycler, KeepsTheLargestArrayAndFreesWhatOutlivesIt) {
    auto recycler = Recycler::Create();
    auto large = recycler->Share(filled(5000));
    auto small = recycler->Share(filled(10));
    large.reset();
    small.reset();
    EXPECT_GE(recycler->Take().capacity(), 5000u);

    // An array let go after its recycler is gone is freed (the sanitizer builds see a leak or a use
    // after free here).
    auto survivor = recycler->Share(filled(100));
    recycler.reset();
    survivor.reset();
}

} // namespace

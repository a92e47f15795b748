#pragma once

#include <QLine>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

class QPainter;

// What the track map's drawing routines share about the pieces they collect before drawing them: whether a
// piece can touch the part being drawn, which repeated pieces may be left out, the memory they are collected
// in, and how lines reach the painter.
namespace DrawnPieces {

// Whether a painter-space box may touch the part being drawn. The margin covers a 2 px
// pen's half-width and square caps.
bool touches(const QRect& visible, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Whether a box known before rounding lies so far outside `visible` that no rounding to
// whole pixels brings it within the margin of touches(); false for a NaN, which rounds
// like any other value. Spares the rounding of the many pieces a zoomed map leaves out.
bool beyond(const QRect& visible, double left, double top, double right, double bottom);
bool touches(const QRect& visible, const QLine& line);
// Whether a shape drawn again may be left out: the raster engine without antialiasing
// decides each pixel by its centre alone, so the same shape leaves the same pixels each
// time, and an opaque shape drawn later hides all of an earlier one with the same
// corners. A vector device (a recording, a printer) keeps every shape as drawn, and
// antialiased edges would blend again.
bool repeatsAreHidden(const QPainter& g);
// Draws lines of one opaque pen, each pixel path once. Where only `visible` is painted
// (the painter clips to it), a line that reaches past its edge is drawn whole.
void drawLines(QPainter& g, std::vector<QLine>& lines, const QRect& visible);

// Memory reused from one drawing to the next: a map drawing collects hundreds of thousands of pieces, and
// fresh memory costs a page fault every 4 KB. Not for nested use.
template <class T> std::vector<T>& reusedVector() {
    thread_local std::vector<T> items;
    items.clear();
    return items;
}

// The corner sets seen so far, in one open-addressed table: no allocation per set.
template <size_t N> class SeenCorners {
public:
    using Key = std::array<int32_t, N>;

    void Reset(size_t count) {
        mShift = 60;
        while ((size_t{1} << (64 - mShift)) < 2 * count) {
            --mShift;
        }
        mSlots.assign(size_t{1} << (64 - mShift), 0);
        mKeys.clear();
    }
    // True when the set was not seen before.
    bool Insert(const Key& key) {
        const size_t mask = mSlots.size() - 1;
        for (size_t i = hashOf(key) >> mShift;; i = (i + 1) & mask) {
            if (mSlots[i] == 0) {
                mKeys.push_back(key);
                mSlots[i] = static_cast<uint32_t>(mKeys.size());
                return true;
            }
            if (mKeys[mSlots[i] - 1] == key) {
                return false;
            }
        }
    }

private:
    static uint64_t hashOf(const Key& key) {
        uint64_t h = 0;
        for (const int32_t value : key) {
            h = (h ^ static_cast<uint32_t>(value)) * 0x9E3779B97F4A7C15ULL;
        }
        return h;
    }

    int mShift = 60;
    std::vector<uint32_t> mSlots;
    std::vector<Key> mKeys;
};

// Keeps, of the items with equal keys, the one drawn last when keepLast (an opaque shape
// whose later copy hides it), else the first (shapes of one pen, whose copies add no
// pixel); the order of what is kept stays.
template <class Item, class KeyOf> void dropRepeats(std::vector<Item>& items, bool keepLast, KeyOf keyOf) {
    using Key = decltype(keyOf(items.front()));
    thread_local SeenCorners<std::tuple_size_v<Key>> seen;
    seen.Reset(items.size());
    const auto firstOf = [&](auto begin, auto end) {
        return std::remove_if(begin, end, [&](const Item& item) { return !seen.Insert(keyOf(item)); });
    };
    if (keepLast) {
        items.erase(items.begin(), firstOf(items.rbegin(), items.rend()).base());
    } else {
        items.erase(firstOf(items.begin(), items.end()), items.end());
    }
}

} // namespace DrawnPieces

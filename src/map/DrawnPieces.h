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
// pen's half-width and square caps. Inline, as the next two: every drawing point asks.
inline bool touches(const QRect& visible, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    constexpr int32_t kMargin = 2;
    return left - kMargin <= visible.right() && right + kMargin >= visible.left() &&
           top - kMargin <= visible.bottom() && bottom + kMargin >= visible.top();
}
// Whether a box known before rounding lies so far outside `visible` that no rounding to
// whole pixels brings it within the margin of touches(); false for a NaN, which rounds
// like any other value. Spares the rounding of the many pieces a zoomed map leaves out.
inline bool beyond(const QRect& visible, double left, double top, double right, double bottom) {
    constexpr double kReach = 3.0; // touches()' margin and a pixel of rounding
    return right + kReach < visible.left() || left - kReach > visible.right() ||
           bottom + kReach < visible.top() || top - kReach > visible.bottom();
}
inline bool touches(const QRect& visible, const QLine& line) {
    return touches(visible, std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2()),
                   std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2()));
}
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

// A piece's corners packed two to a word, the key under which repeats are found.
template <size_t Words> using PieceKey = std::array<uint64_t, Words>;

inline uint64_t packed(int32_t x, int32_t y) {
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}

// The keys seen so far, in one open-addressed table: no allocation per key. The table grows with the keys
// it holds, so that a drawing whose pieces mostly repeat looks them up in a table that stays in the cache.
template <size_t Words> class SeenKeys {
public:
    using Key = PieceKey<Words>;

    void Reset() {
        Resize(kFirstBits);
        mKeys.clear();
    }
    // True when the key was not seen before.
    bool Insert(const Key& key) {
        const size_t mask = mSlots.size() - 1;
        for (size_t i = hashOf(key) >> mShift;; i = (i + 1) & mask) {
            if (mSlots[i] == 0) {
                mKeys.push_back(key);
                mSlots[i] = static_cast<uint32_t>(mKeys.size());
                if (2 * mKeys.size() > mSlots.size()) {
                    Grow();
                }
                return true;
            }
            if (same(mKeys[mSlots[i] - 1], key)) {
                return false;
            }
        }
    }

private:
    static constexpr int kFirstBits = 12;

    void Resize(int bits) {
        mShift = 64 - bits;
        mSlots.assign(size_t{1} << bits, 0);
    }
    void Grow() {
        Resize(64 - mShift + 2);
        const size_t mask = mSlots.size() - 1;
        for (uint32_t k = 0; k < mKeys.size(); ++k) {
            size_t i = hashOf(mKeys[k]) >> mShift;
            while (mSlots[i] != 0) {
                i = (i + 1) & mask;
            }
            mSlots[i] = k + 1;
        }
    }
    // The words multiplied side by side rather than in a chain; the table reads the top bits.
    static uint64_t hashOf(const Key& key) {
        constexpr uint64_t kOdd[] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                                     0xD6E8FEB86659FD93ULL};
        uint64_t h = 0;
        for (size_t k = 0; k < Words; ++k) {
            h ^= (key[k] + kOdd[(k + 1) % 4]) * kOdd[k % 4];
        }
        return h;
    }
    // Word by word: a call of memcmp costs more than the comparison.
    static bool same(const Key& a, const Key& b) {
        uint64_t differ = 0;
        for (size_t k = 0; k < Words; ++k) {
            differ |= a[k] ^ b[k];
        }
        return differ == 0;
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
    thread_local SeenKeys<std::tuple_size_v<Key>> seen;
    seen.Reset();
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

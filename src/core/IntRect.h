#pragma once

#include <cstdint>

// An integer rectangle whose left and top edges are inside and whose right and
// bottom edges are outside. Rectangles have no equality and no order.
class IntRect {
public:
    IntRect() = default;
    IntRect(int32_t left, int32_t top, int32_t width, int32_t height)
        : height(height), left(left), top(top), width(width) {}

    // The first column (row) outside. Sums wrap like 32-bit integers.
    int32_t right() const;
    int32_t bottom() const;
    // Moves the right (bottom) edge: left (top) stays, and an edge before it gives
    // a negative width (height) instead of being clamped.
    void setRight(int32_t r);
    void setBottom(int32_t b);

    // True when left <= x < right and top <= y < bottom; an empty or negative
    // extent contains nothing.
    bool ContainsXY(int32_t x, int32_t y) const;

    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
};

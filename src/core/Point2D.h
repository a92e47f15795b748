#pragma once

#include <compare>
#include <cstdint>

// An integer point: a pixel offset, a mouse position or a track point rounded to
// pixels. Points compare by X, then by Y. Where a point may be absent, hold it in
// a std::optional: an empty one then equals only another empty one and orders
// before every point, which is the rule the views rely on.
class Point2D {
public:
    Point2D() = default;
    Point2D(int32_t x, int32_t y) : X(x), Y(y) {}

    friend auto operator<=>(const Point2D&, const Point2D&) = default;

    int32_t X = 0;
    int32_t Y = 0;
};

#pragma once

#include <cstdint>

// A rectangle in Doubles (the extent of a track). A new one is all zero and its
// creator assigns the fields. No equality and no order.
class RealRect {
public:
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    void setRight(double r) { width = r - left; }
    void setBottom(double b) { height = b - top; }

    // The floor of each field as an Int32 (saturating; NaN gives 0).
    int32_t iHeight() const;
    int32_t iLeft() const;
    int32_t iTop() const;
    int32_t iWidth() const;

    double height = 0.0;
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
};

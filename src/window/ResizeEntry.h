#pragma once

#include <cstdint>

// One planned step of the chart panel's opening or closing: where the map area stands after it and how high
// the map area and the window's content are then.
struct ResizeEntry {
    int32_t newHeight = 0;
    int32_t newTop = 0;
    int32_t newWindowHeight = 0;

    bool operator==(const ResizeEntry&) const = default;
};

#pragma once

#include <cstdint>

// An integer three-axis reading (device or vehicle axes).
class Point3D {
public:
    Point3D() = default;
    Point3D(int32_t x, int32_t y, int32_t z) : X(x), Y(y), Z(z) {}

    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
};

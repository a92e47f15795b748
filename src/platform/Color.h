#pragma once

#include <algorithm>
#include <cstdint>

// An RGB colour as the settings and the charts store it: red in bits 16 to 23 of the
// colour value, green in bits 8 to 15, blue in bits 0 to 7. Kept free of Qt GUI so that
// the non-GUI libraries can carry colours in their settings.
class Color {
public:
    constexpr Color() = default;
    // Components outside 0..255 are clamped.
    constexpr Color(int red, int green, int blue)
        : mValue(static_cast<uint32_t>(clampComponent(red) << 16 | clampComponent(green) << 8 |
                                       clampComponent(blue))) {}

    static constexpr Color fromValue(uint32_t value) {
        Color color;
        color.mValue = value & 0xFFFFFFu;
        return color;
    }

    constexpr int red() const { return static_cast<int>(mValue >> 16 & 0xFF); }
    constexpr int green() const { return static_cast<int>(mValue >> 8 & 0xFF); }
    constexpr int blue() const { return static_cast<int>(mValue & 0xFF); }
    constexpr uint32_t value() const { return mValue; }

    constexpr bool operator==(const Color&) const = default;

private:
    static constexpr int clampComponent(int component) { return std::clamp(component, 0, 255); }

    uint32_t mValue = 0;
};

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The one Double-to-Int32 conversion: the fraction is dropped (towards zero), values
// beyond the Int32 range saturate at its ends and NaN gives 0, so no caller ever
// reaches undefined behaviour with a bad reading.
constexpr int32_t saturatingInt32(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (x <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(x);
}

// The same rule for 64-bit results (file offsets, sample counts of long sessions).
constexpr int64_t saturatingInt64(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= 9223372036854775807.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (x <= -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(x);
}

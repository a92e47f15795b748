#pragma once

#include <cstddef>
#include <cstdint>
#include <stop_token>

// What a session entry's build and its calculations both use.
namespace SessionEntryShared {

// Drawing units left free around the plotted track on each side.
inline constexpr int32_t kDrawingMargin = 20;
// The rollout when the preference holds none.
inline constexpr double kDefaultRolloutFeet = 1.0;
// Long loops look at the cancel request once every this many points.
inline constexpr size_t kStopCheckInterval = 4096;

inline bool stopRequested(const std::stop_token& stop, size_t index) {
    return index % kStopCheckInterval == 0 && stop.stop_requested();
}

} // namespace SessionEntryShared

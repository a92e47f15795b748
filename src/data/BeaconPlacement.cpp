/*
 * Finds, by a halving search, the position of the beacon that follows a cropped index.
 */
#include "data/BeaconPlacement.h"

namespace BeaconPlacement {

size_t NextAfter(const std::vector<int32_t>& beacons, int32_t index) {
    int32_t low = 0;
    // The last beacon is left out of the search, so the answer points at most at it.
    int32_t high = static_cast<int32_t>(beacons.size()) - 2;
    int32_t middle = (low + high) / 2;
    while (low < high) {
        const int32_t beacon = beacons[static_cast<size_t>(middle)];
        if (beacon == index) {
            low = middle;
            high = middle;
        } else if (index < beacon) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
        middle = (low + high) / 2;
    }
    return static_cast<size_t>(middle) + 1;
}

} // namespace BeaconPlacement

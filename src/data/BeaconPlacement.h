#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// The beacons of a session: markers that split its cropped samples into segments, one in
// the middle of every straight (lateral g strictly inside +-0.1 g) that follows a
// corner, at least half a second after the one before, and one at every change of
// cornering direction. The list holds cropped indexes in ascending order and always ends
// with the last cropped sample (which may then be there twice).
namespace BeaconPlacement {

// Over the `count` cropped samples from raw index `first`, read as `LatG(rawIndex)` of
// any `Samples`, so a session runs it over its own sample class without a dispatch per
// sample. The caller hands only raw indexes of stored samples.
template <class Samples>
std::vector<int32_t> Place(const Samples& samples, int32_t first, int32_t count, int32_t samplesPerSecond) {
    // A sample is on a straight while its lateral g stays strictly inside this band.
    constexpr double kStraightBand = 0.1;
    // In 64 bits: a text file may state any rate up to the largest Int32.
    const int64_t minimumSpacing = (int64_t{samplesPerSecond} + 1) / 2;
    std::vector<int32_t> beacons;

    // The scan begins inside a straight without a start, so the opening straight gets
    // no beacon; sample 0 is never examined.
    int previousSign = 0;
    bool onStraight = true;
    int32_t straightStart = -1;
    for (int32_t i = 1; i < count; ++i) {
        const double latG = samples.LatG(first + i);
        const int sign = latG < 0 ? -1 : (latG > 0 ? 1 : 0);
        const bool inBand = std::abs(latG) < kStraightBand;
        if (onStraight && !inBand) {
            // The straight ended at this sample: a beacon in its middle, unless too
            // close to the last one. The sample that ends a straight is never itself a
            // change of cornering direction.
            if (straightStart > 0) {
                const int32_t middle = (straightStart + i) / 2;
                if (beacons.empty() || middle - beacons.back() > minimumSpacing) {
                    beacons.push_back(middle);
                }
            }
            onStraight = false;
            straightStart = -1;
        } else if (!onStraight) {
            if (inBand) {
                onStraight = true;
                straightStart = i;
            } else if (sign != previousSign) {
                beacons.push_back(i);
            }
        }
        previousSign = sign;
    }
    beacons.push_back(count - 1);
    return beacons;
}

// The position in `beacons` (two or more) of the beacon whose time the session's
// next-beacon lookup answers for the cropped `index`: the one after the place where a
// halving search for `index` over all beacons but the last one ends.
size_t NextAfter(const std::vector<int32_t>& beacons, int32_t index);

} // namespace BeaconPlacement

#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

// The automatic crop's search for the acceleration run in the longitudinal g of the raw
// samples: the crop start one sample before the car begins to accelerate, the crop end
// just after the last acceleration before a hard braking. Written over any `Samples`
// with `double LongG(int32_t rawIndex) const`, so a session runs it over its own
// sample class without a dispatch per sample; every raw index it reads is below
// `sampleCount` and not negative.
namespace AutoCropScan {

struct Search {
    // The first raw sample's longitudinal g: every rise is measured from it.
    double baseline = 0.0;
    // The braking threshold in g (positive).
    double threshold = 0.0;
    int32_t samplesPerSecond = 1;
    int32_t sampleCount = 0;
    // The start scan stops before this raw index (the crop end when the scan begins).
    int32_t startScanEnd = 0;
};

struct Found {
    int32_t first = 0;
    // Nothing when no hard braking ends the run: the crop end stays as it was.
    std::optional<int32_t> last;
};

// The automatic crop's threshold in g from the "Application" preferences; a stored value
// that is no number, or not positive, counts as the default (0.65).
double ThresholdFromPrefs();

namespace detail {

// No candidate sample is held by a scan.
constexpr int32_t kNone = -1;

template <class Samples> double riseAt(const Samples& samples, int32_t rawIndex, double baseline) {
    return samples.LongG(rawIndex) - baseline;
}

// The raw index one sample before the car begins to accelerate, or 0. A candidate is the
// first sample at least 0.015 g above the baseline; it is dropped once the quiet samples
// since it make up half of the samples since it, and confirmed by a sample more than
// 0.2 g above the baseline at least two seconds after it. Nothing when the scan reaches
// the end of the samples before `startScanEnd` (a crop end beyond them).
template <class Samples> std::optional<int32_t> findRunStart(const Samples& samples, const Search& search) {
    const int64_t wait = 2 * int64_t{search.samplesPerSecond};
    const int32_t scanEnd =
        search.startScanEnd < search.sampleCount ? search.startScanEnd : search.sampleCount;
    int32_t candidate = kNone;
    int32_t quietCount = 0;
    for (int32_t i = 0; i < scanEnd; ++i) {
        const double rise = riseAt(samples, i, search.baseline);
        if (rise > 0.2 && candidate != kNone && i - candidate >= wait) {
            return candidate > 0 ? candidate - 1 : 0;
        }
        if (rise >= 0.015 && candidate == kNone) {
            candidate = i;
            quietCount = 0;
        } else if (rise < 0.015 && candidate != kNone) {
            ++quietCount;
            if (std::abs(i - candidate) <= 2 * quietCount) {
                candidate = kNone;
            }
        }
    }
    if (scanEnd < search.startScanEnd) {
        return std::nullopt;
    }
    return 0;
}

// Walks back from the braking sample over the samples below the baseline; the crop ends
// at the first of them after the last sample at or above it.
template <class Samples>
int32_t endOfAccelerationBefore(const Samples& samples, int32_t brakingIndex, int32_t first,
                                double baseline) {
    int32_t j = brakingIndex;
    while (j > first && riseAt(samples, j, baseline) < 0) {
        --j;
    }
    return first < j && j < brakingIndex ? j + 1 : brakingIndex;
}

// Scanning back from the last raw sample to just after `first`: the first sample after
// the acceleration that precedes a hard braking (below -threshold), or nothing when there
// is none. A braking counts when it lies at least two seconds before a held candidate (a
// sample that decelerates by at least threshold x 0.0075), or at once when the recording
// ends below the baseline. One quiet count serves the whole scan.
template <class Samples>
std::optional<int32_t> findRunEnd(const Samples& samples, int32_t first, const Search& search) {
    const int64_t wait = 2 * int64_t{search.samplesPerSecond};
    const double fall = search.threshold * 0.0075;
    const int32_t last = search.sampleCount - 1;
    const bool endsBelowBaseline = riseAt(samples, last, search.baseline) < 0;
    int32_t candidate = kNone;
    int32_t quietCount = 0;
    for (int32_t j = last; j > first; --j) {
        const double rise = riseAt(samples, j, search.baseline);
        if (rise < -search.threshold &&
            ((candidate != kNone && std::abs(j - candidate) >= wait) || endsBelowBaseline)) {
            return endOfAccelerationBefore(samples, j, first, search.baseline);
        }
        if (rise <= -fall && candidate == kNone) {
            candidate = j;
        } else if (rise > -fall && candidate != kNone) {
            ++quietCount;
            if (std::abs(j - candidate) <= 4 * quietCount) {
                candidate = kNone;
            }
        }
    }
    return std::nullopt;
}

} // namespace detail

// The run in the samples, or nothing when the start scan would read beyond the samples
// (the caller then refuses the crop end it asked for). Needs at least one sample.
template <class Samples> std::optional<Found> FindRun(const Samples& samples, const Search& search) {
    const std::optional<int32_t> first = detail::findRunStart(samples, search);
    if (!first) {
        return std::nullopt;
    }
    return Found{*first, detail::findRunEnd(samples, *first, search)};
}

} // namespace AutoCropScan

#include "data/SeriesSmoothing.h"

#include "core/IntegerMath.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace SeriesSmoothing {

namespace {

// How far back the fitted line reaches, and how far ahead it corrects, in seconds.
constexpr double kWindowLength = 0.5;
constexpr double kCorrectionReach = 0.25;

// The share of the line's error that a sample `dt` seconds after the window's next
// sample receives: 0.075 at 0, falling steeply to 0.0024375 at 0.1 s, then to 0 at
// 0.25 s.
double correctionWeight(double dt) {
    constexpr double kStart = 0.075;
    constexpr double kKneeShare = 0.0325;
    constexpr double kKnee = kCorrectionReach * 0.4;
    if (dt <= kKnee) {
        return kStart * (1 - kKneeShare) * (kKnee - dt) / kKnee + kStart * kKneeShare;
    }
    return kStart * kKneeShare * (kCorrectionReach - dt) / kCorrectionReach;
}

// The least-squares line through the samples `first` to `end` - 1, fitted afresh for
// each window: running sums would carry every earlier sample's rounding (and any
// non-finite value for good) into all later windows. The times are taken from their
// mean, which keeps the fit exact far from time 0. Nothing when the samples share one
// time (no line) or the fit is not finite (a sample without a finite value).
struct LineFit {
    double intercept = 0;
    double slope = 0;

    static std::optional<LineFit> Through(const std::vector<double>& times, const std::vector<double>& values,
                                          size_t first, size_t end) {
        // The times increase, so a window whose ends share a time has no line.
        if (end - first < 2 || !(times[end - 1] > times[first])) {
            return std::nullopt;
        }
        const auto count = static_cast<double>(end - first);
        double sumT = 0;
        double sumV = 0;
        for (size_t i = first; i < end; ++i) {
            sumT += times[i];
            sumV += values[i];
        }
        const double meanT = sumT / count;
        const double meanV = sumV / count;
        double spreadTT = 0;
        double spreadTV = 0;
        for (size_t i = first; i < end; ++i) {
            const double dt = times[i] - meanT;
            spreadTT += dt * dt;
            spreadTV += dt * (values[i] - meanV);
        }
        if (!(spreadTT > 0)) {
            return std::nullopt;
        }
        const double slope = spreadTV / spreadTT;
        const LineFit line{meanV - slope * meanT, slope};
        if (!std::isfinite(line.intercept) || !std::isfinite(line.slope)) {
            return std::nullopt;
        }
        return line;
    }
};

} // namespace

std::vector<double> SmoothData(const std::vector<double>& times, const std::vector<double>& values) {
    const size_t count = std::min(values.size(), times.size());
    std::vector<double> result(values.size(), 0.0);
    std::copy(values.begin() + static_cast<ptrdiff_t>(count), values.end(),
              result.begin() + static_cast<ptrdiff_t>(count));
    size_t oldest = 0;
    size_t next = 0;
    while (next < count) {
        while (oldest < next && times[next] - times[oldest] > kWindowLength) {
            ++oldest;
        }
        while (next < count && !(times[next] - times[oldest] > kWindowLength)) {
            result[next] += values[next];
            ++next;
        }
        const auto line = next < count ? LineFit::Through(times, values, oldest, next) : std::nullopt;
        if (!line) {
            continue;
        }
        for (size_t k = next + 1; k < count && !(times[k] - times[next] > kCorrectionReach); ++k) {
            const double error = line->slope * times[k] + line->intercept - values[k];
            result[k] += correctionWeight(times[k] - times[next]) * error;
        }
    }
    return result;
}

std::vector<int32_t> SmoothData(const std::vector<double>& times, const std::vector<int32_t>& values) {
    const std::vector<double> smoothed = SmoothData(times, std::vector<double>(values.begin(), values.end()));
    std::vector<int32_t> result;
    result.reserve(smoothed.size());
    for (const double value : smoothed) {
        result.push_back(IntegerMath::IFloor(value + 0.5));
    }
    return result;
}

} // namespace SeriesSmoothing

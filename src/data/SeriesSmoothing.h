#pragma once

#include <cstdint>
#include <vector>

// Smoothing of the g values a reader derives rather than measures (from speed changes
// in a GPS log, or from columns of an imported text file), one series against its
// sample times.
namespace SeriesSmoothing {

// A running least-squares line over the last 0.5 s pulls each of the following samples,
// up to 0.25 s ahead, a little towards its prediction. Returns one value per input
// value; `times` must be at least as long as `values`.
std::vector<double> SmoothData(const std::vector<double>& times, const std::vector<double>& values);
// The same for whole numbers, rounding the result half up.
std::vector<int32_t> SmoothData(const std::vector<double>& times, const std::vector<int32_t>& values);

} // namespace SeriesSmoothing

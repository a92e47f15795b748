#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// A session's samples lie on an even grid: sample j at j / rate seconds after the first. Rows recorded at
// their own times (a log with gaps, a file that merges channels of several rates) are placed on that grid at
// their times, each grid sample interpolated linearly between the rows on either side of it; no sample lies
// before the first row or after the last.
namespace EvenGrid {

// The longest span an imported file's grid may fill; longer ones are refused rather than filled.
constexpr double kMaxImportSeconds = 4 * 3600.0;

// What a grid may cost: the longest span in seconds, and the most bytes its samples may take.
struct Limits {
    double maxSeconds;
    double maxBytes;
};

// Where a grid sample lies: `fraction` of the way from row `before` to row `after` (the next row, or the last
// row itself for a sample on it), `time` seconds after the first row.
struct Place {
    size_t before = 0;
    size_t after = 0;
    double fraction = 0.0;
    double time = 0.0;
};

// The grid samples from the first of the times to the last, at rate samples per second, each at sampleBytes.
// A DataException that names the file when they go beyond the limits.
std::vector<Place> Places(const std::vector<double>& times, int32_t rate, size_t sampleBytes, Limits limits,
                          const QString& fileName);

inline double Lerp(double a, double b, double fraction) {
    return a + (b - a) * fraction;
}
// Between two headings in degrees, the short way round, in [0, 360).
double LerpDegrees(double a, double b, double fraction);

} // namespace EvenGrid

/*
 * Lays an even grid over rows recorded at their own times and interpolates headings; both limits
 * are checked before any place is built, so an oversized file fails before memory is reserved.
 */
#include "data/EvenGrid.h"

#include "data/DataException.h"

#include <cmath>

namespace EvenGrid {

namespace {

// Times in a file are rounded to their digits: a last row a hair before its grid sample still ends the grid
// there.
constexpr double kTimeSlack = 1e-6;

size_t sampleCount(const std::vector<double>& times, int32_t rate) {
    if (times.empty() || rate < 1) {
        return 0;
    }
    const double span = times.back() - times.front();
    // A span that is not a number, or negative (times out of order), gives a single sample.
    if (!(span >= 0.0)) {
        return 1;
    }
    // Example: times 0 to 2.5 at rate 4 give floor(10 + slack) + 1 = 11 samples; the slack keeps a
    // span of 2.4999999 at 10, not 9.
    return static_cast<size_t>(std::floor(span * rate + kTimeSlack)) + 1;
}

} // namespace

std::vector<Place> Places(const std::vector<double>& times, int32_t rate, size_t sampleBytes, Limits limits,
                          const QString& fileName) {
    const double span = times.empty() ? 0.0 : times.back() - times.front();
    if (span > limits.maxSeconds) {
        throw DataException(
            QStringLiteral("The times of \"%1\" span %2 hours; Velmora shows such a session for "
                           "at most %3 hours.")
                .arg(fileName)
                .arg(span / 3600.0, 0, 'f', 1)
                .arg(limits.maxSeconds / 3600.0));
    }
    const size_t count = sampleCount(times, rate);
    // Compared in doubles so that a huge count times the sample size cannot wrap around.
    if (static_cast<double>(count) * static_cast<double>(sampleBytes) > limits.maxBytes) {
        throw DataException(QStringLiteral("\"%1\" would need %2 samples at %3 samples per second, more than "
                                           "this computer's memory holds.")
                                .arg(fileName)
                                .arg(count)
                                .arg(rate));
    }
    std::vector<Place> places;
    places.reserve(count);
    size_t before = 0;
    for (size_t j = 0; j < count; ++j) {
        Place& place = places.emplace_back();
        place.time = static_cast<double>(j) / rate;
        const double t = times.front() + place.time;
        // Walked once, forward: with ascending times, before ends as the last row at or before t.
        while (before + 1 < times.size() && times[before + 1] <= t) {
            ++before;
        }
        place.before = before;
        place.after = before;
        if (before + 1 < times.size()) {
            place.after = before + 1;
            place.fraction = (t - times[before]) / (times[before + 1] - times[before]);
        }
    }
    return places;
}

double LerpDegrees(double a, double b, double fraction) {
    // std::remainder gives the turn in [-180, 180], so going from 350 to 10 turns +20.
    const double turn = std::remainder(b - a, 360.0);
    const double heading = std::fmod(a + turn * fraction, 360.0);
    return heading < 0.0 ? heading + 360.0 : heading;
}

} // namespace EvenGrid

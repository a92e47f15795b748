#include "import/ClockTimes.h"

#include <cstdint>
#include <optional>

namespace ClockTimes {

namespace {

constexpr double kMidnight = 240000.0; // 24:00:00 written hhmmss

// A time of day: the minute of the day and the seconds into that minute.
struct TimeOfDay {
    int64_t minute = 0;
    double second = 0.0;
};

std::optional<TimeOfDay> timeOfDay(double time) {
    if (!(time >= 0.0 && time < kMidnight)) {
        return std::nullopt;
    }
    const auto whole = static_cast<int64_t>(time);
    const int64_t seconds = whole % 100;
    const int64_t minutes = whole / 100 % 100;
    if (seconds >= 60 || minutes >= 60) {
        return std::nullopt;
    }
    // Subtracting the hours and minutes leaves the seconds with the fraction as written.
    return TimeOfDay{whole / 10000 * 60 + minutes, time - static_cast<double>(whole - seconds)};
}

bool turnsToNextMinute(const TimeOfDay& earlier, const TimeOfDay& later) {
    return later.minute == earlier.minute + 1 && earlier.second >= 59.0 && later.second < 1.0;
}

bool areClockTimes(const std::vector<double>& times, size_t first) {
    bool minuteTurned = false;
    std::optional<TimeOfDay> previous;
    for (size_t i = first; i < times.size(); ++i) {
        const std::optional<TimeOfDay> time = timeOfDay(times[i]);
        // A time that runs backwards is left as written, so that its refusal names the file's own values.
        if (!time || (i > first && !(times[i - 1] < times[i]))) {
            return false;
        }
        minuteTurned = minuteTurned || (previous && turnsToNextMinute(*previous, *time));
        previous = time;
    }
    return minuteTurned;
}

} // namespace

bool ReadAsSecondsOfDay(std::vector<double>& times, size_t first) {
    if (!areClockTimes(times, first)) {
        return false;
    }
    for (size_t i = first; i < times.size(); ++i) {
        const TimeOfDay time = *timeOfDay(times[i]);
        times[i] = static_cast<double>(time.minute) * 60.0 + time.second;
    }
    return true;
}

} // namespace ClockTimes

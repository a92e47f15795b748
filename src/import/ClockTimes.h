#pragma once

#include <cstddef>
#include <vector>

// Some loggers write the time of day as one number, hhmmss.sss (50726.301 is 05:07:26.301). Read as seconds,
// each minute boundary of such a column is a 40 s jump (..59.9 to ..00.0 of the next minute), and a session
// placed at those times lasts far longer than the drive.
namespace ClockTimes {

// Reads times[first..] as clock times, in seconds of the day (hours * 3600 + minutes * 60 + seconds), when
// they can only be clock times: each is a time of day written hhmmss.sss (minutes and seconds below 60,
// hours below 24), they increase, and at least one step goes from the last second of a minute to the first
// of the next. A series in seconds longer than a minute holds values whose last two whole digits are 60 to
// 99, unless it skips them with 40 s gaps, so it never qualifies; nor does one shorter than a minute, which
// crosses no minute boundary. Returns whether the times were read as clock times.
bool ReadAsSecondsOfDay(std::vector<double>& times, size_t first);

} // namespace ClockTimes

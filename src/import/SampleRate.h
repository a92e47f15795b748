#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The sample rate of imported rows, from their times: each positive step between two times is listed unless
// it lies within 0.001 s of a step listed before it, and the rate is 1 over the smallest listed step, rounded
// (halves away from zero). The session and the importers that turn velocity changes into g use this one rule.
namespace SampleRate {

// The smallest listed step; none when no time is greater than the one before it.
std::optional<double> SmallestStep(const std::vector<double>& times);
// The rate; none when there is no step or it rounds below 1 sample per second.
std::optional<int32_t> Find(const std::vector<double>& times);
// Whether the rows are evenly spaced: every step lies within 0.001 s of one listed step.
bool IsEven(const std::vector<double>& times);
// The rate, or a DataException that tells the user why the rows of the named file have none.
int32_t Require(const std::vector<double>& times, const QString& fileName);

} // namespace SampleRate

/*
 * Supplies the default chart readouts: it reads samples, start angle and scales from the session
 * at an index.
 */
#include "analysis/ShownSessions.h"

#include "core/InfoPoint.h"

#include <algorithm>

namespace {

// A missing maximum counts as 0.
double value(const SessionEntry::InfoPointPtr& point) {
    return point ? point->data : 0.0;
}

} // namespace

SessionEntry::SampleArrayPtr ShownSessions::Samples(int32_t index) const {
    return Session(index)->GetSamples();
}

ShownSessions::Scales ShownSessions::ScalesOf(int32_t index) const {
    return ScalesOf(*Session(index));
}

double ShownSessions::StartAngle(int32_t index) const {
    return Session(index)->StartAngle();
}

ShownSessions::Scales ShownSessions::ScalesOf(const SessionEntry& entry) {
    Scales scales;
    scales.redline = entry.GetMaxRPM();
    scales.maxAccel = std::max(value(entry.MaxAccel()), value(entry.MaxBraking()));
    scales.maxCornering = std::max(value(entry.MaxLeft()), value(entry.MaxRight()));
    scales.maxSpeed = value(entry.GetMaxSpeed());
    scales.maxVertical = value(entry.MaxVertical());
    return scales;
}

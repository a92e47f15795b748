#pragma once

// One sample of the live receiver as the GPS Status window queues it for recording.
struct NMEAEntry {
    double time = 0;      // seconds since the window was shown, of the receiver's latest change
    double longitude = 0; // decimal degrees, east positive
    double latitude = 0;  // decimal degrees, north positive
    double altitude = 0;  // feet
    double heading = 0;   // degrees
    double velocity = 0;  // ft/s
};

// Samples kept waiting (for the recorder thread, or for a drive to begin) keep only those of the last 60 s
// before the newest one, and always the last two, so that memory stays bounded.
constexpr double kKeptSampleSpan = 60; // seconds

// Drops the samples, oldest first, that are 60 s or more older than the newest.
template <class Samples> void DropSamplesBeyondKeptSpan(Samples& samples) {
    auto oldest = samples.begin();
    while (samples.end() - oldest > 2 && samples.back().time - oldest->time >= kKeptSampleSpan) {
        ++oldest;
    }
    samples.erase(samples.begin(), oldest);
}

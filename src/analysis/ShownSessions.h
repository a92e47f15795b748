#pragma once

#include "analysis/SessionEntry.h"

#include <cstdint>
#include <memory>

// What a session window's views draw, read-only: the sessions it shows (one to three), which one is current
// and where playback stands. The views ask it while painting; they never change it. Main thread only.
class ShownSessions {
public:
    // The full scales a strip chart draws a session's curves against.
    struct Scales {
        int32_t redline = 0;       // rpm
        double maxAccel = 0.0;     // largest longitudinal g, accelerating or braking
        double maxCornering = 0.0; // largest lateral g, either way
        double maxSpeed = 0.0;     // mph
        double maxVertical = 0.0;  // g
    };

    virtual ~ShownSessions() = default;

    virtual int32_t Count() const = 0;
    // The current session's index; -1 while there is none.
    virtual int32_t CurrentIndex() const = 0;
    // The session at index (from 0); OutOfBoundsException for an index not shown.
    virtual std::shared_ptr<SessionEntry> Session(int32_t index) const = 0;
    // The playback position and the end of the playback range, seconds.
    virtual double PlaybackTime() const = 0;
    virtual double EndTime() const = 0;

    // The chart samples and the scales of the session at index, read from it unless a source knows better
    // (a chart's test feeds its own).
    virtual SessionEntry::SampleArrayPtr Samples(int32_t index) const;
    virtual Scales ScalesOf(int32_t index) const;
    // The start angle the map of the session at index is turned by, radians; read from the session unless a
    // source knows better.
    virtual double StartAngle(int32_t index) const;

    // The scales of one session as read.
    static Scales ScalesOf(const SessionEntry& entry);
};

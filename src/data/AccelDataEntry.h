#pragma once

#include <cstdint>

// One sample of a session as the rest of the program sees it. Every sample is an
// AccelDataEntryBase of its reader's sample class; views and algorithms read it only
// through these operations.
class AccelDataEntry {
public:
    virtual ~AccelDataEntry() = default;

    // Position east: longitude in GPS sessions, 0 otherwise.
    virtual double East() const = 0;
    // Direction of travel in degrees as the GPS source reports it; 0 without position.
    virtual double HeadingDeg() const = 0;
    // Lateral g: positive values are cornering to the left.
    virtual double LatG() const = 0;
    // Longitudinal g: positive while accelerating, negative while braking.
    virtual double LongG() const = 0;
    // Speed in mph: measured where the session has measured speed, computed otherwise.
    virtual double MPH() const = 0;
    // Position north: latitude in GPS sessions, 0 otherwise.
    virtual double North() const = 0;
    // Engine speed in revolutions per minute.
    virtual int32_t RPM() const = 0;
    // Stores the speed computed from longitudinal g; a sample class with measured
    // speed decides itself what to do with it.
    virtual void SetMPH(double mph) = 0;
    // The g values before any adjustment a sample class makes in LatG, LongG or VertG.
    virtual double UnfilteredLatG() const = 0;
    virtual double UnfilteredLongG() const = 0;
    virtual double UnfilteredVertG() const = 0;
    // Vertical g, about 1 at rest.
    virtual double VertG() const = 0;
};

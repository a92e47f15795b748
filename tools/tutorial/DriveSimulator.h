#pragma once

#include "fixtures/GrrFixture.h"

#include <cstdint>
#include <random>
#include <vector>

// Simulates a plausible run on a short course: a standing start through the gears,
// braking, corners of several radii and a stop. It gives the readings a G-Tech Pro RR
// mounted in the car would log: device-axis accelerometer counts (1000 per g) with
// noise and engine vibration, and the engine RPM.
class DriveSimulator {
public:
    struct Style {
        double pace = 1.0; // scales the speeds the driver aims for
        double grip = 1.0; // scales the braking and launch g
        uint32_t seed = 1; // for the noise
    };

    DriveSimulator(int samplesPerSecond, Style style);

    // The whole run as the logger records it, in the mounting `GrrSession` describes
    // with forward (0,1,0), right (-1,0,0) and down (0,0,1).
    std::vector<GrrSample> Run();

private:
    void Idle(double seconds);
    void AccelerateTo(double mph);
    void BrakeTo(double mph);
    void Corner(double radiusFeet, double degrees, bool left);
    void Record(double longG, double latG);
    int32_t EngineRPM() const;

    const double mStep;
    const Style mStyle;
    std::mt19937 mRandom;
    std::normal_distribution<double> mNoise{0.0, 0.012};
    std::vector<GrrSample> mSamples;
    double mSpeed = 0.0; // ft/s
    double mTime = 0.0;
    int mGear = 1;
    double mLongG = 0.0; // the g of the last sample, for smooth transitions
};

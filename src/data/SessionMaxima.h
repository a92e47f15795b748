#pragma once

#include "core/MathExtras.h"
#include "core/SpeedConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The summary a session keeps of its cropped samples (the seven maxima with the cropped
// index where each occurred, and the North and East extents of the track), and the speed
// integrated from longitudinal g for sessions without a measured one. Written over any
// `Samples` with `LongG`, `LatG`, `VertG`, `MPH`, `RPM`, `North` and `East` of a raw index
// (and `SetMPH(rawIndex, mph)` for the speed), so a session runs them over its own sample
// class without a dispatch per sample. The caller hands only raw indexes of stored samples.
struct SessionMaxima {
    // A maximum over the cropped samples: a later sample replaces it only when strictly
    // greater, so the earliest sample wins a tie.
    struct Running {
        double value;
        int32_t index = 0;

        void Offer(double candidate, int32_t candidateIndex) {
            if (value < candidate) {
                value = candidate;
                index = candidateIndex;
            }
        }
    };

    Running accel;
    Running braking;
    Running left;
    Running right;
    Running speed;
    Running rpm;
    // The largest departure of vertical g from the first cropped sample's.
    Running vertical;
    double northMin = 0.0;
    double northMax = 0.0;
    double eastMin = 0.0;
    double eastMax = 0.0;

    // Over the `count` cropped samples from raw index `first` (at least one). With `firstGBorrowed`, the
    // first sample carries the g values of the second, which belong to the second's time: the g maxima are
    // then sought from the second sample on, where there is one.
    template <class Samples>
    static SessionMaxima Over(const Samples& samples, int32_t first, int32_t count, bool firstGBorrowed);
};

template <class Samples>
SessionMaxima SessionMaxima::Over(const Samples& samples, int32_t first, int32_t count, bool firstGBorrowed) {
    // The scan below offers the seed's sample again, which changes nothing: only a greater value replaces.
    const int32_t gSeed = firstGBorrowed && count > 1 ? 1 : 0;
    const double longG = samples.LongG(first + gSeed);
    const double latG = samples.LatG(first + gSeed);
    SessionMaxima m{.accel = {longG, gSeed},
                    .braking = {-longG, gSeed},
                    .left = {latG, gSeed},
                    .right = {-latG, gSeed},
                    .speed = {samples.MPH(first)},
                    .rpm = {static_cast<double>(samples.RPM(first))},
                    .vertical = {0.0},
                    .northMin = samples.North(first),
                    .northMax = samples.North(first),
                    .eastMin = samples.East(first),
                    .eastMax = samples.East(first)};
    const double verticalReference = samples.VertG(first);
    for (int32_t i = 1; i < count; ++i) {
        const int32_t raw = first + i;
        const double sampleLongG = samples.LongG(raw);
        const double sampleLatG = samples.LatG(raw);
        m.accel.Offer(sampleLongG, i);
        m.braking.Offer(-sampleLongG, i);
        m.left.Offer(sampleLatG, i);
        m.right.Offer(-sampleLatG, i);
        m.speed.Offer(samples.MPH(raw), i);
        m.rpm.Offer(static_cast<double>(samples.RPM(raw)), i);
        m.vertical.Offer(std::abs(samples.VertG(raw) - verticalReference), i);
        const double north = samples.North(raw);
        const double east = samples.East(raw);
        if (north > m.northMax) {
            m.northMax = north;
        } else if (north < m.northMin) {
            m.northMin = north;
        }
        if (east > m.eastMax) {
            m.eastMax = east;
        } else if (east < m.eastMin) {
            m.eastMin = east;
        }
    }
    return m;
}

// Integrates the longitudinal g, relative to the first of the `count` samples from raw
// index `first`, into a speed for each of them. Each sample gets the speed integrated up
// to the sample before it, so the first two both get the start speed.
template <class Samples>
void IntegrateSpeeds(const Samples& samples, int32_t first, int32_t count, double startMPH,
                     double samplesPerSecond) {
    if (count < 1) {
        return;
    }
    const double referenceG = MathExtras::FiniteOr(samples.LongG(first), 0.0);
    const double timeStep = 1.0 / samplesPerSecond;
    double speed = startMPH;
    double previousG = 0.0;
    for (int32_t raw = first; raw < first + count; ++raw) {
        samples.SetMPH(raw, speed);
        // A g without a finite value holds the one before, so it leaves the speed as it is.
        const double g = MathExtras::FiniteOr(samples.LongG(raw) - referenceG, previousG);
        // No speed below standing still: the g is referenced to the first cropped sample, which a re-timed
        // start may put where the car speeds up, so every later g reads low.
        speed = std::max(
            0.0, speed + SpeedConversions::G_Over_Time_To_Velocity(previousG, g, timeStep, true, true));
        previousG = g;
    }
}

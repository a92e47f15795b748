#pragma once

#include "data/AccelDataEntry.h"

#include <atomic>

// The base of every reader's sample class. It stores the three g values, the direction
// of the horizontal g (the force angle), the engine RPM and the computed speed, and
// answers position and heading with 0. Sample classes set the g values through
// InitAccels and override what their format carries (measured speed, RPM, position).
//
// Samples live by value in their session's contiguous sample vector (see AccelDataOf),
// so a sample class is a copyable value; keep it small, as an hour at 100 Hz holds
// 360,000 of them.
class AccelDataEntryBase : public AccelDataEntry {
public:
    double East() const override { return 0.0; }
    double HeadingDeg() const override { return 0.0; }
    double LatG() const override { return UnfilteredLatG(); }
    double LongG() const override { return UnfilteredLongG(); }
    double MPH() const override { return mCalcMPH; }
    double North() const override { return 0.0; }
    int32_t RPM() const override { return mRPM; }
    // Rewrites the g values (lateral first, unlike InitAccels); the force angle keeps
    // the value of the last InitAccels. Smoothing rewrites samples with it.
    void SetAccelData(double latG, double longG, double vertG);
    void SetMPH(double mph) override { mCalcMPH = mph; }
    void SetRPM(int32_t rpm) { mRPM = rpm; }
    // Final, and inline with the option's test, so that a scan over a session's samples
    // reads them without a call.
    double UnfilteredLatG() const final { return UseForceAngle() ? TiltCorrectedLatG() : mLatG; }
    double UnfilteredLongG() const final { return UseForceAngle() ? TiltCorrectedLongG() : mLongG; }
    double UnfilteredVertG() const final { return mVertG; }
    double VertG() const override { return mVertG; }

    // The force angle in radians, of the g values the last InitAccels stored. Worked out
    // when asked (only the tilt correction needs it), or kept once SetAccelData replaces
    // those values.
    double ForceAngle() const { return mForceAngleKept ? mForceAngle : ForceAngleOf(mLatG, mLongG); }

    // The application's force-angle option: while it is on, LatG and LongG are corrected
    // for the tilt of the device. It is off unless the application controller turns it
    // on; it is read on every call, from any thread.
    static void SetUseForceAngle(bool on) { smUseForceAngle.store(on, std::memory_order_relaxed); }
    static bool UseForceAngle() { return smUseForceAngle.load(std::memory_order_relaxed); }

protected:
    // Stores the g values (longitudinal first), which give the force angle.
    void InitAccels(double longG, double latG, double vertG);

    double mCalcMPH = 0.0;
    int32_t mRPM = 750;

private:
    static double ForceAngleOf(double latG, double longG);

    static inline std::atomic<bool> smUseForceAngle{false};

    double TiltCorrectedLatG() const;
    double TiltCorrectedLongG() const;
    double TiltCorrection() const;
    double CalcVertAngle() const;

    // Whether mForceAngle holds the angle (after SetAccelData replaced the values it came from).
    bool mForceAngleKept = false;
    double mForceAngle = 0.0;
    double mLatG = 0.0;
    double mLongG = 0.0;
    double mVertG = 0.0;
};

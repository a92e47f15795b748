#include "DriveSimulator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kG = 32.174;
constexpr double kFeetPerSecondPerMPH = 5280.0 / 3600.0;
constexpr double kCountsPerG = 1000.0;
// Engine RPM per mph in each gear, and the RPM at which the driver shifts up.
constexpr std::array<double, 5> kRPMPerMPH{118.0, 78.0, 57.0, 44.0, 36.0};
constexpr double kShiftRPM = 6300.0;
constexpr double kIdleRPM = 900.0;
constexpr double kShiftSeconds = 0.35;

int16_t counts(double g) {
    return int16_t(std::lround(std::clamp(g * kCountsPerG, -32000.0, 32000.0)));
}

} // namespace

DriveSimulator::DriveSimulator(int samplesPerSecond, Style style)
    : mStep(1.0 / samplesPerSecond), mStyle(style), mRandom(style.seed) {}

std::vector<GrrSample> DriveSimulator::Run() {
    Idle(2.0);
    AccelerateTo(78);
    BrakeTo(42);
    Corner(180, 90, true);
    AccelerateTo(62);
    Corner(330, 120, false);
    AccelerateTo(71);
    BrakeTo(31);
    Corner(80, 180, true);
    AccelerateTo(56);
    Corner(260, 60, false);
    BrakeTo(0);
    Idle(2.0);
    return mSamples;
}

void DriveSimulator::Idle(double seconds) {
    mGear = 1;
    for (double t = 0; t < seconds; t += mStep) {
        Record(0.0, 0.0);
    }
}

void DriveSimulator::AccelerateTo(double mph) {
    const double target = mph * mStyle.pace * kFeetPerSecondPerMPH;
    while (mSpeed < target) {
        if (EngineRPM() > kShiftRPM && mGear < int(kRPMPerMPH.size())) {
            // The clutch is out for a moment: the car coasts while the gear changes.
            for (double t = 0; t < kShiftSeconds; t += mStep) {
                Record(-0.03, 0.0);
            }
            ++mGear;
        }
        // Each gear pulls less, and the pull fades as the car approaches its top speed.
        const double pull = 0.62 * mStyle.grip * (1.0 - 0.16 * (mGear - 1)) * (1.0 - mSpeed / 220.0);
        Record(pull, 0.0);
    }
}

void DriveSimulator::BrakeTo(double mph) {
    const double target = mph * mStyle.pace * kFeetPerSecondPerMPH;
    while (mSpeed > target) {
        Record(-0.92 * mStyle.grip, 0.0);
        const double rpm = EngineRPM();
        if (rpm < 2200 && mGear > 1) {
            --mGear;
        }
    }
    mSpeed = std::max(mSpeed, 0.0);
}

void DriveSimulator::Corner(double radiusFeet, double degrees, bool left) {
    const double length = radiusFeet * degrees * 3.141592653589793 / 180.0;
    for (double travelled = 0; travelled < length; travelled += mSpeed * mStep) {
        const double latG = mSpeed * mSpeed / (radiusFeet * kG);
        Record(-0.04, left ? latG : -latG);
    }
}

void DriveSimulator::Record(double longG, double latG) {
    // The driver's inputs build up over a fraction of a second rather than at once.
    mLongG += (longG - mLongG) * std::min(1.0, mStep / 0.15);
    mSpeed = std::max(0.0, mSpeed + mLongG * kG * mStep);
    mTime += mStep;
    const double rpm = EngineRPM();
    const double vibration = 0.01 * std::sin(2 * 3.141592653589793 * rpm / 60.0 * mTime);
    const double bump = 0.03 * std::sin(2 * 3.141592653589793 * 1.7 * mTime) * std::min(1.0, mSpeed / 40.0);
    const double vehicleLong = mLongG + mNoise(mRandom) + vibration;
    const double vehicleLat = latG + mNoise(mRandom);
    const double vehicleVert = 1.0 + bump + mNoise(mRandom) + vibration;
    // Mounted turned a quarter: device x is the car's left, device y its front.
    mSamples.push_back({counts(vehicleLat), counts(vehicleLong), counts(vehicleVert), int16_t(rpm)});
}

int32_t DriveSimulator::EngineRPM() const {
    const double mph = mSpeed / kFeetPerSecondPerMPH;
    return int32_t(std::max(kIdleRPM, mph * kRPMPerMPH[size_t(mGear - 1)]));
}

#pragma once

#include "data/AccelDataEntryBase.h"

// One sample of either Traqmate format: g derived from the change of velocity, the
// file's speed (which a computed speed never replaces) and the engine RPM.
class TraqmateDataEntry : public AccelDataEntryBase {
public:
    TraqmateDataEntry(double time, double longG, double latG, double mph, int32_t rpm);

    double MPH() const override { return mMPH; }
    // The file's speed is measured, so a computed speed is not taken.
    void SetMPH(double /*mph*/) override {}

    // The sample's time in seconds as the loader gave it.
    double Time() const { return mTime; }

    // This sample with the g values of `other`: for a sample whose own change of velocity
    // cannot be measured.
    TraqmateDataEntry WithChangeOf(const TraqmateDataEntry& other) const;

private:
    double mMPH;
    double mTime;
};

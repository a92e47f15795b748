#pragma once

#include "data/AccelDataEntryBase.h"

// One imported row: its time, lateral and longitudinal g (vertical g 1.0), RPM, and the file's speed when it
// gives one, which the session's own speed integration then leaves alone.
class CSVDataEntry final : public AccelDataEntryBase {
public:
    CSVDataEntry(double time, double longG, double latG, int32_t rpm);

    double MPH() const override { return mMPH; }
    void SetMPH(double mph) override;
    // Sets the file's speed and keeps it.
    void LockMPH(double mph);

    double Time() const { return mTime; }

private:
    bool mLockMPH = false;
    double mMPH = 0.0;
    double mTime = 0.0;
};

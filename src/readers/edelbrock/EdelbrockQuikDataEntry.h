#pragma once

#include "data/AccelDataEntryBase.h"
#include "readers/edelbrock/EdelbrockQuikDataColumns.h"

#include <QByteArrayView>

#include <cmath>

// One sample of an Edelbrock QuikData export, with the logger's wheel speed.
class EdelbrockQuikDataEntry : public AccelDataEntryBase {
public:
    // The wheel speed read from the file while the speed channel is on; the speed
    // computed from the accelerations while it is off (or when the file's speed was not
    // read). The preference is read at every call, so switching the channel off and on
    // again after a load shows the computed and then the file's speeds again.
    double MPH() const override { return MPH(CurrentScanSettings()); }
    // Keeps a computed speed while the speed channel is off, apart from the file's.
    void SetMPH(double mph) override { SetMPH(mph, CurrentScanSettings()); }

    // The preference the speed depends on, read once per scan over the session's samples
    // (the closing steps of a load, a crop change) instead of at every sample.
    struct ScanSettings {
        bool speedDisabled = false;
    };
    static ScanSettings CurrentScanSettings();
    // MPH() and SetMPH() under the given settings.
    double MPH(const ScanSettings& settings) const {
        return std::isnan(mMPH) || settings.speedDisabled ? mCalcMPH : mMPH;
    }
    void SetMPH(double mph, const ScanSettings& settings) {
        if (settings.speedDisabled) {
            mCalcMPH = mph;
        }
    }

    // Fills the sample from a data line of twelve tab-separated numbers, taking each
    // channel from its column in `columns` (the preferences' at the load). False for a line that is not a
    // sample: not starting with a digit, another number of fields, or (while the RPM
    // channel is in use) an RPM of 0. A column beyond the twelve fields raises
    // DataException.
    bool ReadDataLine(QByteArrayView line, const EdelbrockQuikDataColumns::Columns& columns);

private:
    // The file's wheel speed; NaN when the speed channel was off at the load.
    double mMPH = 0.0;
};

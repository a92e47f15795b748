#pragma once

#include "data/AccelDataEntryBase.h"

#include <QByteArrayView>

// One sample of an Edelbrock QuikData export, with the logger's wheel speed.
class EdelbrockQuikDataEntry : public AccelDataEntryBase {
public:
    double MPH() const override { return mMPH; }
    // The wheel speed read from the file stays unless the speed channel is switched
    // off, in which case the computed speed is kept.
    void SetMPH(double mph) override;

    // Fills the sample from a data line of twelve tab-separated numbers, taking each
    // channel from the column the preferences give it. False for a line that is not a
    // sample: not starting with a digit, another number of fields, or (while the RPM
    // channel is in use) an RPM of 0. A column beyond the twelve fields raises
    // DataException.
    bool ReadDataLine(QByteArrayView line);

private:
    double mMPH = 0.0;
};

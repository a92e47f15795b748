#pragma once

#include "readers/gtechpro/GTPAccelDataEntry.h"

#include <QByteArrayView>

// One sample of a G-Tech Pro export text.
class GTPExportAccelDataEntry : public GTPAccelDataEntry {
public:
    // Fills the sample from a data line "time,rpm,longitudinal g,lateral g" (vertical g
    // is 1). False for a line that does not start with a digit, has another number of
    // fields, or whose RPM is not a whole number.
    bool ReadDataLine(QByteArrayView line);
};

#pragma once

#include "import/ColumnRoleStrategy.h"

// "Accelerometer": columns of time, lateral and longitudinal g, and optionally RPM and speed in mph, taken as
// they stand.
class AccelDelimitedImporter final : public ColumnRoleStrategy {
public:
    enum Role { Time = 1, RPM, MPH, LatAccel, LongAccel };

    AccelDelimitedImporter();
    void ReadData(const DelimitedText& text, int32_t firstRow, ImportSeries& series) const override;
};

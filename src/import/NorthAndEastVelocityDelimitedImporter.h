#pragma once

#include "import/ColumnRoleStrategy.h"

// "North and East Velocity": columns of time and the north and east components of the velocity (ft/s or mph
// each), and optionally RPM and speed in mph. Speed and heading come from the components; the g values are
// the change of the velocity from row to row, in the frame of the previous direction of travel.
class NorthAndEastVelocityDelimitedImporter final : public ColumnRoleStrategy {
public:
    enum Role { Time = 1, RPM, MPH, NorthFPS, NorthMPH, EastFPS, EastMPH };

    NorthAndEastVelocityDelimitedImporter();
    void ReadData(const DelimitedText& text, int32_t firstRow, ImportSeries& series) const override;

private:
    // A component in ft/s from its ft/s column, or else from its mph column.
    double Component(const DelimitedText& text, int32_t row, int32_t fpsRole, int32_t mphRole) const;
};

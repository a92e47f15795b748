#pragma once

#include "import/ColumnRoleStrategy.h"

// "Speed and Heading": columns of time, speed (mph or ft/s) and heading (radians clockwise from north), and
// optionally RPM. The g values are the change of the velocity vector from row to row, in the frame of the
// previous direction of travel.
class SpeedAndHeadingDelimitedImporter final : public ColumnRoleStrategy {
public:
    enum Role { Time = 1, RPM, MPH, FPS, Heading };

    SpeedAndHeadingDelimitedImporter();
    void ReadData(const DelimitedText& text, int32_t firstRow, ImportSeries& series) const override;
};

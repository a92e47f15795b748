/*
 * Turns rows of north and east velocity components into times, optional RPM, speed in mph, and
 * per-row velocity changes in the frame of the previous heading. AppendTimedRows fills the times
 * first and returns the index where this read's rows begin. The loop then fills the other series
 * for each of those rows and passes the index on to VelocityChangesToG.
 */
#include "import/NorthAndEastVelocityDelimitedImporter.h"

#include "core/MathExtras.h"
#include "core/SpeedConversions.h"
#include "core/Vector2D.h"
#include "import/DelimitedText.h"

#include <cmath>

// The entry list lines up with the Role enum: entry 0 is empty for no role, and Time is entry 1.
NorthAndEastVelocityDelimitedImporter::NorthAndEastVelocityDelimitedImporter()
    : ColumnRoleStrategy({QStringLiteral("North and East Velocity"),
                          {QString(), "Time", "RPM", "MPH", "North Ft. per Sec.", "North MPH",
                           "East Ft. per Sec.", "East MPH"},
                          {"TimeColumn", "RPMColumn", "MPHColumn", "NorthFPSColumn", "NorthMPHColumn",
                           "EastFPSColumn", "EastMPHColumn"},
                          QStringLiteral("NorthAndEastVelocityPrefs"),
                          {"EastFPSColumn", "EastMPHColumn", "MPHColumn", "NorthFPSColumn", "NorthMPHColumn",
                           "RPMColumn", "TimeColumn"},
                          {{Time}, {NorthFPS, NorthMPH}, {EastFPS, EastMPH}},
                          true}) {}

double NorthAndEastVelocityDelimitedImporter::Component(const DelimitedText& text, int32_t row,
                                                        int32_t fpsRole, int32_t mphRole) const {
    // The ft/s column wins when both units are mapped; an mph value is converted so that both
    // components are in ft/s.
    return HasColumn(fpsRole) ? Number(text, row, fpsRole)
                              : SpeedConversions::MPHToFtPerSec(Number(text, row, mphRole));
}

void NorthAndEastVelocityDelimitedImporter::ReadData(const DelimitedText& text, int32_t firstRow,
                                                     ImportSeries& series) const {
    // MPH is always reserved because every row gets a speed, computed from the components when no
    // MPH column is mapped.
    series.Reserve(static_cast<size_t>(text.RowsFrom(firstRow)), HasColumn(RPM), true);
    const size_t first = AppendTimedRows(text, firstRow, series);
    double previousSpeed = 0.0;
    double previousHeading = 0.0;
    bool motionSeen = false;
    for (size_t i = first; i < series.times.size(); ++i) {
        const int32_t row = Row(series, i);
        if (HasColumn(RPM)) {
            series.rpms.push_back(WholeNumber(text, row, RPM));
        }
        const double north = Component(text, row, NorthFPS, NorthMPH);
        const double east = Component(text, row, EastFPS, EastMPH);
        // For example, north 3 and east 4 ft/s give a speed of 5 ft/s.
        const double speed = std::hypot(east, north);
        series.mphs.push_back(HasColumn(MPH) ? Number(text, row, MPH)
                                             : Finite(SpeedConversions::FtPerSecToMPH(speed)));

        double heading = previousHeading; // a standing vehicle keeps its heading
        if (!MathExtras::IsZero(north) || !MathExtras::IsZero(east)) {
            Vector2D velocity;
            velocity.SetXY(east, north);
            heading = velocity.Angle();
        }
        const bool moving = !MathExtras::IsZero(speed);
        if (i == first) {
            // The first row changes from itself: a file that starts in motion starts at 0 g. Only a start
            // from a standing row counts as first motion.
            previousSpeed = speed;
            previousHeading = heading;
            motionSeen = moving;
        } else if (!motionSeen && MathExtras::IsZero(previousSpeed) && moving) {
            // Moving off from rest counts as straight-line acceleration, whatever the direction.
            previousHeading = heading;
            motionSeen = true;
        }
        // A row on the same heading gives no lateral value, and its longitudinal value is the
        // speed change. For example, 10 ft/s after 8 ft/s gives 0 and 2.
        const double turn = heading - previousHeading;
        series.lateral.push_back(speed * std::sin(turn));
        series.longitudinal.push_back(speed * std::cos(turn) - previousSpeed);
        previousSpeed = speed;
        previousHeading = heading;
    }
    VelocityChangesToG(series, first);
}

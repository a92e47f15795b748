#include "import/SpeedAndHeadingDelimitedImporter.h"

#include "core/SpeedConversions.h"
#include "core/Vector2D.h"
#include "import/DelimitedText.h"

SpeedAndHeadingDelimitedImporter::SpeedAndHeadingDelimitedImporter()
    : ColumnRoleStrategy({QStringLiteral("Speed and Heading"),
                          {QString(), "Time", "RPM", "MPH", "Ft. per Sec.", "Heading"},
                          {"TimeColumn", "RPMColumn", "MPHColumn", "FPSColumn", "HeadingColumn"},
                          QStringLiteral("SpeedAndHeadingPrefs"),
                          {"FPSColumn", "HeadingColumn", "MPHColumn", "RPMColumn", "TimeColumn"},
                          {{Time}, {MPH, FPS}, {Heading}},
                          true}) {}

void SpeedAndHeadingDelimitedImporter::ReadData(const DelimitedText& text, int32_t firstRow,
                                                ImportSeries& series) const {
    series.Reserve(static_cast<size_t>(text.RowsFrom(firstRow)), HasColumn(RPM), true);
    const size_t first = AppendTimedRows(text, firstRow, series);
    Vector2D previous;
    for (size_t i = first; i < series.times.size(); ++i) {
        const int32_t row = Row(series, i);
        if (HasColumn(RPM)) {
            series.rpms.push_back(WholeNumber(text, row, RPM));
        }
        const double mph = HasColumn(MPH) ? Number(text, row, MPH) : 0.0;
        const double fps = HasColumn(FPS) ? Number(text, row, FPS) : SpeedConversions::MPHToFtPerSec(mph);
        // The file's own speed, also when it is given in ft/s only, so that the session never has to
        // integrate a speed from the derived g values.
        series.mphs.push_back(HasColumn(MPH) ? mph : Finite(SpeedConversions::FtPerSecToMPH(fps)));
        const Vector2D velocity(Number(text, row, Heading), fps);
        if (i == first) {
            // The first row has no earlier one to change from: whether the file starts at rest or in motion,
            // it starts at 0 g rather than with the whole speed as one sample's change.
            previous = velocity;
        }
        const double travel = previous.Angle();
        const Vector2D change = velocity.RotatedBy(-travel) - previous.RotatedBy(-travel);
        series.lateral.push_back(change.X());
        series.longitudinal.push_back(change.Y());
        previous = velocity;
    }
    VelocityChangesToG(series, first);
}
